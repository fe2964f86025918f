// Process-wide settings: written during start-up by the configuration loader
// and the global flags, and by the token exchange; read by the API client.
#pragma once

#include <string>

namespace sn {

struct ApiSettings {
  std::string ApiHost;       // scheme and host, no trailing slash
  std::string RefreshToken;
  std::string AccessToken;
};

extern ApiSettings ApiConfig;
extern long long RetriesMax;
extern long long RetriesDelayMs;
extern bool Debug;
extern bool Verbose;

// Stores a new access token in the configuration file; a failed write is ignored.
void SaveAccessToken(const std::string& token);

}  // namespace sn
