#include "lib/helpers/json_text.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace sn {

TextSink::TextSink(std::FILE* out) : out_(out), buffer_(std::make_unique_for_overwrite<char[]>(kSize)) {}

TextSink::~TextSink() { Flush(); }

void TextSink::Flush() {
  if (used_ != 0) std::fwrite(buffer_.get(), 1, used_, out_);
  used_ = 0;
}

void TextSink::PutLarge(std::string_view text) {
  Flush();
  if (text.size() >= kSize) {
    std::fwrite(text.data(), 1, text.size(), out_);
    return;
  }
  text.copy(buffer_.get(), text.size());
  used_ = text.size();
}

namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// Length of the well-formed UTF-8 sequence that starts at text[i], or 0 when
// it is ill-formed; bad is then the length of its maximal subpart.
std::size_t WellFormedLength(std::string_view text, std::size_t i, std::size_t& bad) {
  const auto byte = [&](std::size_t k) -> unsigned char {
    return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0;
  };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // range of the byte after the lead
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // beyond U+10FFFF
  } else {
    bad = 1;
    return 0;
  }
  for (std::size_t k = 1; k < length; ++k) {
    const unsigned char b = byte(k);
    if (b < low || b > high) {
      bad = k;
      return 0;
    }
    low = 0x80;
    high = 0xBF;
  }
  return length;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The four hex digits at p, or -1. Stops at the first non-digit, so it never
// reads past a closing quote.
long Hex4(const char* p) {
  long value = 0;
  for (int i = 0; i < 4; ++i) {
    const int digit = HexDigit(p[i]);
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  return value;
}

// Reads the escape after a backslash, advancing p past it. A surrogate pair
// of two \u escapes is one code point; a lone surrogate stands for nothing
// and reads as U+FFFD.
char32_t ReadEscape(const char*& p) {
  switch (*p++) {
    case 'b': return U'\b';
    case 'f': return U'\f';
    case 'n': return U'\n';
    case 'r': return U'\r';
    case 't': return U'\t';
    case 'u': break;
    default: return static_cast<unsigned char>(p[-1]);  // '"', '\\' or '/'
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

// Writes cp as UTF-8 into out (room for four bytes); returns the length.
std::size_t EncodeUtf8(char32_t cp, char* out) {
  if (cp < 0x80) {
    out[0] = static_cast<char>(cp);
    return 1;
  }
  if (cp < 0x800) {
    out[0] = static_cast<char>(0xC0 | (cp >> 6));
    out[1] = static_cast<char>(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (cp >> 12));
    out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (cp & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (cp >> 18));
  out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (cp & 0x3F));
  return 4;
}

bool IsControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

void WriteControl(TextSink& sink, char32_t cp) {
  switch (cp) {
    case U'\b': return sink.Put("\\b");
    case U'\f': return sink.Put("\\f");
    case U'\n': return sink.Put("\\n");
    case U'\r': return sink.Put("\\r");
    case U'\t': return sink.Put("\\t");
    default: break;
  }
  constexpr std::string_view kHex = "0123456789abcdef";
  const char escape[] = {'\\', 'u', '0', '0', kHex[(cp >> 4) & 0xF], kHex[cp & 0xF]};
  sink.Put(std::string_view(escape, sizeof escape));
}

void WriteCodePoint(TextSink& sink, char32_t cp) {
  if (cp == U'"') return sink.Put("\\\"");
  if (cp == U'\\') return sink.Put("\\\\");
  if (IsControl(cp)) return WriteControl(sink, cp);
  char utf8[4];
  sink.Put(std::string_view(utf8, EncodeUtf8(cp, utf8)));
}

// Strings are scanned eight bytes at a time for the bytes that need a look:
// each such byte of a word gets its high bit set (exactly so for the first).
constexpr std::uint64_t Repeat(unsigned char c) { return 0x0101010101010101ULL * c; }
constexpr std::uint64_t BytesBelow(std::uint64_t word, unsigned char limit) {
  return (word - Repeat(limit)) & ~word & Repeat(0x80);
}
constexpr std::uint64_t BytesEqual(std::uint64_t word, unsigned char c) { return BytesBelow(word ^ Repeat(c), 1); }

// The first byte from p on that is '"', '\\' or a control character; when
// writing, also 0x7F and 0xC2, which leads both the C1 controls (escaped)
// and U+00A0-U+00BF (kept). May read seven bytes past it.
template <bool kWriting>
const char* SkipPlainBytes(const char* p) {
  for (;;) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    std::uint64_t special = BytesBelow(word, 0x20) | BytesEqual(word, '"') | BytesEqual(word, '\\');
    if constexpr (kWriting) special |= BytesEqual(word, 0x7F) | BytesEqual(word, 0xC2);
    if (special != 0) return p + std::countr_zero(special) / 8;
    p += sizeof word;
  }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string ReplaceInvalidUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      out += text[i++];
      continue;
    }
    std::size_t bad = 0;
    if (const std::size_t length = WellFormedLength(text, i, bad)) {
      out.append(text, i, length);
      i += length;
    } else {
      out += kReplacementCharacter;
      i += bad;
    }
  }
  return out;
}

const char* SkipJsonString(const char* body) {
  const char* p = body;
  for (;;) {
    p = SkipPlainBytes<false>(p);
    const auto c = static_cast<unsigned char>(*p);
    if (c == '"') return p + 1;
    if (c < 0x20) return nullptr;
    switch (p[1]) {  // c is a backslash
      case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r': case 't':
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
    p = SkipPlainBytes<true>(p);
    const auto c = static_cast<unsigned char>(*p);
    if (c == 0xC2 && static_cast<unsigned char>(p[1]) >= 0xA0) {  // U+00A0-U+00BF
      p += 2;
      continue;
    }
    sink.Put(std::string_view(run, static_cast<std::size_t>(p - run)));
    if (c == '"') return;
    if (c == '\\') {
      ++p;
      WriteCodePoint(sink, ReadEscape(p));
    } else if (c == 0xC2) {
      WriteControl(sink, static_cast<unsigned char>(p[1]));
      p += 2;
    } else {
      WriteControl(sink, c);
      ++p;
    }
    run = p;
  }
}

bool IsJsonNumber(std::string_view token) {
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
    return false;
  }
  if (i < n && token[i] == '.') {
    ++i;
    if (!digits()) return false;
  }
  if (i < n && (token[i] == 'e' || token[i] == 'E')) {
    ++i;
    if (i < n && (token[i] == '+' || token[i] == '-')) ++i;
    if (!digits()) return false;
  }
  return i == n;
}

void WriteJsonNumber(TextSink& sink, std::string_view token) {
  // An integer is written from its own digits, so ids beyond 2^53 (or beyond
  // 64 bits) keep every digit.
  if (std::none_of(token.begin(), token.end(), [](char c) { return c == '.' || c == 'e' || c == 'E'; })) {
    return sink.Put(token);
  }
  const char* end = token.data() + token.size();
  double value = 0;
  if (std::from_chars(token.data(), end, value).ec != std::errc()) return sink.Put(token);

  char text[400];  // "%f" of the largest double takes 316
  char* const limit = text + sizeof text;
  const auto put = [&](const char* end) { sink.Put(std::string_view(text, static_cast<std::size_t>(end - text))); };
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
