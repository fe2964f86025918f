// The settings of one run: the global flags and the configuration file, read
// during start-up. The program's top keeps them and builds the API client's
// context from them; the client itself reads only that context.
#pragma once

#include <string>

namespace sn {

struct ApiSettings {
  std::string ApiHost;  // an http(s) origin, maybe with a path prefix, no trailing slash
  std::string RefreshToken;
  std::string AccessToken;  // replaced by the token exchange
};

struct Settings {
  ApiSettings ApiConfig;
  long long RetriesMax = 3;
  long long RetriesDelayMs = 500;
  long long TimeoutMs = 0;  // the bound of each whole attempt, from timeout_ms; 0 for none
  bool Debug = false;       // --debug
  bool Verbose = false;     // --verbose: more detail in the debug output
};

}  // namespace sn
