#include "lib/json/byte_index.h"

#include "lib/text/utf8.h"

namespace sn {

JsonFault IndexByBytes(std::string_view text, std::uint32_t* positions, std::size_t& count) {
  count = 0;
  bool in_string = false;
  // A backslash escapes the character after it, inside strings or not, unless
  // it is escaped itself; an escaped quote neither opens nor closes a string.
  bool escaped = false;
  // Whether the character before is part of a run that a token started: a
  // character that is no blank, bracket, colon, comma or quote.
  bool in_run = false;
  bool control_in_string = false;
  bool valid_utf8 = true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const bool quote = c == '"' && !escaped;
    escaped = c == '\\' && !escaped;
    if (c >= 0x80) {
      // The bytes after a valid lead byte are checked with it.
      const Utf8Char character = DecodeUtf8(text, i);
      valid_utf8 = valid_utf8 && character.valid;
      if (character.valid) {
        if (!in_string && !in_run) positions[count++] = static_cast<std::uint32_t>(i);
        in_run = !in_string;
        i += character.length - 1;
        continue;
      }
    }
    if (in_string) {
      if (quote) {
        in_string = false;
        in_run = false;
      } else if (c < 0x20) {
        control_in_string = true;
      }
      continue;
    }
    switch (c) {
      case '{':
      case '}':
      case '[':
      case ']':
      case ':':
      case ',':
      // Form feed and SUB outside strings are tokens of their own to
      // simdjson's first stage, which finds the six above by comparing a
      // byte with its lower-case ASCII letter bit set (0x20) against a table.
      case '\f':
      case '\x1A':
        positions[count++] = static_cast<std::uint32_t>(i);
        in_run = false;
        break;
      case ' ':
      case '\t':
      case '\n':
      case '\r':
        in_run = false;
        break;
      default:
        // A quote right after a run opens a string all the same, but starts
        // no token: the run's token takes in what follows it.
        if (!in_run) positions[count++] = static_cast<std::uint32_t>(i);
        in_string = quote;
        in_run = !quote;
    }
  }
  if (in_string) return JsonFault::kUnclosedString;
  if (control_in_string) return JsonFault::kUnescaped;
  if (count == 0) return JsonFault::kEmpty;
  if (!valid_utf8) return JsonFault::kUtf8;
  return JsonFault::kNone;
}

}  // namespace sn
