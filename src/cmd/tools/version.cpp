#include "cmd/tools/version.h"

#include <simdjson.h>

#include <string>
#include <string_view>

#include "lib/sonaris/curl_api.h"
#include "sn/version.h"

namespace sn {
namespace {

// libcurl names itself and then the libraries it was built on, as
// "libcurl/8.5.0 GnuTLS/3.8.3 zlib/1.3"; the system may hold another libcurl
// than the one sn was built against, so this is the one that serves requests.
std::string CurlLine() {
  const Result<const CurlApi*> curl = LoadCurl();
  if (!curl) return "libcurl not loaded: " + curl.error().message;
  const std::string_view text = (*curl)->version();
  const std::size_t blank = text.find(' ');
  std::string_view name = text.substr(0, blank);
  if (name.starts_with("libcurl/")) name.remove_prefix(8);
  std::string line = "libcurl " + std::string(name);
  if (blank != std::string_view::npos) line += " (" + std::string(text.substr(blank + 1)) + ")";
  return line;
}

}  // namespace

cli::Outcome RunVersion(const cli::Invocation& inv) {
  inv.streams.out << "sn " SN_VERSION "\n"
                  << CurlLine() << "\n"
                  << "simdjson " << simdjson::SIMDJSON_VERSION_MAJOR << "."
                  << simdjson::SIMDJSON_VERSION_MINOR << "." << simdjson::SIMDJSON_VERSION_REVISION
                  << "\n"
                  << "yaml-cpp " SN_YAML_CPP_VERSION "\n";
  return cli::Outcome::Done();
}

}  // namespace sn
