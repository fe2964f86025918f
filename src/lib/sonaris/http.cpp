#include "lib/sonaris/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <new>

#include "lib/helpers/fatal.h"

namespace sn {
namespace {

// The JSON decoder reads this far past the end of a document; reserving it
// up front keeps the body from being copied to make room.
constexpr std::size_t kDecoderPadding = 64;
// A Content-Length is the server's word only; beyond this the body grows as it arrives.
constexpr curl_off_t kMaxReservation = curl_off_t{256} << 20;

struct Session {
  CURL* curl = nullptr;
  char error[CURL_ERROR_SIZE] = {};

  Session() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    curl = curl_easy_init();
    if (curl == nullptr) Fatal("An Error Occured libcurl could not be initialised");
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "sn/" SN_VERSION);
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");  // every coding this libcurl decodes
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Custom headers such as Authorization are dropped by libcurl when a redirect
    // leaves the first scheme, host and port; CURLOPT_UNRESTRICTED_AUTH stays off.
  }
  ~Session() {
    curl_easy_cleanup(curl);
    curl_global_cleanup();
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
};

// Created on the first request only, so help and error paths never start libcurl.
Session& session() {
  static Session instance;
  return instance;
}

// What the callbacks learn about the answer being received. A redirect or an
// interim 1xx answer starts over with the next status line.
struct Transfer {
  CURL* curl;
  HttpResponse& response;
  std::string reason;
  bool headers_done = false;
  bool has_location = false;
  bool reserved = false;

  void StartAnswer(std::string_view status_line) {
    response.headers.clear();
    response.body.clear();
    reason.clear();
    headers_done = has_location = reserved = false;
    // "HTTP/1.1 401 Unauthorized"; HTTP/2 sends no phrase.
    const std::size_t code = status_line.find(' ');
    if (code == std::string_view::npos) return;
    const std::size_t phrase = status_line.find(' ', code + 1);
    if (phrase != std::string_view::npos) reason = status_line.substr(phrase + 1);
  }

  // True once a final answer's headers are in: a failure after that is a
  // failure to read the body, not to send the request.
  bool Answered() const {
    const long status = response.status;
    return headers_done && !(status >= 300 && status < 400 && has_location);
  }
};

std::string_view trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

bool namedLike(std::string_view name, std::string_view lower) {
  return std::equal(name.begin(), name.end(), lower.begin(), lower.end(),
                    [](char a, char b) { return (a >= 'A' && a <= 'Z' ? a + 32 : a) == b; });
}

std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t length = size * count;
  std::string_view line(data, length);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  try {
    if (line.starts_with("HTTP/")) {
      transfer.StartAnswer(line);
      const std::size_t code = line.find(' ');
      long status = 0;
      if (code != std::string_view::npos) {
        std::from_chars(line.data() + code + 1, line.data() + line.size(), status);
      }
      transfer.response.status = status;
    } else if (line.empty()) {
      transfer.headers_done = true;
    } else if (!transfer.headers_done) {  // later lines are trailers, not headers
      auto& headers = transfer.response.headers;
      if ((line.front() == ' ' || line.front() == '\t') && !headers.empty()) {
        headers.back().second.append(" ").append(trimmed(line));
      } else if (const std::size_t colon = line.find(':'); colon != std::string_view::npos) {
        const std::string_view name = line.substr(0, colon);
        if (namedLike(name, "location")) transfer.has_location = true;
        headers.emplace_back(name, trimmed(line.substr(colon + 1)));
      }
    }
  } catch (const std::bad_alloc&) {
    return 0;  // libcurl ends the transfer with a write error
  }
  return length;
}

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t length = size * count;
  try {
    if (!transfer.reserved) {
      transfer.reserved = true;
      curl_off_t expected = -1;
      curl_easy_getinfo(transfer.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
      if (expected > 0) {
        transfer.response.body.reserve(
            static_cast<std::size_t>(std::min(expected, kMaxReservation)) + kDecoderPadding);
      }
    }
    transfer.response.body.append(data, length);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return length;
}

struct HeaderList {
  curl_slist* list = nullptr;
  ~HeaderList() { curl_slist_free_all(list); }
  void Add(const std::string& header) { list = curl_slist_append(list, header.c_str()); }
};

}  // namespace

std::optional<std::string> CheckUrl(const std::string& url) {
  CURLU* parsed = curl_url();
  const CURLUcode rc = curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0);
  curl_url_cleanup(parsed);
  if (rc == CURLUE_OK) return std::nullopt;
  return std::string(curl_url_strerror(rc));
}

std::optional<std::string> HttpSend(const HttpRequest& request, HttpResponse& response) {
  Session& s = session();
  CURL* curl = s.curl;
  response = HttpResponse{};
  Transfer transfer{curl, response};

  HeaderList headers;
  for (const std::string& header : request.headers) headers.Add(header);
  if (request.body) {
    headers.Add("Expect:");  // a long token must not wait for "100 Continue"
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(request.body->size()));
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body->data());
  } else {
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  }
  // The token exchange carries the refresh token in its body: a redirect must
  // never take it to another host, so the exchange follows none.
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, request.body ? 0L : 1L);
  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.list);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);

  s.error[0] = '\0';
  const CURLcode rc = curl_easy_perform(curl);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);  // the list dies with this call
  if (rc != CURLE_OK) {
    std::string text = s.error[0] != '\0' ? s.error : curl_easy_strerror(rc);
    if (!transfer.Answered()) return text;
    response.body_error = std::move(text);
  }
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
  const std::string_view phrase =
      transfer.reason.empty() ? ReasonPhrase(response.status) : std::string_view(transfer.reason);
  response.status_text = std::to_string(response.status);
  if (!phrase.empty()) response.status_text.append(" ").append(phrase);
  return std::nullopt;
}

}  // namespace sn
