#include "lib/sonaris/token.h"

#include <simdjson.h>

#include <cstdio>
#include <optional>

#include "lib/sonaris/endpoints.h"
#include "lib/text/bounded.h"
#include "lib/text/escape.h"
#include "lib/text/terminal.h"
#include "lib/text/truncate.h"

namespace sn {
namespace {

// {"refreshtoken":"..."} with the token as a JSON string, whatever it holds.
std::string exchangeBody(std::string_view token) {
  return R"({"refreshtoken":")" + JsonEscape(token) + "\"}";
}

// The answer's "token" member when it is a JSON string. Any other member, a
// null answer or a token of another kind gives none.
Result<std::optional<std::string>> tokenFrom(const std::string& answer) {
  simdjson::dom::parser parser;
  simdjson::dom::element document;
  if (const auto error = parser.parse(answer).get(document)) {
    return Error{simdjson::error_message(error)};
  }
  if (document.is_null()) return std::optional<std::string>();
  simdjson::dom::object object;
  if (document.get_object().get(object)) return Error{"the token answer is not a JSON object"};
  std::optional<simdjson::dom::element> token;
  for (const auto field : object) {
    if (field.key == "token") token = field.value;  // a repeated member counts with its last value
  }
  std::string_view text;
  if (!token || token->get_string().get(text)) return std::optional<std::string>();
  return std::optional<std::string>(text);
}

// Why an exchange whose answer was not 200, and held no token answer at all,
// stops the run: its status says more than the decoder could about an error
// page or an empty redirect.
std::string refusalText(const std::string& url, const HttpResponse& response) {
  std::string text = "Token exchange failed with HTTP " + BoundedText(response.status_text) +
                     ": POST " + TerminalSafe(url);
  if (response.status >= 300 && response.status < 400) {
    text +=
        "\nThe exchange follows no redirect, as it carries the refresh token; api_host "
        "may need to name the address the service moved to.";
  }
  return text;
}

// Makes token the access token and keeps it, unless it cannot be sent.
void take(ClientContext& ctx, std::string token, TokenExchange& exchange) {
  if (Status sendable = CheckSendableToken(token); !sendable) {
    ctx.out.flush();  // keeps the order of lines when both streams go to one terminal
    if (ctx.log) ctx.log("Refused the access token from the service: " + sendable.error().message);
    return;
  }
  ctx.api.AccessToken = std::move(token);
  exchange.took_token = true;
  // The token serves this run even when it cannot be kept.
  const Result<bool> saved =
      ctx.save_access_token ? ctx.save_access_token(ctx.api.AccessToken) : Result<bool>(false);
  if (!saved.ok() && ctx.log) {
    ctx.out.flush();
    ctx.log("Could not save the new access token: " + TerminalSafe(saved.error().message));
  }
  if (ctx.debug && saved.ok() && *saved) {
    ctx.out << "↳ Saved new access token to config: " << ShownToken(ctx.api.AccessToken) << "\n\n";
  }
}

}  // namespace

Result<TokenExchange> FetchNewAccessToken(ClientContext& ctx) {
  if (ctx.api.RefreshToken.empty()) {
    std::ostream& notes = ctx.notes ? *ctx.notes : ctx.out;
    notes
        << "ERROR: RefreshToken is not set in config file or provided as a flag. Please set one.\n";
  } else if (ctx.debug) {
    ctx.out << "↳ Using RefreshToken: " << ShownToken(ctx.api.RefreshToken) << "\n";
  }
  HttpRequest request{
      .url = ctx.api.ApiHost + std::string(endpoints::kToken.path),
      .headers = {"Content-Type: application/json"},
      .body = exchangeBody(ctx.api.RefreshToken),
  };
  if (ctx.debug) ctx.out << "↳ Fetching new access token\n";

  if (Status valid = CheckUrl(request.url); !valid) {
    return Error{"An Error Occured " + valid.error().message};
  }
  Result<HttpResponse> response = ctx.transport.Send(request);
  if (!response) return Error{"An Error Occured " + response.error().message};
  TokenExchange exchange{
      .url = request.url, .status = response->status, .status_text = response->status_text};
  if (ctx.debug && response->status != 200) {
    ctx.out << "↳ Token exchange answered HTTP " << BoundedText(response->status_text) << "\n";
  }
  if (!response->body) return response->body.error();

  Result<std::optional<std::string>> token = tokenFrom(*response->body);
  if (!token && response->status != 200) return Error{refusalText(request.url, *response)};
  if (!token) {
    return Error{"Could not decode the answer of the token exchange: POST " +
                 TerminalSafe(request.url) + "\n" + token.error().message};
  }
  if (*token) take(ctx, std::move(**token), exchange);
  return exchange;
}

Status CheckSendableToken(std::string_view token) {
  if (token.size() > kMaxTokenBytes) {
    return Error{"it is longer than " + std::to_string(kMaxTokenBytes) + " bytes"};
  }
  for (std::size_t i = 0; i < token.size(); ++i) {
    unsigned byte = static_cast<unsigned char>(token[i]);
    // C1 controls (U+0080 to U+009F, two bytes in UTF-8) act on terminals as C0 ones do.
    if (byte == 0xC2 && i + 1 < token.size() &&
        (static_cast<unsigned char>(token[i + 1]) & 0xE0) == 0x80) {
      byte = static_cast<unsigned char>(token[i + 1]);
    } else if (byte >= 0x20 && byte != 0x7F) {
      continue;
    }
    char code[8];
    std::snprintf(code, sizeof code, "U+%04X", byte);
    return Error{std::string("it contains the control character ") + code};
  }
  return Success();
}

std::string ShownToken(std::string_view token) { return TerminalSafe(TruncateMiddle(token)); }

}  // namespace sn
