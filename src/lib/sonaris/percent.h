// Percent-encoding shared by path segments and query components.
#pragma once

#include <string>
#include <string_view>

namespace sn {

// Keeps letters, digits and "-._~"; writes every other byte as "%" and two
// upper-case hex digits, except a blank when blank_as_plus asks for "+".
inline std::string PercentEncode(std::string_view text, bool blank_as_plus) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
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
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0x0F]);
    }
  }
  return out;
}

}  // namespace sn
