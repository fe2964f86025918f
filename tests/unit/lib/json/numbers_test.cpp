#include "lib/json/numbers.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "lib/json/decimal.h"
#include "lib/json/text_sink.h"

namespace sn {
namespace {

// The token as it sits in a document: followed by a delimiter and readable bytes.
std::string Padded(const std::string& token) { return token + std::string(16, ','); }

std::string Written(const std::string& token) {
  const std::string padded = Padded(token);
  std::ostringstream out;
  TextSink sink(out);
  WriteJsonNumber(sink, std::string_view(padded.data(), token.size()));
  EXPECT_TRUE(sink.Finish());
  return out.str();
}

// Decimals whose form the printer settles from their digits, and the ones next to them that
// it must leave to the conversion: each written as the double it denotes requires.
const std::vector<std::pair<std::string, std::string>> kHardCases = {
    // 17 and 16 digits that are the shortest form of their double.
    {"0.22803819740383535", "0.22803819740383535"},
    {"-646734.1953129602", "-646734.1953129602"},
    {"123456789.12345678", "123456789.12345678"},
    {"0.30000000000000004", "0.30000000000000004"},
    {"1.0000000000000002", "1.0000000000000002"},
    // 17 digits of a double that has a shorter form, or a nearer one of 17 digits.
    {"0.10000000000000001", "0.100000"},
    {"0.29999999999999999", "0.300000"},
    {"0.99999999999999994", "0.9999999999999999"},
    {"0.99999999999999989", "0.9999999999999999"},
    {"999999999.99999994", "999999999.9999999"},
    {"0.1000000000000000055511151231257827", "0.100000"},
    {"0.000123456789012345678", "0.00012345678901234567"},
    // Halfway between two doubles, and around 2^52 and 2^53.
    {"4503599627370495.5", "4503599627370495.500000"},
    {"9007199254740993.0", "9007199254740992"},
    {"9007199254740992.0", "9007199254740992"},
    // Powers of two, whose interval is narrower below.
    {"1.1102230246251565e-16", "1.1102230246251565e-16"},
    {"0.000030517578125", "3.0517578125e-05"},
    {"7.450580596923828e-9", "7.450580596923828e-09"},
    {"1.4901161193847656e-8", "1.4901161193847656e-08"},
    // Exponents: fixed when not longer, "%f" when six decimals keep the value.
    {"1.2345e-4", "0.00012345"},
    {"0.00012345", "0.00012345"},
    {"1.25e-5", "1.25e-05"},
    {"1.5e-5", "0.000015"},
    {"1e-7", "1e-07"},
    {"-2.5e-12", "-2.5e-12"},
    {"9.2007620012224e-19", "9.2007620012224e-19"},
    {"12.5e-1", "1.250000"},
    {"0.1e1", "1"},
    {"3.0E+8", "300000000"},
    {"1E2", "100"},
    {"6.02e23", "601999999999999995805696.000000"},
    {"1e23", "99999999999999991611392.000000"},
    // Subnormals and the edge of the normal range.
    {"2.2250738585072014e-308", "2.2250738585072014e-308"},
    {"2.2250738585072011e-308", "2.225073858507201e-308"},
    {"4e-324", "5e-324"},
    {"5e-324", "5e-324"},
    {"1e-400", "1e-400"},
    // Zeros.
    {"-0.0", "0"},
    {"-0e5", "0"},
    {"-0", "-0"},
};

TEST(JsonNumbers, HardDecimalsAreWrittenAsTheirDoubleRequires) {
  for (const auto& [token, expected] : kHardCases) EXPECT_EQ(Written(token), expected) << token;
}

TEST(JsonNumbers, APaddingIsGivenOnlyForWhatIsWrittenAsItStands) {
  std::vector<std::string> tokens = {"0.5",   "-999999999.999999", "1.10",       "0.000000",
                                     "12.0",  "1234567890.5",      "0.12345678", "0.123456780",
                                     "1.5e-3"};
  for (const auto& [token, expected] : kHardCases) tokens.push_back(token);
  for (const std::string& token : tokens) {
    const std::string padded = Padded(token);
    const int zeros = FixedFormPadding(std::string_view(padded.data(), token.size()));
    if (zeros >= 0) {
      EXPECT_EQ(Written(token), token + std::string(static_cast<std::size_t>(zeros), '0')) << token;
    }
  }
  // The decimals most writers send take the cheap way.
  for (const std::string token : {"0.5", "-646734.1953129602", "0.22803819740383535"}) {
    const std::string padded = Padded(token);
    EXPECT_GE(FixedFormPadding(std::string_view(padded.data(), token.size())), 0) << token;
  }
}

TEST(JsonNumbers, DecimalsAreReadAsDigitsAndAPowerOfTen) {
  struct Case {
    std::string token;
    std::uint64_t digits;
    int count, exponent;
    bool negative;
  };
  const std::vector<Case> cases = {
      {"0.00012345", 12345, 5, -8, false},
      {"-123.4500", 12345, 5, -2, true},
      {"1500", 15, 2, 2, false},
      {"2.5E+3", 25, 2, 2, false},
      {"0.0e-7", 0, 0, 0, false},
      {"9999999999999999999", 9999999999999999999u, 19, 0, false},
      {"12345678901234567.89", 1234567890123456789u, 19, -2, false},
  };
  for (const Case& c : cases) {
    const std::string padded = Padded(c.token);
    Decimal decimal;
    ASSERT_TRUE(ReadDecimal(std::string_view(padded.data(), c.token.size()), decimal)) << c.token;
    EXPECT_EQ(decimal.digits, c.digits) << c.token;
    EXPECT_EQ(decimal.count, c.count) << c.token;
    EXPECT_EQ(decimal.exponent, c.exponent) << c.token;
    EXPECT_EQ(decimal.negative, c.negative) << c.token;
  }
  Decimal decimal;
  for (const std::string token : {"12345678901234567890", "1e10000"}) {
    const std::string padded = Padded(token);
    EXPECT_FALSE(ReadDecimal(std::string_view(padded.data(), token.size()), decimal)) << token;
  }
}

TEST(JsonNumbers, TokensAreJudgedByJsonsGrammarAtEveryLength) {
  const std::string digits20 = "12345678901234567890";
  const std::vector<std::pair<std::string, JsonNumber>> cases = {
      {"0", JsonNumber::kInteger},
      {"-0", JsonNumber::kInteger},
      {"1234567890123456789012345678901234567890", JsonNumber::kInteger},
      {"-" + digits20 + "." + digits20 + "e+" + digits20, JsonNumber::kOther},
      {"0.5", JsonNumber::kOther},
      {"1E5", JsonNumber::kOther},
      {"1e-0", JsonNumber::kOther},
      {"-0.0e+00", JsonNumber::kOther},
      {"0." + digits20 + "1234567890", JsonNumber::kOther},  // 33 bytes
      {"01", JsonNumber::kInvalid},
      {"-", JsonNumber::kInvalid},
      {"-a", JsonNumber::kInvalid},
      {"1.", JsonNumber::kInvalid},
      {".5", JsonNumber::kInvalid},
      {"1.e5", JsonNumber::kInvalid},
      {"1e", JsonNumber::kInvalid},
      {"1e+", JsonNumber::kInvalid},
      {"1.5x", JsonNumber::kInvalid},
      {"1.5e5.", JsonNumber::kInvalid},
      {"+1", JsonNumber::kInvalid},
      {"1f5", JsonNumber::kInvalid},
      {"0." + digits20 + "123456789x", JsonNumber::kInvalid},   // 32 bytes
      {"0." + digits20 + "1234567890x", JsonNumber::kInvalid},  // 33 bytes
      {"00." + digits20 + digits20, JsonNumber::kInvalid},
  };
  for (const auto& [token, expected] : cases) {
    const std::string padded = Padded(token);
    EXPECT_EQ(ReadJsonNumber(std::string_view(padded.data(), token.size())), expected) << token;
  }
}

// The double a decimal denotes, worked out in integer arithmetic where that suffices, is the
// one the library's conversion gives: for decimals of every length and power of ten, and for
// values halfway between two doubles, where the rounding goes to the even one.
TEST(JsonNumbers, TheNearestDoubleIsTheOneAConversionGives) {
  std::vector<std::string> tokens = {"9007199254740993",
                                     "9007199254740995",
                                     "18014398509481986",
                                     "18014398509481990",
                                     "123456789012.34567",
                                     "1.7976931348623157e27",
                                     "6.02e23",
                                     "9999999999999999999",
                                     "1.0000000000000001e-27",
                                     "4503599627370496.5",
                                     "4503599627370497.5",
                                     "0.1",
                                     "-73786976294838210e-5",
                                     "2.2250738585072014e-8"};
  std::mt19937_64 random(35);
  for (int i = 0; i < 200000; ++i) {
    std::string token = random() % 2 ? "-" : "";
    const auto count = static_cast<std::size_t>(1 + random() % 19);
    std::string digits(count, '0');
    for (char& digit : digits) digit = static_cast<char>('0' + random() % 10);
    digits[0] = static_cast<char>('1' + random() % 9);
    const std::size_t point = random() % (count + 1);
    token += (point == 0 ? "0" : digits.substr(0, point));
    if (point < count) token += "." + digits.substr(point);
    if (random() % 2) token += "e" + std::to_string(static_cast<int>(random() % 60) - 30);
    tokens.push_back(token);
  }
  int settled = 0;
  for (const std::string& token : tokens) {
    const std::string padded = Padded(token);
    Decimal decimal;
    double value = 0;
    if (!ReadDecimal(std::string_view(padded.data(), token.size()), decimal) ||
        !NearestDouble(decimal, value)) {
      continue;
    }
    ++settled;
    double expected = 0;
    std::from_chars(token.data(), token.data() + token.size(), expected);
    ASSERT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << token;
  }
  EXPECT_GT(settled, 150000);
}

}  // namespace
}  // namespace sn
