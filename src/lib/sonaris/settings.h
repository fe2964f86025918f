// The process-wide settings: filled during start-up by the configuration
// loader and the global flags. The program's top builds the API client's
// context from them; the client itself reads only that context.
#pragma once

#include <string>

namespace sn {

struct ApiSettings {
  std::string ApiHost;  // an http(s) origin, maybe with a path prefix, no trailing slash
  std::string RefreshToken;
  std::string AccessToken;  // replaced by the token exchange
};

extern ApiSettings ApiConfig;
extern long long RetriesMax;
extern long long RetriesDelayMs;
extern bool Debug;
extern bool Verbose;
// The bound of each whole attempt, from timeout_ms; 0 for none.
extern long long TimeoutMs;

}  // namespace sn
