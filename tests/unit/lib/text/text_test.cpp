/*
 * Tests the small text helpers: hex digits, percent coding, UTF-8 decoding and repair, escaping
 * for a terminal and for JSON, and cutting long text for display. They build on each other.
 * TerminalSafe replaces ill-formed UTF-8 with U+FFFD before escaping, and BoundedText cuts the
 * text TerminalSafe would produce, counting each escape at its written length.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "lib/text/bounded.h"
#include "lib/text/escape.h"
#include "lib/text/hex.h"
#include "lib/text/percent.h"
#include "lib/text/terminal.h"
#include "lib/text/utf8.h"

namespace sn {
namespace {

using Cases = std::vector<std::pair<std::string, std::string>>;

// HexValue reads one digit of either case as 0 to 15; kHexDigits is lower case and kUpperHexDigits
// upper case, both indexed by value.
TEST(Hex, DigitsBothWays) {
  for (int value = 0; value < 16; ++value) {
    EXPECT_EQ(HexValue(kHexDigits[value]), value);
    EXPECT_EQ(HexValue(kUpperHexDigits[value]), value);
  }
  // The length argument of 9 keeps the embedded NUL, so '\0' is tested along with characters just
  // outside the digit ranges; each gives -1.
  for (const char c : std::string("gG/:@`\0 x", 9)) EXPECT_EQ(HexValue(c), -1) << c;
  EXPECT_EQ(HexValue(std::string_view("00e9")), 0xe9);
  EXPECT_EQ(HexValue(std::string_view("D83D")), 0xD83D);
  // The string form gives -1 for an empty string, for any non-digit (a sign included) and for
  // seventeen digits.
  for (const std::string_view bad : {"", "12x4", "-1", "1234567890abcdef0"}) {
    EXPECT_EQ(HexValue(bad), -1) << bad;
  }
  std::string out;
  // AppendHexByte writes two digits, lower case unless upper is set, so 0x0F and 0xA0 give "0f"
  // then "A0".
  AppendHexByte(out, 0x0F);
  AppendHexByte(out, 0xA0, /*upper=*/true);
  EXPECT_EQ(out, "0fA0");
}

TEST(Percent, EncodesAndDecodes) {
  // The flag picks the form style: true writes a space as '+' and escapes a literal '+', while
  // false writes the space as %20.
  EXPECT_EQ(PercentEncode("a b/c~-._é", false), "a%20b%2Fc~-._%C3%A9");
  EXPECT_EQ(PercentEncode("a b+c", true), "a+b%2Bc");
  // A '%' that does not start two hex digits is kept as it is, so "%4" and "%G1x" pass through,
  // and in "%%41" only the second '%' decodes. Hex of either case is read, and %00 yields a real
  // NUL byte.
  const Cases decoded = {
      {"a%20b%2fc", "a b/c"}, {"a+b", "a b"},   {"%C3%A9", "é"}, {"100%", "100%"},
      {"%4", "%4"},           {"%G1x", "%G1x"}, {"%%41", "%A"},  {"%00", std::string(1, '\0')},
  };
  for (const auto& [in, out] : decoded) EXPECT_EQ(PercentDecode(in, true), out) << in;
  // With false, a '+' stays literal instead of becoming a space.
  EXPECT_EQ(PercentDecode("a+b", false), "a+b");
  const std::string all = [] {
    std::string bytes;
    for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
    return bytes;
  }();
  // Every one of the 256 byte values survives encoding followed by decoding.
  EXPECT_EQ(PercentDecode(PercentEncode(all, true), true), all);
}

TEST(Utf8, DecodesAndReplacesIllFormedSequences) {
  // The second argument is the offset at which decoding starts.
  const auto decode = [](std::string_view text) { return DecodeUtf8(text, 0); };
  EXPECT_EQ(decode("A").code_point, U'A');
  EXPECT_EQ(decode("\xC3\xA9").code_point, U'é');
  EXPECT_EQ(decode("\xF0\x9F\x98\x80").code_point, U'\U0001F600');
  EXPECT_EQ(decode("\xF0\x9F\x98\x80").length, 4u);
  // A truncated sequence is invalid, yet its length covers both bytes it took, so a caller can
  // step past them at once.
  EXPECT_FALSE(decode("\xE2\x82").valid);
  EXPECT_EQ(decode("\xE2\x82").length, 2u);
  // Each maximal ill-formed subpart becomes one U+FFFD.
  const Cases replaced = {
      {"ok é \xE6\x9D\xB1", "ok é \xE6\x9D\xB1"},
      {"a\xFF"
       "b",
       "a\xEF\xBF\xBD"
       "b"},
      {"\xE2\x82", "\xEF\xBF\xBD"},
      {"\xE2\x82"
       "x",
       "\xEF\xBF\xBDx"},
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                                  // overlong
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},                  // surrogate
      {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // > U+10FFFF
      {"\xF0\x9F\x98", "\xEF\xBF\xBD"},
  };
  for (const auto& [in, out] : replaced) EXPECT_EQ(ReplaceInvalidUtf8(in), out) << in;
  // The first and last character of each of the one-, two-, three- and four-byte forms encodes and
  // decodes back to itself with the same length.
  for (const char32_t c :
       {U'\0', U'\x7F', U'\x80', U'\u07FF', U'\u0800', U'\uFFFF', U'\U00010000', U'\U0010FFFF'}) {
    char bytes[4];
    const std::size_t length = EncodeUtf8(c, bytes);
    const Utf8Char back = DecodeUtf8(std::string_view(bytes, length), 0);
    EXPECT_TRUE(back.valid);
    EXPECT_EQ(back.code_point, c);
    EXPECT_EQ(back.length, length);
  }
}

