// The checks that keep the configuration file a small regular file of the
// user's own: what is read from it and what replaces it.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "lib/config/location.h"

namespace sn {

// No settings file comes near this; past it, a file is no settings file.
inline constexpr std::size_t kMaxConfigBytes = std::size_t{1} << 20;

// Refuses a file found as where that is not a regular file, not the effective
// user's own, writable by group or others, or larger than kMaxConfigBytes.
[[nodiscard]] Status CheckConfigFile(const struct stat& info, const std::filesystem::path& path,
                                     const ConfigTarget& where);
// One line about a file that group or others can read, which may hold tokens.
std::optional<std::string> LooseModeWarning(const struct stat& info,
                                            const std::filesystem::path& path);

struct ConfigFileContent {
  ConfigTarget where;
  std::optional<std::string> text;  // none when the file does not exist
  std::vector<std::string> warnings;
};

// The content of the configuration file at path after the checks above, read
// without ever waiting on a device, FIFO or socket: their type is seen before
// they are opened, and the open never blocks.
[[nodiscard]] Result<ConfigFileContent> ReadConfigFile(const std::filesystem::path& path);

}  // namespace sn
