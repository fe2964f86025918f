// Reading the configuration file and naming what failed on it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/result.h"

namespace sn {

// The text of errno, behind "<action> <path>: " as every message of a failed
// file operation reads; errno itself is kept as the Error's error_number.
Error FileError(std::string_view action, const std::filesystem::path& path);

// What an open file holds from where it stands, up to limit bytes: a longer
// file gives limit bytes, which tells the caller it was longer than it takes.
// The reason when it cannot be read.
[[nodiscard]] Result<std::string> ReadDescriptor(int fd, std::size_t limit);

}  // namespace sn
