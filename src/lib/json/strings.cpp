#include "lib/json/strings.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "lib/text/escape.h"
#include "lib/text/hex.h"
#include "lib/text/utf8.h"

namespace sn {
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
// 0xC2, which leads both the C1 controls (escaped) and U+00A0-U+00BF (kept);
// with kReordering also 0xE2, which leads the reordering characters among
// others. May read seven bytes past it.
template <bool kReordering = false>
const char* SkipPlainBytes(const char* p) {
  for (;;) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    std::uint64_t special = BytesBelow(word, 0x20) | BytesEqual(word, '"') |
                            BytesEqual(word, '\\') | BytesEqual(word, 0x7F) |
                            BytesEqual(word, 0xC2);
    if constexpr (kReordering) special |= BytesEqual(word, 0xE2);
    if (special != 0) return p + std::countr_zero(special) / 8;
    p += sizeof word;
  }
}

// Whether the 0xC2 at p leads one of U+00A0-U+00BF, written as it stands.
bool IsPlainC2(const char* p) { return static_cast<unsigned char>(p[1]) >= 0xA0; }

// The reordering character whose UTF-8 starts at the 0xE2 at p, or 0 when none does. Reads
// p[2] only when p[1] continues the character, so not past the string's closing quote.
char32_t ReorderingAt(const char* p) {
  const auto second = static_cast<unsigned char>(p[1]);
  if (second != 0x80 && second != 0x81) return 0;
  const char32_t c = 0x2000 + ((second & 1U) << 6) + (static_cast<unsigned char>(p[2]) & 0x3FU);
  return static_cast<unsigned char>(p[2]) >= 0x80 && IsReorderingChar(c) ? c : 0;
}

// "\u202e" and the like: the lower-case hex that the printer's other \u escapes use.
CharText ReorderingEscape(char32_t c) {
  CharText text{{'\\', 'u'}, 6};
  for (int k = 5; k >= 2; --k, c >>= 4) text.bytes[k] = "0123456789abcdef"[c & 0xF];
  return text;
}

template <bool kReordering>
void WriteString(TextSink& sink, const char* body) {
  const char* run = body;
  const char* p = body;
  for (;;) {
    p = SkipPlainBytes<kReordering>(p);
    const auto c = static_cast<unsigned char>(*p);
    if (c == 0xC2 && IsPlainC2(p)) {
      p += 2;
      continue;
    }
    if (kReordering && c == 0xE2) {
      const char32_t reordering = ReorderingAt(p);
      if (reordering == 0) {
        ++p;
        continue;
      }
      sink.Put(std::string_view(run, static_cast<std::size_t>(p - run)));
      sink.Put(ReorderingEscape(reordering).view());
      p += 3;
      run = p;
      continue;
    }
    sink.Put(std::string_view(run, static_cast<std::size_t>(p - run)));
    if (c == '"') return;
    if (c == '\\') {
      ++p;
      const char32_t escaped = ReadEscape(p);
      sink.Put(kReordering && IsReorderingChar(escaped) ? ReorderingEscape(escaped).view()
                                                        : JsonStringChar(escaped).view());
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

}  // namespace

bool IsValidJsonString(const char* body) {
  const char* p = body;
  for (;;) {
    p = SkipPlainBytes(p);
    const auto c = static_cast<unsigned char>(*p);
    if (c == '"') return true;
    if (c < 0x20) return false;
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
        if (Hex4(p + 2) < 0) return false;
        p += 6;
        break;
      default:
        return false;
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

void WriteJsonString(TextSink& sink, const char* body, bool escape_reordering) {
  if (escape_reordering) return WriteString<true>(sink, body);
  WriteString<false>(sink, body);
}

bool HoldsReorderingChar(std::string_view text) {
  for (std::size_t at = text.find('\xE2'); at != std::string_view::npos;
       at = text.find('\xE2', at + 1)) {
    if (text.size() - at >= 3 && ReorderingAt(text.data() + at) != 0) return true;
  }
  return false;
}

}  // namespace sn
