// The exchange of the refresh token for an access token.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/result.h"
#include "lib/sonaris/context.h"

namespace sn {

// Longer tokens are refused: libcurl, and most servers, fail on such headers.
inline constexpr std::size_t kMaxTokenBytes = 64 * 1024;

// What one exchange brought.
struct TokenExchange {
  std::string url;  // where the refresh token was posted
  long status = 0;
  std::string status_text;  // "401 Unauthorized"
  bool took_token = false;  // the answer held a token that is now ctx.api.AccessToken
};

// Posts the refresh token and, when the answer's "token" member is a text that
// can be sent, makes it the access token and saves it. Any other answer that
// is a JSON object or null leaves the held token as it is; the status is not
// examined. An Error when the exchange cannot be sent or its answer cannot be
// read or decoded.
[[nodiscard]] Result<TokenExchange> FetchNewAccessToken(ClientContext& ctx);

// Whether token can travel in a request header; the Error says why not: a
// C0 or C1 control character (CR and LF would add headers, NUL would cut the
// token short, and a C1 one acts on a terminal that shows it) or more than
// kMaxTokenBytes.
[[nodiscard]] Status CheckSendableToken(std::string_view token);

// How debug lines show a token: shortened and safe for the terminal.
std::string ShownToken(std::string_view token);

}  // namespace sn
