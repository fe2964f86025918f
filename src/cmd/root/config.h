// The start-up hook that loads the configuration file ~/.sonaris.
#pragma once

#include <istream>
#include <optional>
#include <ostream>

#include "cli/command.h"
#include "cmd/root/prompt.h"
#include "lib/config/store.h"

namespace sn {

// The default API origin.
inline constexpr const char* kDefaultApiHost = "https://api.sonaris.io";

// The settings every configuration has before its file is read.
ConfigStore::Values DefaultSettings();

// Loads the configuration file into store, or creates it after prompting on
// out for a refresh token read from in, and prompts again while no token is
// stored; fills the process-wide settings and in debug mode reports what it
// loaded. Done(0) lets the run go on; Done(1) ends it after the debug report
// says that no refresh token is set; Failed carries the message of a home
// directory or configuration file that cannot be used.
cli::Outcome initConfig(std::optional<ConfigStore>& store, std::istream& in, std::ostream& out,
                        const LogFunction& log);

}  // namespace sn
