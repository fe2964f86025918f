#include "lib/json/strings.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "lib/text/escape.h"
#include "lib/text/hex.h"
#include "lib/text/utf8.h"

namespace sn {
namespace {

// The value of each byte as a hex digit, or 0xFF: four digits are read with
// four loads and no branch, and one test of the four values together.
constexpr std::array<std::uint8_t, 256> kHexValues = [] {
  std::array<std::uint8_t, 256> values{};
  for (int c = 0; c < 256; ++c) {
    const int digit = HexValue(static_cast<char>(c));
    values[static_cast<std::size_t>(c)] = digit < 0 ? 0xFF : static_cast<std::uint8_t>(digit);
  }
  return values;
}();

std::uint8_t HexDigit(const char* p) { return kHexValues[static_cast<unsigned char>(*p)]; }

// Whether the four bytes at p are hex digits.
bool AreHex4(const char* p) {
  return (HexDigit(p) | HexDigit(p + 1) | HexDigit(p + 2) | HexDigit(p + 3)) <= 0xF;
}

// The length of each escape by the character after its backslash: 0 for
// none, 6 for \u and its four hex digits.
constexpr std::array<std::uint8_t, 256> kEscapeLengths = [] {
  std::array<std::uint8_t, 256> lengths{};
  for (const char c : std::string_view("\"\\/bfnrt")) lengths[static_cast<unsigned char>(c)] = 2;
  lengths['u'] = 6;
  return lengths;
}();

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The code unit of the four hex digits at p, known to be hex digits: each
// digit's value from its low four bits, and nine more for a letter (bit 6).
[[gnu::always_inline]] inline char32_t CheckedHex4(const char* p) {
  std::uint32_t digits;
  std::memcpy(&digits, p, sizeof digits);
  if constexpr (std::endian::native == std::endian::big) digits = __builtin_bswap32(digits);
  const std::uint32_t values = (digits & 0x0F0F0F0F) + 9 * ((digits >> 6) & 0x01010101);
  // The first digit is the lowest byte: pairs of digits, then the two pairs.
  const std::uint32_t pairs = ((values & 0x000F000F) << 4) | ((values >> 8) & 0x000F000F);
  return ((pairs & 0xFF) << 8) | ((pairs >> 16) & 0xFF);
}

// The code point of the \u escape whose hex digits start at p, advancing p
// past them, in a string known to be valid. A surrogate pair of two \u
// escapes is one code point; a lone surrogate stands for nothing and reads
// as U+FFFD.
[[gnu::always_inline]] inline char32_t ReadUnicodeEscape(const char*& p) {
  const char32_t unit = CheckedHex4(p);
  p += 4;
  if (unit < 0xD800 || unit > 0xDFFF) return unit;
  if (IsHighSurrogate(unit) && p[0] == '\\' && p[1] == 'u') {
    const char32_t low = CheckedHex4(p + 2);
    if (IsLowSurrogate(low)) {
      p += 6;
      return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
    }
  }
  return 0xFFFD;
}

// Reads the escape after a backslash, advancing p past it.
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
      return ReadUnicodeEscape(p);
    default:
      return static_cast<unsigned char>(p[-1]);  // '"', '\\' or '/'
  }
}

// The writing looks at sixteen bytes at a time, through the compiler's
// vectors (one SSE2 register on x86-64, plain words where a target has none).
constexpr std::size_t kBlockBytes = 16;
using Block = unsigned char __attribute__((vector_size(kBlockBytes)));
// A comparison of blocks: all bits set in each byte that compares true.
using Marks = signed char __attribute__((vector_size(kBlockBytes)));

// Where the first byte that a comparison of a block marks stands in it, or
// 16 when none does.
[[gnu::always_inline]] inline unsigned FirstMarked(Marks marked) {
#if defined(__SSE2__)
  const auto mask = static_cast<unsigned>(_mm_movemask_epi8(reinterpret_cast<__m128i>(marked)));
  return mask == 0 ? kBlockBytes : static_cast<unsigned>(std::countr_zero(mask));
#else
  std::uint64_t halves[2];
  std::memcpy(halves, &marked, sizeof halves);
  if constexpr (std::endian::native == std::endian::big) {
    halves[0] = __builtin_bswap64(halves[0]);
    halves[1] = __builtin_bswap64(halves[1]);
  }
  if (halves[0] != 0) return static_cast<unsigned>(std::countr_zero(halves[0])) / 8;
  if (halves[1] != 0) return 8 + static_cast<unsigned>(std::countr_zero(halves[1])) / 8;
  return kBlockBytes;
#endif
}

[[gnu::always_inline]] inline Block LoadBlock(const char* p) {
  Block block;
  std::memcpy(&block, p, sizeof block);
  return block;
}