TEST(TerminalText, ControlsEscapedAsThePrinterEscapesThem) {
  const Cases cases = {
      {"plain text, \"quoted\" \\ é", "plain text, \"quoted\" \\ é"},
      {"\b\f\n\r\t", "\\b\\f\\n\\r\\t"},
      {std::string("nul\0", 4), "nul\\u0000"},
      {"\x1b[31mred", "\\u001b[31mred"},
      {"del\x7f", "del\\u007f"},
      {"c1 \xC2\x9B[2J \xC2\x85", "c1 \\u009b[2J \\u0085"},
      {"nbsp \xC2\xA0 \xC2\xBF", "nbsp \xC2\xA0 \xC2\xBF"},
      {"bad \xFF\xC0", "bad \xEF\xBF\xBD\xEF\xBF\xBD"},
      // Bidirectional controls and separators would reorder or break the line shown.
      {"\xE2\x80\xA8 \xE2\x80\xA9", "\\u2028 \\u2029"},
      {"abc\xE2\x80\xAE"
       "cba \xE2\x80\xAA \xE2\x81\xA6 \xE2\x81\xA9",
       "abc\\u202ecba \\u202a \\u2066 \\u2069"},
      {"\xE2\x80\xA9\xE2\x80\xAF \xE2\x81\xAA", "\\u2029\xE2\x80\xAF \xE2\x81\xAA"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(TerminalSafe(in), out) << in;
  // JsonEscape also escapes the quote and the backslash that TerminalSafe leaves alone.
  EXPECT_EQ(JsonEscape("say \"hi\" \\ \x01\n\xFF"), "say \\\"hi\\\" \\\\ \\u0001\\n\xEF\xBF\xBD");
  EXPECT_EQ(TerminalChar(U'\x9F').view(), "\\u009f");
  EXPECT_EQ(JsonStringChar(U'"').view(), "\\\"");
  EXPECT_EQ(JsonStringChar(U'é').view(), "é");
}

// Escapes count as the characters they are written with, any other character
// (é, U+FFFD for a bad byte) as one; the mark gives the size before the cut.
TEST(BoundedText, CutsOutsideTextAfterTwoHundredCharactersItShows) {
  // Text exactly at the limit comes back whole; one more character brings the cut and the mark.
  const std::string two_hundred(200, 'a');
  EXPECT_EQ(BoundedText(two_hundred), two_hundred);
  EXPECT_EQ(BoundedText(two_hundred + "b"), two_hundred + "…[cut, 201 bytes in all]");
  EXPECT_EQ(BoundedText(std::string(102400, 'x')),
            std::string(200, 'x') + "…[cut, 102400 bytes in all]");

  // With a limit of 5, "\t" counts as its two written characters, so "\tabc" fills the limit, and
  // each bad byte counts as one U+FFFD. In "abcd\x1b" the escape would add six characters to four,
  // so it is dropped whole.
  const Cases cases = {
      {"\tabcdef", "\\tabc"}, {"ab\ndef", "ab\\nd"},
      {"éééééé", "ééééé"},    {"ab\xFF\xFF\xFFxyz", "ab\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"abcd\x1b", "abcd"},  // an escape is never cut in two
  };
  for (const auto& [in, shown] : cases) {
    // The mark gives the input's size in bytes, not the number of characters shown.
    const std::string mark = "…[cut, " + std::to_string(in.size()) + " bytes in all]";
    EXPECT_EQ(BoundedText(in, 5), shown + mark) << in;
    // With a limit no case reaches, the result equals TerminalSafe, so bounding changes nothing
    // but the length.
    EXPECT_EQ(BoundedText(in, 1000), TerminalSafe(in)) << in;
  }
}

}  // namespace
}  // namespace sn
