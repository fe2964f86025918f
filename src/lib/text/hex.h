// Hexadecimal digits: the one table of them and the one reader.
#pragma once

#include <string>
#include <string_view>

namespace sn {

inline constexpr std::string_view kHexDigits = "0123456789abcdef";
inline constexpr std::string_view kUpperHexDigits = "0123456789ABCDEF";

// The value of one hex digit of either case, or -1.
constexpr int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The value of up to 15 hex digits, or -1 when digits is empty, too long or
// holds a non-digit. Reads no further than the first non-digit, so a caller
// may pass a view that runs past the end of what it knows to be text.
constexpr long HexValue(std::string_view digits) {
  if (digits.empty() || digits.size() > 15) return -1;
  long value = 0;
  for (const char c : digits) {
    const int digit = HexValue(c);
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  return value;
}

// Appends byte as two hex digits.
inline void AppendHexByte(std::string& out, unsigned char byte, bool upper = false) {
  const std::string_view digits = upper ? kUpperHexDigits : kHexDigits;
  out.push_back(digits[byte >> 4]);
  out.push_back(digits[byte & 0x0F]);
}

}  // namespace sn
