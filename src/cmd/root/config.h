// The start-up hook that loads the configuration file ~/.sonaris.
#pragma once

#include <istream>
#include <optional>
#include <ostream>

#include "base/result.h"
#include "cmd/root/log.h"
#include "lib/config/store.h"
#include "lib/sonaris/settings.h"

namespace sn {

// The default API origin.
inline constexpr const char* kDefaultApiHost = "https://api.sonaris.io";

// The settings every configuration has before its file is read.
ConfigStore::Values DefaultSettings();

// Loads the configuration file into store, or creates it after prompting on
// out for a refresh token read from in, and prompts again while no token is
// stored. Returns flags (the global flags' settings) completed from the file,
// after reporting what it loaded in debug mode. Fails with the message of a
// home directory or configuration file that cannot be used, or with status 1
// and no message once the debug report has said that no refresh token is set.
[[nodiscard]] Result<Settings> initConfig(Settings flags, std::optional<ConfigStore>& store,
                                          std::istream& in, std::ostream& out,
                                          const LogFunction& log);

}  // namespace sn
