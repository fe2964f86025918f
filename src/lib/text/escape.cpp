/*
 * Writes characters so that a terminal or a JSON string can show them. TerminalChar escapes
 * controls, OutsideTextChar adds layout controls, JsonStringChar adds the quote and backslash, and
 * Escape applies one of these rules over a whole text.
 */
#include "lib/text/escape.h"

#include "lib/text/hex.h"
#include "lib/text/terminal.h"
#include "lib/text/utf8.h"

namespace sn {
namespace {

CharText Escaped(char c) { return {{'\\', c}, 2}; }

template <CharText (*kChar)(char32_t)>
std::string Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // Printable ASCII other than '"' and '\\' is copied as it is; every other character goes
    // through kChar, which decides whether it stays.
    if (byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\') {
      out.push_back(text[i++]);
      continue;
    }
    const Utf8Char c = DecodeUtf8(text, i);
    out += kChar(c.code_point).view();
    i += c.length;
  }
  return out;
}

}  // namespace

CharText TerminalChar(char32_t c) {
  switch (c) {
    case U'\b':
      return Escaped('b');
    case U'\f':
      return Escaped('f');
    case U'\n':
      return Escaped('n');
    case U'\r':
      return Escaped('r');
    case U'\t':
      return Escaped('t');
    default:
      break;
  }
  if (IsControlCharacter(c)) {
    return {{'\\', 'u', '0', '0', kHexDigits[c >> 4], kHexDigits[c & 0xF]}, 6};
  }
  CharText text{};
  text.size = static_cast<std::uint8_t>(EncodeUtf8(c, text.bytes));
  return text;
}

CharText OutsideTextChar(char32_t c) {
  if (!IsLayoutControl(c)) return TerminalChar(c);
  return {{'\\', 'u', kHexDigits[(c >> 12) & 0xF], kHexDigits[(c >> 8) & 0xF],
           kHexDigits[(c >> 4) & 0xF], kHexDigits[c & 0xF]},
          6};
}

CharText JsonStringChar(char32_t c) {
  if (c == U'"' || c == U'\\') return Escaped(static_cast<char>(c));
  return TerminalChar(c);
}

std::string TerminalSafe(std::string_view text) { return Escape<OutsideTextChar>(text); }

std::string JsonEscape(std::string_view text) { return Escape<JsonStringChar>(text); }

}  // namespace sn
