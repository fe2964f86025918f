// Outside text (reason phrases, header values, addresses and messages that
// came with an answer) as messages and debug lines repeat it: escaped for the
// terminal and cut short, so that an answer can neither drive the terminal
// nor flood the screen and the logs.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sn {

// The most characters of one outside text that a message shows.
inline constexpr std::size_t kShownCharacters = 200;

// text escaped as TerminalSafe escapes it, and cut after max_characters of the
// escaped text, an escape counting as the characters it is written with. A
// cut text ends with "…[cut, N bytes in all]", N being the size of text.
std::string BoundedText(std::string_view text, std::size_t max_characters = kShownCharacters);

}  // namespace sn
