#include "lib/json/text.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "lib/text/escape.h"
#include "lib/text/hex.h"
#include "lib/text/utf8.h"

namespace sn {

TextSink::TextSink(std::ostream& out)
    : out_(out), buffer_(std::make_unique_for_overwrite<char[]>(kSize + kOverread)) {}

bool TextSink::Finish() {
  Flush();
  if (!failed_) {
    errno = 0;
    if (!out_.flush()) {
      failed_ = true;
      error_number_ = errno;
    }
  }
  return !failed_;
}

void TextSink::Write(const char* data, std::size_t size) {
  if (failed_) return;
  errno = 0;
  if (!out_.write(data, static_cast<std::streamsize>(size))) {
    failed_ = true;
    error_number_ = errno;
  }
}

void TextSink::Flush() {
  Write(buffer_.get(), used_);
  used_ = 0;
}

void TextSink::PutLarge(std::string_view text) {
  Flush();
  if (text.size() >= kSize) return Write(text.data(), text.size());
  text.copy(buffer_.get(), text.size());
  used_ = text.size();
}

namespace {

// The code point of the four hex digits at p, or -1.
long Hex4(const char* p) { return HexValue(std::string_view(p, 4)); }

// Reads the escape after a backslash, advancing p past it. A surrogate pair
// of two \u escapes is one code point; a lone surrogate stands for nothing
// and reads as U+FFFD.
char32_t ReadEscape(const char*& p) {
  switch (*p++) {
    case 'b':
      return U'\b';
    case 'f':
      return U'\f';
    case 'n':
      return U'\n';
    case 'r':
      return U'\r';
    case 't':
      return U'\t';
    case 'u':
      break;
    default:
      return static_cast<unsigned char>(p[-1]);  // '"', '\\' or '/'
  }
  const auto unit = static_cast<char32_t>(Hex4(p));
  p += 4;
  if (unit >= 0xD800 && unit <= 0xDBFF && p[0] == '\\' && p[1] == 'u') {
    const long low = Hex4(p + 2);
    if (low >= 0xDC00 && low <= 0xDFFF) {
      p += 6;
      return 0x10000 + ((unit - 0xD800) << 10) + static_cast<char32_t>(low - 0xDC00);
    }
  }
  if (unit >= 0xD800 && unit <= 0xDFFF) return 0xFFFD;
  return unit;
}

// Strings are scanned eight bytes at a time for the bytes that need a look:
// each such byte of a word gets its high bit set (exactly so for the first).
constexpr std::uint64_t Repeat(unsigned char c) { return 0x0101010101010101ULL * c; }
constexpr std::uint64_t BytesBelow(std::uint64_t word, unsigned char limit) {
  return (word - Repeat(limit)) & ~word & Repeat(0x80);
}
constexpr std::uint64_t BytesEqual(std::uint64_t word, unsigned char c) {
  return BytesBelow(word ^ Repeat(c), 1);
}

// The first byte from p on that is '"', '\\', a control character, 0x7F, or
// 0xC2, which leads both the C1 controls (escaped) and U+00A0-U+00BF (kept).
// May read seven bytes past it.
const char* SkipPlainBytes(const char* p) {
  for (;;) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    const std::uint64_t special = BytesBelow(word, 0x20) | BytesEqual(word, '"') |
                                  BytesEqual(word, '\\') | BytesEqual(word, 0x7F) |
                                  BytesEqual(word, 0xC2);
    if (special != 0) return p + std::countr_zero(special) / 8;
    p += sizeof word;
  }
}

// Whether the 0xC2 at p leads one of U+00A0-U+00BF, written as it stands.
bool IsPlainC2(const char* p) { return static_cast<unsigned char>(p[1]) >= 0xA0; }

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

const char* SkipJsonString(const char* body) {
  const char* p = body;
  for (;;) {
    p = SkipPlainBytes(p);
    const auto c = static_cast<unsigned char>(*p);
    if (c == '"') return p + 1;
    if (c < 0x20) return nullptr;
    if (c != '\\') {  // DEL or 0xC2, which a string may hold as they are
      ++p;
      continue;
    }
    switch (p[1]) {
      case '"':
      case '\\':
      case '/':
      case 'b':
      case 'f':
      case 'n':
      case 'r':
      case 't':
        p += 2;
        break;
      case 'u':
        if (Hex4(p + 2) < 0) return nullptr;
        p += 6;
        break;
      default:
        return nullptr;
    }
  }
}

std::string DecodeJsonString(const char* body) {
  std::string text;
  for (const char* p = body; *p != '"';) {
    if (*p == '\\') {
      ++p;
      char utf8[4];
      text.append(utf8, EncodeUtf8(ReadEscape(p), utf8));
    } else {
      text += *p++;
    }
  }
  return text;
}

void WriteJsonString(TextSink& sink, const char* body) {
  const char* run = body;
  const char* p = body;
  for (;;) {
    p = SkipPlainBytes(p);
    const auto c = static_cast<unsigned char>(*p);
    if (c == 0xC2 && IsPlainC2(p)) {
      p += 2;
      continue;
    }
    sink.Put(std::string_view(run, static_cast<std::size_t>(p - run)));
    if (c == '"') return;
    if (c == '\\') {
      ++p;
      sink.Put(JsonStringChar(ReadEscape(p)).view());
    } else if (c == 0xC2) {
      sink.Put(JsonStringChar(static_cast<unsigned char>(p[1])).view());
      p += 2;
    } else {
      sink.Put(JsonStringChar(c).view());
      ++p;
    }
    run = p;
  }
}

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
