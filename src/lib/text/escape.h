// The rules the JSON printer writes texts by, so that no text can steer the
// terminal; TerminalSafe (terminal.h) applies the same rules to outside text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sn {

// C0 and C1 controls and DEL: U+0000-U+001F and U+007F-U+009F.
constexpr bool IsControlCharacter(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// Bidirectional controls (U+202A-U+202E, U+2066-U+2069) and the line and
// paragraph separators (U+2028, U+2029): they reorder or break what a
// terminal shows around them.
constexpr bool IsLayoutControl(char32_t c) {
  return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x2028 || c == 0x2029;
}

// The few bytes one character is written as.
struct CharText {
  char bytes[6];
  std::uint8_t size;
  std::string_view view() const { return {bytes, size}; }
};

// A control character's escape: \b, \f, \n, \r or \t for those, else \u00
// and two lower-case hex digits; any other character as UTF-8.
CharText TerminalChar(char32_t c);

// TerminalChar, with a layout control escaped too (\u and four lower-case hex
// digits): a character of outside text on a terminal (TerminalSafe).
CharText OutsideTextChar(char32_t c);

// The same, with '"' and '\\' escaped as well: a character of a JSON string.
CharText JsonStringChar(char32_t c);

// text as the inside of a JSON string the way the printer writes one:
// TerminalSafe with '"' and '\\' escaped too.
std::string JsonEscape(std::string_view text);

}  // namespace sn
