// Number tokens as the printer judges and writes them, against JSON's grammar read a byte at a
// time, and against the rule computed the slow way with the C and C++ libraries: an integer
// as written; a whole value that fits 64 bits as that integer; else "%f" when that reads back
// as the same double, else the shortest form that does; a value beyond the range of a double
// as written. And where FixedFormPadding gives a padding, the token and that many zeros are
// what WriteJsonNumber writes.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "lib/json/numbers.h"
#include "lib/json/text_sink.h"

namespace {

std::string Expected(const std::string& token) {
  if (token.find_first_of(".eE") == std::string::npos) return token;
  double value = 0;
  if (std::from_chars(token.data(), token.data() + token.size(), value).ec != std::errc()) {
    return token;
  }
  if (std::trunc(value) == value && value >= -0x1p63 && value < 0x1p63) {
    return std::to_string(static_cast<long long>(value));
  }
  std::string fixed(400, '\0');
  fixed.resize(static_cast<std::size_t>(std::snprintf(fixed.data(), fixed.size(), "%f", value)));
  if (std::strtod(fixed.c_str(), nullptr) == value) return fixed;
  char shortest[64];
  return std::string(shortest, std::to_chars(shortest, shortest + sizeof shortest, value).ptr);
}

// JSON's grammar of a number, a byte at a time.
sn::JsonNumber Grammar(std::string_view token) {
  std::size_t at = 0;
  const auto digits = [&] {
    const std::size_t start = at;
    while (at < token.size() && token[at] >= '0' && token[at] <= '9') ++at;
    return at - start;
  };
  if (at < token.size() && token[at] == '-') ++at;
  const bool zero = at < token.size() && token[at] == '0';
  const std::size_t whole = digits();
  if (whole == 0 || (zero && whole > 1)) return sn::JsonNumber::kInvalid;
  bool integer = true;
  if (at < token.size() && token[at] == '.') {
    ++at;
    if (digits() == 0) return sn::JsonNumber::kInvalid;
    integer = false;
  }
  if (at < token.size() && (token[at] == 'e' || token[at] == 'E')) {
    ++at;
    if (at < token.size() && (token[at] == '+' || token[at] == '-')) ++at;
    if (digits() == 0) return sn::JsonNumber::kInvalid;
    integer = false;
  }
  if (at != token.size()) return sn::JsonNumber::kInvalid;
  return integer ? sn::JsonNumber::kInteger : sn::JsonNumber::kOther;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > 64) return 0;
  const std::string token(reinterpret_cast<const char*>(data), size);
  // As in a document: a delimiter and readable bytes after the token.
  const std::string padded = token + std::string(16, ',');
  const std::string_view view(padded.data(), size);
  const sn::JsonNumber kind = sn::ReadJsonNumber(view);
  if (kind != Grammar(token)) std::abort();
  if (kind == sn::JsonNumber::kInvalid) return 0;

  std::ostringstream out;
  {
    sn::TextSink sink(out);
    sn::WriteJsonNumber(sink, view);
    if (!sink.Finish()) std::abort();
  }
  const std::string written = out.str();
  if (written != Expected(token)) std::abort();
  if (sn::ReadJsonNumber(view) == sn::JsonNumber::kOther) {
    const int zeros = sn::FixedFormPadding(view);
    if (zeros >= 0 && written != token + std::string(static_cast<std::size_t>(zeros), '0')) {
      std::abort();
    }
  }
  return 0;
}
