// Command line of sn-sandbox.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace sandbox {

struct Options {
  int port = 0;  // 0: a free port the kernel picks
  std::string refresh_token = "sandbox-refresh-token";
  int token_uses = 0;  // GETs an access token serves before it expires; 0: never expires
  int latency_ms = 0;
  int fail_status = 0;  // 0: no injected failures
  int fail_count = -1;  // how many GETs fail with fail_status; -1: all of them
  std::size_t large_bytes = 0;
  std::string large_path = "/api/track/list/filter";
  std::string large_file;  // served as the large answer instead of invented track objects
  std::size_t pace_bytes_per_second = 0;  // the large answer's rate; 0: as fast as read
  int rate_limit = 0;  // GETs a second beyond which 429 with Retry-After; 0: no limit
  bool log = false;
  bool help = false;
};

extern const char* const kUsage;

// Fills Options from argv; on a bad command line returns nothing and sets `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

}  // namespace sandbox
