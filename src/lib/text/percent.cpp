/*
 * Percent-encodes text byte by byte and decodes it back with the shared hex table and reader.
 * Neither function fails: bytes that cannot be decoded are copied as they are.
 */
#include "lib/text/percent.h"

#include "lib/text/hex.h"

namespace sn {

std::string PercentEncode(std::string_view text, bool blank_as_plus) {
  std::string out;
  // This is only a lower bound, since each encoded byte takes three characters: "a/b?c" grows from
  // 5 bytes to 9, as "a%2Fb%3Fc".
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                            byte == '_' || byte == '~';
    if (unreserved) {
      out.push_back(c);
    } else if (byte == ' ' && blank_as_plus) {
      out.push_back('+');
    } else {
      out.push_back('%');
      AppendHexByte(out, byte, /*upper=*/true);
    }
  }
  return out;
}

std::string PercentDecode(std::string_view text, bool plus_as_blank) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The test i + 2 < size checks that two characters follow the "%". "%2F" becomes "/", while
    // "%G1" or a "%2" at the very end is copied unchanged.
    const long byte = text[i] == '%' && i + 2 < text.size() ? HexValue(text.substr(i + 1, 2)) : -1;
    if (byte >= 0) {
      out.push_back(static_cast<char>(byte));
      i += 2;
    } else {
      out.push_back(text[i] == '+' && plus_as_blank ? ' ' : text[i]);
    }
  }
  return out;
}

}  // namespace sn
