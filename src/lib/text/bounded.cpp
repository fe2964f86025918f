/*
 * Escapes outside text for the terminal and counts its shown width, cutting the text once that
 * width would pass the limit.
 */
#include "lib/text/bounded.h"

#include <algorithm>

#include "lib/text/escape.h"
#include "lib/text/utf8.h"

namespace sn {

std::string BoundedText(std::string_view text, std::size_t max_characters) {
  std::string out;
  out.reserve(std::min(text.size(), max_characters) + 32);
  std::size_t shown = 0;
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Char c = DecodeUtf8(text, i);
    const CharText written = OutsideTextChar(c.code_point);
    const bool escaped = IsControlCharacter(c.code_point) || IsLayoutControl(c.code_point);
    const std::size_t width = escaped ? written.size : 1;
    if (shown + width > max_characters) {
      return out + "…[cut, " + std::to_string(text.size()) + " bytes in all]";
    }
    out += written.view();
    shown += width;
    i += c.length;
  }
  return out;
}

}  // namespace sn
