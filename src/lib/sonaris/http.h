// One libcurl handle per run, shared by the token exchange and every GET so that
// retries go out on the connection that is already open.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sn {

struct HttpResponse {
  long status = 0;
  std::string status_text;  // "401 Unauthorized"
  std::vector<std::pair<std::string, std::string>> headers;  // arrival order
  std::string body;
  // Set when the answer's headers arrived but its body could not be read whole.
  std::string body_error;
};

struct HttpRequest {
  std::string url;
  std::vector<std::string> headers;   // "Name: value"
  std::optional<std::string> body;    // a POST when present, else a GET
};

// The parser's complaint about url, or nothing when it can be requested.
std::optional<std::string> CheckUrl(const std::string& url);

// Sends request and reads the answer whole. Returns the error text when no
// answer arrived (connection, name lookup, TLS, redirects and the like).
std::optional<std::string> HttpSend(const HttpRequest& request, HttpResponse& response);

// The standard reason phrase of a status code, "" for an unknown one.
std::string_view ReasonPhrase(long status);

}  // namespace sn
