#include <simdjson.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "lib/helpers/fatal.h"
#include "lib/helpers/truncate.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"
#include "lib/sonaris/http.h"
#include "lib/sonaris/settings.h"

namespace sn {
namespace {

void print(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

// {"refreshtoken":"..."} with the token as a JSON string, whatever it holds.
std::string exchangeBody(std::string_view token) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string body = R"({"refreshtoken":")";
  for (const char c : token) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      body.push_back('\\');
      body.push_back(c);
    } else if (c == '\n') {
      body += "\\n";
    } else if (c == '\r') {
      body += "\\r";
    } else if (c == '\t') {
      body += "\\t";
    } else if (byte < 0x20) {
      body += "\\u00";
      body.push_back(kHex[byte >> 4]);
      body.push_back(kHex[byte & 0x0F]);
    } else {
      body.push_back(c);
    }
  }
  body += "\"}";
  return body;
}

// The answer's "token" member when it is a JSON string. Any other member, a
// null answer or a token of another kind leaves the held token as it is.
std::optional<std::string> tokenFrom(const std::string& answer) {
  simdjson::dom::parser parser;
  simdjson::dom::element document;
  if (const auto error = parser.parse(answer).get(document)) Fatal(simdjson::error_message(error));
  if (document.is_null()) return std::nullopt;
  simdjson::dom::object object;
  if (document.get_object().get(object)) Fatal("the token answer is not a JSON object");
  std::optional<simdjson::dom::element> token;
  for (const auto field : object) {
    if (field.key == "token") token = field.value;  // a repeated member counts with its last value
  }
  std::string_view text;
  if (!token || token->get_string().get(text)) return std::nullopt;
  return std::string(text);
}

}  // namespace

void GetAccessToken() {
  if (ApiConfig.AccessToken.empty()) ApiConfig.AccessToken = FetchNewAccessToken();
}

std::string FetchNewAccessToken() {
  if (ApiConfig.RefreshToken.empty()) {
    print("ERROR: RefreshToken is not set in config file or provided as a flag. Please set one.\n");
  } else if (Debug) {
    print("↳ Using RefreshToken: " + TruncateMiddle(ApiConfig.RefreshToken) + "\n");
  }
  HttpRequest request{
      .url = ApiConfig.ApiHost + std::string(EndpointPath("token")),
      .headers = {"Content-Type: application/json"},
      .body = exchangeBody(ApiConfig.RefreshToken),
  };
  if (Debug) print("↳ Fetching new access token\n");

  if (auto problem = CheckUrl(request.url)) Fatal("An Error Occured " + *problem);
  HttpResponse response;
  if (auto problem = HttpSend(request, response)) Fatal("An Error Occured " + *problem);
  if (!response.body_error.empty()) Fatal(response.body_error);

  if (auto token = tokenFrom(response.body)) {
    ApiConfig.AccessToken = *token;
    SaveAccessToken(*token);
    if (Debug) print("↳ Saved new access token to config: " + TruncateMiddle(*token) + "\n\n");
  }
  return ApiConfig.AccessToken;
}

}  // namespace sn
