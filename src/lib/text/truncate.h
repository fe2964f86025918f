#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace sn {

// Shortens text to its first head and last tail bytes around "...", so a
// token can be recognised in debug output without being shown. By default
// both ends keep a third of the text (a quarter above 40 bytes), at most 20.
std::string TruncateMiddle(std::string_view text, std::optional<std::size_t> head = std::nullopt,
                           std::optional<std::size_t> tail = std::nullopt);

}  // namespace sn