// Where the first byte of the sixteen at p that the writing takes a look at
// stands among them, or 16: '"', '\\', control characters, 0x7F, and 0xC2,
// which leads both the C1 controls (escaped) and U+00A0-U+00BF (kept); with
// kReordering also 0xE2, which leads the reordering characters among others.
template <bool kReordering>
[[gnu::always_inline]] inline unsigned FirstToWrite(const char* p) {
  const Block block = LoadBlock(p);
  auto special =
      (block < 0x20) | (block == '"') | (block == '\\') | (block == 0x7F) | (block == 0xC2);
  if constexpr (kReordering) special |= block == 0xE2;
  return FirstMarked(special);
}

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
  for (int k = 5; k >= 2; --k, c >>= 4) text.bytes[k] = kHexDigits[c & 0xF];
  return text;
}

char* Put(char* out, const CharText& text) {
  std::memcpy(out, text.bytes, sizeof text.bytes);
  return out + text.size;
}

// Writes code point c of a \u escape as the printer writes a character
// (JsonStringChar, or ReorderingEscape with kReordering): most as UTF-8
// here, the few that are escaped again the long way.
template <bool kReordering>
char* PutChar(char* out, char32_t c) {
  if (c < 0x80) {
    if (c >= 0x20 && c != 0x7F && c != '"' && c != '\\') {
      *out = static_cast<char>(c);
      return out + 1;
    }
  } else if (c < 0x800) {
    if (c > 0x9F) {
      out[0] = static_cast<char>(0xC0 | (c >> 6));
      out[1] = static_cast<char>(0x80 | (c & 0x3F));
      return out + 2;
    }
  } else if (c < 0x10000) {
    if (kReordering && IsReorderingChar(c)) return Put(out, ReorderingEscape(c));
    out[0] = static_cast<char>(0xE0 | (c >> 12));
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
    return out + 3;
  } else {
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return out + 4;
  }
  return Put(out, JsonStringChar(c));
}

// Writes the escape at p, advancing p past it, as the printer writes its
// character: \", \\ and the escapes of control characters stay as they
// are, \/ is a plain '/'.
template <bool kReordering>
[[gnu::always_inline]] inline char* PutEscape(char* out, const char*& p) {
  const char c = p[1];
  p += 2;
  if (c == 'u') return PutChar<kReordering>(out, ReadUnicodeEscape(p));
  if (c == '/') {
    *out = '/';
    return out + 1;
  }
  out[0] = '\\';
  out[1] = c;
  return out + 2;
}

// The most that one step of the writing below writes past where it starts:
// a block of sixteen bytes, or fifteen plain bytes of one and a character of
// at most six after them (a byte escaped, or two escapes read as one).
constexpr std::size_t kStepBytes = 32;
// The room the writing asks of the sink at a time.
constexpr std::size_t kRoom = 4096;

// Writes straight into the sink's block: each word of plain bytes is copied
// before it is looked at, and where a byte in it needs a look, the copy goes
// on from there (what was copied past it is written over). Escapes often
// follow one another (text that a writer sent as ASCII), so the next byte is
// tried for a backslash before the word is looked at.
template <bool kReordering>
void WriteString(TextSink& sink, const char* body) {
  const char* p = body;
  for (;;) {
    sink.Reserve(kRoom);
    char* out = sink.cursor();
    char* const stop = out + kRoom - kStepBytes;
    while (out < stop) {
      if (*p == '\\') {
        out = PutEscape<kReordering>(out, p);
        continue;
      }
      std::memcpy(out, p, kBlockBytes);
      const unsigned plain = FirstToWrite<kReordering>(p);
      p += plain;
      out += plain;
      if (plain == kBlockBytes) continue;
      const auto c = static_cast<unsigned char>(*p);
      if (c == '\\') continue;
      if (c == '"') return sink.Seek(out);
      if (c == 0xC2) {
        const auto second = static_cast<unsigned char>(p[1]);
        if (second >= 0xA0) {
          std::memcpy(out, p, 2);  // the word may have ended before the second byte
          out += 2;
        } else {
          out = Put(out, JsonStringChar(second));
        }
        p += 2;
      } else if (kReordering && c == 0xE2) {
        if (const char32_t reordering = ReorderingAt(p)) {
          out = Put(out, ReorderingEscape(reordering));
          p += 3;
        } else {
          ++out;
          ++p;
        }
      } else {
        out = Put(out, JsonStringChar(c));
        ++p;
      }
    }
    sink.Seek(out);
  }
}

}  // namespace

bool AreValidEscapes(std::string_view inside) {
  const char* p = inside.data();
  const char* const end = p + inside.size();
  for (;;) {
    if (*p != '\\') {
      unsigned plain;
      while ((plain = FirstMarked(LoadBlock(p) == '\\')) == kBlockBytes) {
        p += kBlockBytes;
        if (p >= end) return true;
      }
      p += plain;
      if (p >= end) return true;
    }
    const std::uint8_t length = kEscapeLengths[static_cast<unsigned char>(p[1])];
    if (length == 0 || (length == 6 && !AreHex4(p + 2))) return false;
    p += length;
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
