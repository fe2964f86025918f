/*
 * Decodes one UTF-8 character with strict range checks and encodes a code point.
 * ReplaceInvalidUtf8 drives DecodeUtf8 over each non-ASCII position, so that each ill-formed
 * subpart becomes one U+FFFD.
 */
#include "lib/text/utf8.h"

namespace sn {

Utf8Char DecodeUtf8(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) -> unsigned char {
    // Bytes past the end read as 0, which no continuation range admits. A truncated sequence
    // therefore ends as an ill-formed subpart instead of being read beyond the text.
    return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0;
  };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {lead, 1, true};
  std::size_t length = 0;
  char32_t code_point = 0;
  // Only the byte after the lead has narrowed bounds, and the loop resets them to 80-BF after it.
  // For example, E0 80 fails at k = 1 as overlong and yields length 1.
  unsigned char low = 0x80, high = 0xBF;  // range of the byte after the lead
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code_point = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code_point = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code_point = lead & 0x07;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // beyond U+10FFFF
  } else {
    return {0xFFFD, 1, false};
  }
  for (std::size_t k = 1; k < length; ++k) {
    const unsigned char b = byte(k);
    // k counts the bytes accepted so far. So E2 82 followed by a non-continuation byte, or by the
    // end, gives one U+FFFD covering two bytes.
    if (b < low || b > high) return {0xFFFD, k, false};
    code_point = (code_point << 6) | (b & 0x3F);
    low = 0x80;
    high = 0xBF;
  }
  return {code_point, length, true};
}

std::size_t EncodeUtf8(char32_t code_point, char* out) {
  const auto put = [&](std::size_t k, unsigned bits) { out[k] = static_cast<char>(bits); };
  if (code_point < 0x80) {
    put(0, code_point);
    return 1;
  }
  if (code_point < 0x800) {
    put(0, 0xC0 | (code_point >> 6));
    put(1, 0x80 | (code_point & 0x3F));
    return 2;
  }
  if (code_point < 0x10000) {
    put(0, 0xE0 | (code_point >> 12));
    put(1, 0x80 | ((code_point >> 6) & 0x3F));
    put(2, 0x80 | (code_point & 0x3F));
    return 3;
  }
  put(0, 0xF0 | (code_point >> 18));
  put(1, 0x80 | ((code_point >> 12) & 0x3F));
  put(2, 0x80 | ((code_point >> 6) & 0x3F));
  put(3, 0x80 | (code_point & 0x3F));
  return 4;
}

std::string ReplaceInvalidUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t run = i;  // ASCII is copied in runs
    while (run < text.size() && static_cast<unsigned char>(text[run]) < 0x80) ++run;
    out.append(text, i, run - i);
    if (run == text.size()) break;
    const Utf8Char c = DecodeUtf8(text, run);
    if (c.valid) {
      out.append(text, run, c.length);
    } else {
      out += kReplacementCharacter;
    }
    // c.length is at least 1, so each pass moves forward. For example, C0 AF becomes two U+FFFD,
    // one per byte.
    i = run + c.length;
  }
  return out;
}

}  // namespace sn
