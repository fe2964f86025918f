// The start-up hook that loads the configuration file (~/.sonaris, or the one
// SONARIS_CONFIG names) and lays the environment's settings over it.
#pragma once

#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "base/result.h"
#include "cmd/app/environment.h"
#include "cmd/app/log.h"
#include "cmd/app/process_streams.h"
#include "lib/config/store.h"
#include "lib/sonaris/settings.h"

namespace sn {

// The default API origin.
inline constexpr const char* kDefaultApiHost = "https://api.sonaris.io";

// The bound of each whole attempt when timeout_ms is unset: 10 minutes.
inline constexpr long long kDefaultTimeoutMs = 600'000;

// The settings every configuration has before its file is read.
ConfigStore::Values DefaultSettings();
// The settings of sn's own that have no default.
std::vector<std::string> OptionalSettings();

// Whether the access tokens of a run under env are its own, neither taken from
// the file nor saved there: with a refresh token from env, or an API host from
// env other than the file's.
bool TokensForThisRunOnly(const EnvironmentSettings& env, const ConfigStore& store);

// Loads the configuration file into store, or creates it after prompting on
// the notes stream for a refresh token read from the input, and prompts again
// while no token is stored. A refresh token from env takes the stored one's place: nothing is
// prompted for and no file created then. The stored access token is not
// used when TokensForThisRunOnly. Returns flags (the global flags' settings)
// completed from env, then from the file, after reporting in debug mode what
// it loaded and which settings came from env. Fails with the message of a
// home directory or configuration file that cannot be used, or with status 1
// and no message once the debug report has said that no refresh token is set.
[[nodiscard]] Result<Settings> initConfig(Settings flags, const EnvironmentSettings& env,
                                          std::optional<ConfigStore>& store,
                                          const ProcessStreams& process, const LogFunction& log);

}  // namespace sn
