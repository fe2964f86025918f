// The settings a run takes from its environment: the home directory, and
// SONARIS_* for unattended runs that have no configuration file of their own
// or must not change it. Only the program's top reads the process's
// environment; the rest of the run is handed what it needs.
#pragma once

#include <optional>
#include <string>

namespace sn {

// Each is unset when its variable is; a variable set to "" counts as set.
struct EnvironmentSettings {
  // Serves this run only, as --refresh_token does: the stored access token is
  // not used, no token is saved, and nothing is prompted for or created.
  std::optional<std::string> refresh_token;
  std::optional<std::string> api_host;     // in place of api_host, for this run
  std::optional<std::string> config_path;  // the configuration file in place of ~/.sonaris
  std::optional<std::string> home;         // HOME
  std::string test_pause;                  // SN_TEST_PAUSE: see lib/config/test_pause.h
};

inline constexpr const char* kRefreshTokenVariable = "SONARIS_REFRESH_TOKEN";
inline constexpr const char* kApiHostVariable = "SONARIS_API_HOST";
inline constexpr const char* kConfigVariable = "SONARIS_CONFIG";

// The process's own environment.
EnvironmentSettings ReadEnvironmentSettings();

}  // namespace sn
