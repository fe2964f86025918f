#include "lib/json/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace sn {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Writes a number of one to six decimals, not all zero, and at most nine
// whole digits: its own "%f" form once padded with zeros, since its nearest
// double lies within 6e-8 of it and "%f" rounds that back to the same
// digits. Such a number is not whole, so no other form applies. Returns
// false, writing nothing, for any other number.
bool WriteShortDecimal(TextSink& sink, std::string_view token) {
  const std::size_t sign = token.front() == '-';
  std::size_t point = sign;
  while (point < token.size() && IsDigit(token[point])) ++point;
  if (point == token.size() || token[point] != '.' || point - sign > 9) return false;
  const std::string_view fraction = token.substr(point + 1);
  if (fraction.size() > 6) return false;
  bool zero = true;
  for (const char c : fraction) {
    if (!IsDigit(c)) return false;  // an exponent
    zero = zero && c == '0';
  }
  if (zero) return false;
  sink.Put(token);
  sink.Put(std::string_view("000000", 6 - fraction.size()));
  return true;
}

}  // namespace

JsonNumber ReadJsonNumber(std::string_view token) {
  std::size_t i = 0;
  const std::size_t n = token.size();
  const auto digits = [&] {
    const std::size_t start = i;
    while (i < n && IsDigit(token[i])) ++i;
    return i > start;
  };
  if (i < n && token[i] == '-') ++i;
  if (i < n && token[i] == '0') {
    ++i;
  } else if (!digits()) {
    return JsonNumber::kInvalid;
  }
  if (i == n) return JsonNumber::kInteger;
  if (token[i] == '.') {
    ++i;
    if (!digits()) return JsonNumber::kInvalid;
  }
  if (i < n && (token[i] == 'e' || token[i] == 'E')) {
    ++i;
    if (i < n && (token[i] == '+' || token[i] == '-')) ++i;
    if (!digits()) return JsonNumber::kInvalid;
  }
  return i == n ? JsonNumber::kOther : JsonNumber::kInvalid;
}

void WriteJsonNumber(TextSink& sink, std::string_view token) {
  // An integer is written from its own digits, so ids beyond 2^53 (or beyond
  // 64 bits) keep every digit.
  if (WriteShortDecimal(sink, token)) return;
  if (std::all_of(token.begin(), token.end(), [](char c) { return IsDigit(c) || c == '-'; })) {
    return sink.Put(token);
  }
  const char* end = token.data() + token.size();
  double value = 0;
  if (std::from_chars(token.data(), end, value).ec != std::errc()) return sink.Put(token);

  char text[400];  // "%f" of the largest double takes 316
  char* const limit = text + sizeof text;
  const auto put = [&](const char* end) {
    sink.Put(std::string_view(text, static_cast<std::size_t>(end - text)));
  };
  if (std::trunc(value) == value && value >= -0x1p63 && value < 0x1p63) {
    return put(std::to_chars(text, limit, static_cast<std::int64_t>(value)).ptr);
  }
  // Below 2^33 a double's neighbours lie closer than 1e-6, so the "%f" text
  // reads back as the value exactly when the shortest fixed form has at most
  // six decimals, and it is then that form padded with zeros. Much cheaper
  // than printing "%f" and reading it back.
  if (std::fabs(value) < 0x1p33) {
    char* end = std::to_chars(text, limit, value, std::chars_format::fixed).ptr;
    const char* point = std::find(text, end, '.');
    const std::ptrdiff_t decimals = point == end ? 0 : end - point - 1;
    if (decimals <= 6) {
      if (point == end) *end++ = '.';
      end = std::fill_n(end, 6 - decimals, '0');
      return put(end);
    }
  } else {
    const int length = std::snprintf(text, sizeof text, "%f", value);
    double read_back = 0;
    std::from_chars(text, text + length, read_back);
    if (read_back == value) return put(text + length);
  }
  put(std::to_chars(text, limit, value).ptr);
}

}  // namespace sn
