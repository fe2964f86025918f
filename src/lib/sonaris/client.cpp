#include "lib/sonaris/client.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <thread>

#include "lib/helpers/fatal.h"
#include "lib/helpers/json_printer.h"
#include "lib/helpers/truncate.h"
#include "lib/sonaris/http.h"
#include "lib/sonaris/settings.h"

namespace sn {
namespace {

void print(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

// Header lines and reason phrases come from the server as they are: control
// characters are shown escaped so that they cannot drive the terminal.
std::string printable(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      out += "\\u00";
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0x0F]);
    } else {
      out.push_back(c);
    }
  }
  return out;
}

HttpResponse httpDoRequest(const std::string& url, const QueryMap* query) {
  HttpRequest request{.url = query != nullptr ? WithQuery(url, *query) : url,
                      .headers = {"Authorization: Bearer " + ApiConfig.AccessToken}};
  if (auto problem = CheckUrl(request.url)) Fatal(*problem);
  if (Debug) {
    print("HTTP GET " + request.url + "\n");
    if (Verbose) {
      print("Request Headers:\n↳ Authorization: Bearer " + TruncateMiddle(ApiConfig.AccessToken) +
            "\n\n");
    }
  }
  HttpResponse response;
  if (auto problem = HttpSend(request, response)) Fatal(*problem);
  return response;
}

void apiGet(const std::string& path, const QueryMap* query) {
  GetAccessToken();
  const std::string url = ApiConfig.ApiHost + path;
  HttpResponse response = httpDoRequest(url, query);
  for (long long retry = 1; response.status != 200 && retry <= RetriesMax; ++retry) {
    if (Debug) {
      print("HTTP response code: " + std::to_string(response.status) + " " +
            printable(response.status_text) + "\n");
    }
    FetchNewAccessToken();
    response = httpDoRequest(url, query);
    if (Debug) {
      print("HTTP response code (retry " + std::to_string(retry) + "): " +
            std::to_string(response.status) + " (" + printable(response.status_text) + ")\n\n");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(RetriesDelayMs));
  }

  if (!response.body_error.empty()) Fatal("Error reading response body: " + response.body_error);
  if (Debug && Verbose) {
    std::string lines = "Response Headers:\n";
    for (const auto& [name, value] : response.headers) {
      lines += "↳ " + printable(name) + ": " + printable(value) + "\n";
    }
    print(lines + "\n");
  }
  std::fflush(stdout);
  std::string error;
  if (!PrintJsonObject(response.body, error)) Fatal("Error decoding JSON: " + error);
  if (response.status != 200) {
    // The answer is shown like any other, but a script must see the failure.
    std::fflush(stdout);
    std::exit(1);
  }
}

}  // namespace

void APIGetRequest(const std::string& path) { apiGet(path, nullptr); }

void APIGetRequest(const std::string& path, const QueryMap& query) { apiGet(path, &query); }

}  // namespace sn
