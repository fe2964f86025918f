#include "lib/sonaris/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <new>

namespace sn {
namespace {

// The JSON decoder reads this far past the end of a document; keeping room
// for it spares the printer a copy of the body.
constexpr std::size_t kDecoderPadding = 64;

bool sameName(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [&](char x, char y) { return lower(x) == lower(y); });
}

std::string_view trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// What the callbacks learn about the answer being received. A redirect or an
// interim 1xx answer starts over with the next status line.
struct Transfer {
  HttpResponse& response;
  std::size_t max_body;
  std::string reason;
  bool headers_done = false;
  bool has_location = false;
  bool too_large = false;

  void StartAnswer(std::string_view status_line) {
    response.headers.clear();
    response.body.clear();
    reason.clear();
    headers_done = has_location = false;
    // "HTTP/1.1 401 Unauthorized"; HTTP/2 sends no phrase.
    const std::size_t code = status_line.find(' ');
    long status = 0;
    if (code != std::string_view::npos) {
      std::from_chars(status_line.data() + code + 1, status_line.data() + status_line.size(), status);
      const std::size_t phrase = status_line.find(' ', code + 1);
      if (phrase != std::string_view::npos) reason = status_line.substr(phrase + 1);
    }
    response.status = status;
  }

  // True once a final answer's headers are in: a failure after that is a
  // failure to read the body, not to send the request.
  bool Answered() const {
    const long status = response.status;
    return headers_done && !(status >= 300 && status < 400 && has_location);
  }

  // Grows the body by doubling, so that it never holds more than twice what
  // arrived, and a copy made to grow it less than three times.
  bool Append(std::string_view data) {
    std::string& body = response.body;
    if (data.size() > max_body - body.size()) {
      too_large = true;
      std::string().swap(body);
      return false;
    }
    const std::size_t needed = body.size() + data.size();
    if (needed + kDecoderPadding > body.capacity()) {
      const std::size_t wanted = std::max(needed + kDecoderPadding, body.capacity() * 2);
      body.reserve(std::min(wanted, max_body + kDecoderPadding));
    }
    body.append(data);
    return true;
  }
};

std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t length = size * count;
  std::string_view line(data, length);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  try {
    if (line.starts_with("HTTP/")) {
      transfer.StartAnswer(line);
    } else if (line.empty()) {
      transfer.headers_done = true;
    } else if (!transfer.headers_done) {  // later lines are trailers, not headers
      auto& headers = transfer.response.headers;
      if ((line.front() == ' ' || line.front() == '\t') && !headers.empty()) {
        headers.back().second.append(" ").append(trimmed(line));
      } else if (const std::size_t colon = line.find(':'); colon != std::string_view::npos) {
        const std::string_view name = line.substr(0, colon);
        if (sameName(name, "location")) transfer.has_location = true;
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
    return transfer.Append(std::string_view(data, length)) ? length : 0;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

struct HeaderList {
  curl_slist* list = nullptr;
  ~HeaderList() { curl_slist_free_all(list); }
  void Add(const std::string& header) { list = curl_slist_append(list, header.c_str()); }
};

}  // namespace

struct CurlTransport::Session {
  CURL* curl = nullptr;
  char error[CURL_ERROR_SIZE] = {};

  Session() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    curl = curl_easy_init();
    if (curl == nullptr) return;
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

CurlTransport::CurlTransport(std::size_t max_body) : max_body_(max_body) {}
CurlTransport::~CurlTransport() = default;

Result<HttpResponse> CurlTransport::Send(const HttpRequest& request) {
  if (!session_) session_ = std::make_unique<Session>();
  CURL* curl = session_->curl;
  if (curl == nullptr) return Error{"libcurl could not be initialised"};
  HttpResponse response;
  Transfer transfer{response, max_body_};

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

  session_->error[0] = '\0';
  const CURLcode rc = curl_easy_perform(curl);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);  // the list dies with this call
  if (transfer.too_large) {
    response.body_error = BodyLimitMessage(max_body_);
  } else if (rc != CURLE_OK) {
    std::string text = session_->error[0] != '\0' ? session_->error : curl_easy_strerror(rc);
    if (!transfer.Answered()) return Error{std::move(text)};
    response.body_error = std::move(text);
  }
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
  const std::string_view phrase =
      transfer.reason.empty() ? ReasonPhrase(response.status) : std::string_view(transfer.reason);
  response.status_text = std::to_string(response.status);
  if (!phrase.empty()) response.status_text.append(" ").append(phrase);
  return response;
}

Status CheckUrl(const std::string& url) {
  CURLU* parsed = curl_url();
  const CURLUcode rc = curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0);
  curl_url_cleanup(parsed);
  if (rc == CURLUE_OK) return Success();
  return Error{curl_url_strerror(rc)};
}

std::string BodyLimitMessage(std::size_t limit) {
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  const std::string size = limit % kMiB == 0 ? std::to_string(limit / kMiB) + " MiB"
                                              : std::to_string(limit) + " bytes";
  return "the answer is larger than the limit of " + size;
}

std::optional<std::string_view> FindHeader(const HttpResponse& response, std::string_view name) {
  for (const auto& [key, value] : response.headers) {
    if (sameName(key, name)) return value;
  }
  return std::nullopt;
}

}  // namespace sn
