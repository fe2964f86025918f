// Reading the configuration file and finding where its writes go.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace sn {

// Follows symbolic links, so that a write replaces the file a link names and
// keeps the link.
std::filesystem::path ResolveLinks(std::filesystem::path path);

// The text of errno, behind "<action> <path>: " as every message of a failed
// file operation reads; errno itself is kept as the Error's error_number.
Error FileError(std::string_view action, const std::filesystem::path& path);

// Everything from where an open file stands to its end; the reason when it cannot be read.
[[nodiscard]] Result<std::string> ReadDescriptor(int fd);

// The content of path, or none when it does not exist; the reason when it
// exists but cannot be read.
[[nodiscard]] Result<std::optional<std::string>> ReadIfExists(const std::filesystem::path& path);

}  // namespace sn
