#include "lib/json/printer.h"
#include "support/failing_buffer.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace sn {
namespace {

// How a print ended: which of its two steps failed, if one did.
enum class Ended { kPrinted, kUndecodable, kWriteFailed };

struct Printed {
  Ended ended = Ended::kPrinted;
  std::string message;    // the decoder's, or the failed write's
  int error_number = 0;   // of the failed write
  std::string text = {};  // what was written, to a string stream
  bool ok() const { return ended == Ended::kPrinted; }
};

// Reads json and writes it to out, as the client prints an answer.
Printed PrintTo(std::ostream& out, std::string json, bool color = false,
                JsonTopLevel accept = JsonTopLevel::kAnyValue) {
  const Result<JsonDocument> document = ReadJson(json, accept);
  if (!document) return {Ended::kUndecodable, document.error().message};
  const Status written = WriteJson(*document, out, color);
  if (!written) return {Ended::kWriteFailed, written.error().message, written.error().error_number};
  return {};
}

Printed Print(std::string json, bool color = false, JsonTopLevel accept = JsonTopLevel::kAnyValue) {
  std::ostringstream out;
  Printed printed = PrintTo(out, std::move(json), color, accept);
  printed.text = out.str();
  return printed;
}

// The printed text of a document that must print.
std::string Plain(std::string json) {
  const Printed printed = Print(std::move(json));
  EXPECT_TRUE(printed.ok()) << printed.message;
  return printed.text;
}

// How a container of one piece prints: the text before and after the piece, plain and
// coloured, and what comes between two pieces.
struct Container {
  char open, close;  // its brackets in the document
  std::string plain_open, plain_close, colour_open, colour_close, between;
};

// Prints each piece alone in the container, then all of them in every rotation, plain and
// coloured: each piece must print as it did alone, whatever its neighbours.
void ExpectEachPrintsAsAlone(const std::vector<std::string>& pieces, const Container& container) {
  for (const bool color : {false, true}) {
    const std::string& open = color ? container.colour_open : container.plain_open;
    const std::string& close = color ? container.colour_close : container.plain_close;
    std::vector<std::string> alone;
    for (const std::string& piece : pieces) {
      const Printed printed = Print(container.open + piece + container.close, color);
      ASSERT_TRUE(printed.ok() && printed.text.starts_with(open) && printed.text.ends_with(close))
          << printed.message << printed.text;
      alone.push_back(
          printed.text.substr(open.size(), printed.text.size() - open.size() - close.size()));
    }
    for (std::size_t first = 0; first < pieces.size(); ++first) {
      std::string json(1, container.open), text = open;
      for (std::size_t k = 0; k < pieces.size(); ++k) {
        const std::size_t at = (first + k) % pieces.size();
        json += (k == 0 ? "" : ",") + pieces[at];
        text += (k == 0 ? "" : container.between) + alone[at];
      }
      const Printed printed = Print(json + container.close, color);
      EXPECT_TRUE(printed.ok()) << printed.message;
      EXPECT_EQ(printed.text, text + close) << json << (color ? " in colour" : "");
    }
  }
}

TEST(JsonPrinter, IndentsNestedObjectsAndListsByTwoBlanksPerLevel) {
  EXPECT_EQ(Plain(R"({"a":1,"b":[true,{"c":null,"d":[false,"x"]}],"e":{"f":"g"}})"),
            "{\n"
            "  \"a\": 1,\n"
            "  \"b\": [\n"
            "    true,\n"
            "    {\n"
            "      \"c\": null,\n"
            "      \"d\": [\n"
            "        false,\n"
            "        \"x\"\n"
            "      ]\n"
            "    }\n"
            "  ],\n"
            "  \"e\": {\n"
            "    \"f\": \"g\"\n"
            "  }\n"
            "}\n");
  EXPECT_EQ(Plain("[[1,2],[]]"), "[\n  [\n    1,\n    2\n  ],\n  [\n      ]\n]\n");
}

// A list's short scalars are written in a loop of their own, which leaves the other
// elements to the walk: in any order, each element prints as it does alone.
TEST(JsonPrinter, ListElementsPrintAsAloneWhateverTheirNeighbours) {
  const std::vector<std::string> elements = {
      "1",
      "-0.5",
      "2.25e3",
      "true",
      "null",
      R"("short")",
      R"("a string longer than thirty-two bytes, to be sure")",
      R"("esc\u00e9")",
      "123456789012345678901234567890123456789",
      R"({"x":1})",
      "[]",
      R"([1,"b",[2]])",
      "{}",
      "0.1234567",
  };
  std::vector<std::string> alone;
  for (const std::string& element : elements) {
    const std::string text = Plain("[" + element + "]");
    ASSERT_TRUE(text.starts_with("[\n  ") && text.ends_with("\n]\n")) << text;
    alone.push_back(text.substr(4, text.size() - 7));
  }
  for (std::size_t first = 0; first < elements.size(); ++first) {
    std::string json = "[", text = "[\n  ";
    for (std::size_t k = 0; k < elements.size(); ++k) {
      const std::size_t at = (first + k) % elements.size();
      json += (k == 0 ? "" : " , ") + elements[at];
      text += (k == 0 ? "" : ",\n  ") + alone[at];
    }
    EXPECT_EQ(Plain(json + "]"), text + "\n]\n") << json;
  }
}

// Lists of short scalars in a list (the points of a series) are written in a loop of their
// own, with what comes between two of them made once: in any order, plain and coloured,
// each list prints as it does alone, whichever of its elements the walk is left to write.
TEST(JsonPrinter, ListsInAListPrintAsAloneWhateverTheirNeighbours) {
  const std::vector<std::string> lists = {
      "[1735693200,158240]",
      "[1735693200,158240.46991]",
      R"([true,null,"x"])",
      "[]",
      "[[1]]",
      R"([{"x":1}])",
      R"([1,{"x":1}])",
      R"(["esc\u00e9",2])",
      R"([2,"esc\u00e9"])",
      R"(["a string longer than thirty-two bytes, to be sure",3])",
      "[0.1234567,1]",
      "[123456789012345678901234567890123456789]",
      "[\"a\xe2\x80\xae"
      "b\",1]",  // reorders a terminal's text: escaped in colour only
  };
  ExpectEachPrintsAsAlone(
      lists, {'[', ']', "[\n  ", "\n]\n", "\x1b[37m[\n  \x1b[0m", "\n\x1b[37m]\x1b[0m\n", ",\n  "});
  // Deep enough that what comes between two lists is longer than the block copied at once.
  std::string json = "[[1,2],[3,4]]", text;
  const int depth = 12;
  for (int level = 0; level < depth; ++level) json = R"({"a":)" + json + "}";
  const auto blanks = [](int level) {
    return std::string(2 * static_cast<std::size_t>(level), ' ');
  };
  for (int level = 0; level < depth; ++level) text += "{\n" + blanks(level + 1) + "\"a\": ";
  const int l = depth;
  text += "[\n" + blanks(l + 1) + "[\n" + blanks(l + 2) + "1,\n" + blanks(l + 2) + "2\n" +
          blanks(l + 1) + "],\n" + blanks(l + 1) + "[\n" + blanks(l + 2) + "3,\n" + blanks(l + 2) +
          "4\n" + blanks(l + 1) + "]\n" + blanks(l) + "]";
  for (int level = depth - 1; level >= 0; --level) text += "\n" + blanks(level) + "}";
  EXPECT_EQ(Plain(json), text + "\n");
}

TEST(JsonPrinter, EmptyObjectsAndListsKeepTheirOwnShape) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"{}", "{\n\n}\n"},
      {"[]", "[\n  ]\n"},
      {R"({"a":{}})", "{\n  \"a\": {\n\n  }\n}\n"},
      {R"({"a":[]})", "{\n  \"a\": [\n      ]\n}\n"},
      {R"([[[]]])", "[\n  [\n    [\n          ]\n  ]\n]\n"},
      {" { } ", "{\n\n}\n"},
  };
  for (const auto& [json, text] : cases) EXPECT_EQ(Plain(json), text) << json;
}

TEST(JsonPrinter, NumbersKeepTheirValueExactly) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"3", "3"},
      {"3.0", "3"},
      {"3e0", "3"},
      {"1.5E3", "1500"},
      {"-3e0", "-3"},
      {"2.5", "2.500000"},
      {"-0.25", "-0.250000"},
      {"0.1", "0.100000"},
      {"123456789.123", "123456789.123000"},
      {"12345678901.5", "12345678901.500000"},
      {"0.00001", "0.000010"},
      // "%f" would lose these, so they take the shortest exact form.
      {"0.0000001", "1e-07"},
      {"0.123456789", "0.123456789"},
      {"5e-324", "5e-324"},
      {"1e300",
       "1000000000000000052504760255204420248704468581108159154915854115511802457988908195786371375"
       "080447864043704"
       "4438328838781769425232353604305756447921847867069828483872009265758037378302337947880900593"
       "68953234970799"
       "945081119038967640880074652742780142494579258788820056842838115669472196386865459400540160."
       "000000"},
      {"9223372036854775808.0", "9223372036854775808.000000"},
      // Integers keep every digit, whatever their size.
      {"7234567890123456789", "7234567890123456789"},
      {"9007199254740993", "9007199254740993"},
      {"-9223372036854775808", "-9223372036854775808"},
      {"123456789012345678901234567890", "123456789012345678901234567890"},
      {"-0", "-0"},
      {"-0.0", "0"},
      // Beyond the range of a double: as written.
      {"1e400", "1e400"},
      {"-2.5e-400", "-2.5e-400"},
  };
  for (const auto& [json, text] : cases) {
    EXPECT_EQ(Plain(json), text + "\n") << json;
    EXPECT_EQ(Plain(R"({"n":[)" + json + "]}"), "{\n  \"n\": [\n    " + text + "\n  ]\n}\n")
        << json;
  }
}

TEST(JsonPrinter, TextsAreWrittenJsonEscaped) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"("say \"hi\"")", R"("say \"hi\"")"},
      {R"("back\\slash")", R"("back\\slash")"},
      {R"("\/")", R"("/")"},
      {R"("\n\t\r\b\f")", R"("\n\t\r\b\f")"},
      {R"("\u0000")", R"("\u0000")"},
      {R"("\u001b[31mred")", R"("\u001b[31mred")"},
      {R"("bell\u0007")", R"("bell\u0007")"},
      {"\"raw\x7f del\"", R"("raw\u007f del")"},
      {R"("\u007f")", R"("\u007f")"},
      {"\"c1 \xc2\x9b[2J\"", R"("c1 \u009b[2J")"},
      {R"("\u0085")", R"("\u0085")"},
      // What is not a control character stays as it is.
      {"\"\xc2\xa0nbsp \xc2\xbf\"", "\"\xc2\xa0nbsp \xc2\xbf\""},
      {R"("caf\u00e9 Stra\u00dfe")",
       "\"caf\xc3\xa9 Stra\xc3\x9f"
       "e\""},
      {"\"caf\xc3\xa9 \xe6\x9d\xb1\xe4\xba\xac \xf0\x9f\x98\x80\"",
       "\"caf\xc3\xa9 \xe6\x9d\xb1\xe4\xba\xac \xf0\x9f\x98\x80\""},
      {R"("\ud83d\ude00")", "\"\xf0\x9f\x98\x80\""},
      {R"("\u2028")", "\"\xe2\x80\xa8\""},
      // A lone surrogate stands for no character; invalid UTF-8 neither.
      {R"("\ud800x")", "\"\xef\xbf\xbdx\""},
      {"\"a\xff"
       "b\"",
       "\"a\xef\xbf\xbd"
       "b\""},
      {"\"cut \xe2\x82\"", "\"cut \xef\xbf\xbd\""},
      {"\"overlong \xc0\xaf\"", "\"overlong \xef\xbf\xbd\xef\xbf\xbd\""},
      {"\"surrogate \xed\xa0\x80!\"", "\"surrogate \xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd!\""},
      // Long runs are scanned in blocks: special characters anywhere in them.
      {R"("0123456789abcdef\u0001ghijklmnopqrstuv\"wxyz")",
       R"("0123456789abcdef\u0001ghijklmnopqrstuv\"wxyz")"},
  };
  for (const auto& [json, text] : cases) {
    EXPECT_EQ(Plain(json), text + "\n") << json;
    EXPECT_EQ(Plain("{" + json + ":0}"), "{\n  " + text + ": 0\n}\n") << json;
  }
}

// Strings that need decoding are read and written a word at a time: each character
// that needs a look prints the same at every offset from a word's start, and in
// strings longer than the room the writer asks for at a time.
TEST(JsonPrinter, EscapedTextsPrintTheSameAtEveryOffset) {
  const std::vector<std::pair<std::string, std::string>> pieces = {
      {"\xc2\xa0", "\xc2\xa0"},
      {"\xc2\x85", R"(\u0085)"},
      {"\x7f", R"(\u007f)"},
      {"\xe2\x82\xac", "\xe2\x82\xac"},
      {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
      {R"(\u00e9)", "\xc3\xa9"},
      {R"(\u6771)", "\xe6\x9d\xb1"},
      {R"(\ud83d\ude00)", "\xf0\x9f\x98\x80"},
      {R"(\udE00\uD83D)", "\xef\xbf\xbd\xef\xbf\xbd"},
      {R"(\u001B)", R"(\u001b)"},
      {R"(\u0022\u005c\u002F)", R"(\"\\/)"},
      {R"(\"\\\/\t)", R"(\"\\/\t)"},
  };
  for (const auto& [json, text] : pieces) {
    for (std::size_t offset = 0; offset <= 17; ++offset) {
      const std::string before(offset, 'x');
      EXPECT_EQ(Plain(R"(["\n)" + before + json + "y\"]"),
                "[\n  \"\\n" + before + text + "y\"\n]\n")
          << json << " after " << offset;
    }
  }
  std::string long_json, long_text;
  for (int i = 0; i < 3000; ++i) {
    long_json += R"(ab\u00e9\ud83c\udfb8\n)" + std::string(i % 9, 'z');
    long_text += "ab\xc3\xa9\xf0\x9f\x8e\xb8\\n" + std::string(i % 9, 'z');
  }
  EXPECT_EQ(Plain("\"" + long_json + "\""), "\"" + long_text + "\"\n");
  const Printed coloured = Print("\"" + long_json + "\"", true);
  EXPECT_EQ(coloured.text, "\x1b[32m\"" + long_text + "\"\x1b[0m\n");
}

TEST(JsonPrinter, RepeatedNamePrintsOnceWhereFirstSeenWithItsLastValue) {
  EXPECT_EQ(Plain(R"({"a":1,"b":2,"a":3})"), "{\n  \"a\": 3,\n  \"b\": 2\n}\n");
  // Names are compared as decoded.
  EXPECT_EQ(Plain(R"({"a":1,"\u0061":{"x":true}})"), "{\n  \"a\": {\n    \"x\": true\n  }\n}\n");
  // Repeats inside the value that wins, and inside values that lose.
  EXPECT_EQ(Plain(R"([{"k":{"z":1,"z":2},"j":[],"k":[{"m":1,"n":0,"m":{"m":3,"m":4}}]},{"x":0}])"),
            "[\n  {\n    \"k\": [\n      {\n        \"m\": {\n          \"m\": 4\n        },\n"
            "        \"n\": 0\n      }\n    ],\n    \"j\": [\n          ]\n  },\n  {\n    \"x\": "
            "0\n  }\n]\n");
  // Objects with many members are checked another way.
  std::string many = "{";
  std::string expected = "{\n";
  for (int i = 0; i < 40; ++i) {
    many += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    expected += "  \"k" + std::to_string(i) + "\": " + std::to_string(i == 7 ? 99 : i) +
                (i < 39 ? ",\n" : "\n");
  }
  EXPECT_EQ(Plain(many + R"("k7":99})"), expected + "}\n");
  // Distinct names with the same top bits of their hashes (as the checker
  // hashes them) are told apart in full.
  EXPECT_EQ(Plain(R"({"k570":1,"k1155":2})"), "{\n  \"k570\": 1,\n  \"k1155\": 2\n}\n");
}

// Objects alike in a list are checked for repeated names by their likeness
// to the one before: a repeat where one stops being alike, or in one that
// starts alike, is still found.
TEST(JsonPrinter, RepeatedNameInObjectsAlikeIsFound) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"([{"a":1,"b":2},{"a":3,"b":4,"a":5}])",
       "[\n  {\n    \"a\": 1,\n    \"b\": 2\n  },\n  {\n    \"a\": 5,\n    \"b\": 4\n  }\n]\n"},
      {R"([{"a":1,"b":2,"c":3},{"a":4,"a":5}])",
       "[\n  {\n    \"a\": 1,\n    \"b\": 2,\n    \"c\": 3\n  },\n  {\n    \"a\": 5\n  }\n]\n"},
      // After an object with a repeat, and after one that differs.
      {R"([{"a":1,"a":2},{"a":3,"b":4,"b":5}])",
       "[\n  {\n    \"a\": 2\n  },\n  {\n    \"a\": 3,\n    \"b\": 5\n  }\n]\n"},
      {R"([{"a":1,"b":2},{"a":3,"c":4},{"a":5,"c":6,"a":7}])",
       "[\n  {\n    \"a\": 1,\n    \"b\": 2\n  },\n  {\n    \"a\": 3,\n    \"c\": 4\n  },\n"
       "  {\n    \"a\": 7,\n    \"c\": 6\n  }\n]\n"},
      // A name alike in its bytes only: an escape decodes to a name before it.
      {R"([{"a":1,"b":2},{"a":3,"\u0062":4,"b":5}])",
       "[\n  {\n    \"a\": 1,\n    \"b\": 2\n  },\n  {\n    \"a\": 3,\n    \"b\": 5\n  }\n]\n"},
      // Blanks before a colon, in a name alike and in one that is not.
      {"[{\"a\":1,\"b\":2},{\"a\" :3,\"b\"\t:4,\"a\":5}]",
       "[\n  {\n    \"a\": 1,\n    \"b\": 2\n  },\n  {\n    \"a\": 5,\n    \"b\": 4\n  }\n]\n"},
      {R"([{"ab":1,"a":2},{"a" :3,"a":4}])",
       "[\n  {\n    \"ab\": 1,\n    \"a\": 2\n  },\n  {\n    \"a\": 4\n  }\n]\n"},
      // Alike at one depth, nested at another.
      {R"([{"k":{"x":1,"y":2}},{"k":{"x":3,"y":4,"x":5}}])",
       "[\n  {\n    \"k\": {\n      \"x\": 1,\n      \"y\": 2\n    }\n  },\n  {\n    \"k\": {\n"
       "      \"x\": 5,\n      \"y\": 4\n    }\n  }\n]\n"},
  };
  for (const auto& [json, text] : cases) EXPECT_EQ(Plain(json), text) << json;
}

// Short members that print as they stand are written by a loop of their own,
// the others one at a time: any member prints as it does alone, wherever it
// stands among the others, with colour or without.
TEST(JsonPrinter, AMemberPrintsAsAloneWhereverItStands) {
  const std::vector<std::string> members = {
      R"("a":1)",
      R"("a name longer than thirty-two bytes":2)",
      R"("s":"a text longer than thirty-two bytes, surely")",
      R"("\u00e9":"\u00e9")",
      R"("d":2.5)",
      R"("x":1e3)",
      R"("n":null)",
      R"("o":{"p":-0.25,"q":"r"})",
      R"("l":[1])",
      " \"b\" :\ttrue\n",
  };
  ExpectEachPrintsAsAlone(
      members, {'{', '}', "{\n", "\n}\n", "\x1b[37m{\x1b[0m\n", "\x1b[37m\n}\x1b[0m\n", ",\n"});
}

TEST(JsonPrinter, ColourWrapsEachPieceInItsCode) {
  const Printed printed = Print(R"({"a":[null,true,false,-1.5,"s",{}],"b":[]})", true);
  ASSERT_TRUE(printed.ok()) << printed.message;
  EXPECT_EQ(printed.text,
            "\x1b[37m{\x1b[0m\n"
            "\x1b[37m  \"a\": \x1b[0m\x1b[37m[\n    \x1b[0m"
            "\x1b[31mnull\x1b[0m,\n    "
            "\x1b[35mtrue\x1b[0m,\n    "
            "\x1b[35mfalse\x1b[0m,\n    "
            "\x1b[33m-1.500000\x1b[0m,\n    "
            "\x1b[32m\"s\"\x1b[0m,\n    "
            "\x1b[37m{\x1b[0m\n\x1b[37m\n    }\x1b[0m"
            "\n\x1b[37m  ]\x1b[0m,\n"
            "\x1b[37m  \"b\": \x1b[0m\x1b[37m[\n    \x1b[0m\x1b[37m  ]\x1b[0m"
            "\x1b[37m\n}\x1b[0m\n");
}

TEST(JsonPrinter, OnATerminalCharactersThatReorderTextAreEscaped) {
  // Raw or escaped in the answer, in a name or a value, short or long: on a terminal the
  // bidirectional controls and the line and paragraph separators are written as \u escapes.
  // Neighbours that reorder nothing (U+2027, U+202F, U+2065, U+206A, the euro sign) stay.
  const std::string long_text(300, 'x');
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"\"a\xe2\x80\xae"
       "b\"",
       R"("a\u202eb")"},
      {R"("a\u202Eb")", R"("a\u202eb")"},
      {"\"\xe2\x80\xaa\xe2\x80\xab\xe2\x80\xac\xe2\x80\xad\"", R"("\u202a\u202b\u202c\u202d")"},
      {"\"\xe2\x81\xa6\xe2\x81\xa7\xe2\x81\xa8\xe2\x81\xa9\"", R"("\u2066\u2067\u2068\u2069")"},
      {R"("\u2028 \u2029")", R"("\u2028 \u2029")"},
      {"\"\xe2\x80\xa7\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa\xe2\x82\xac\"",
       "\"\xe2\x80\xa7\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa\xe2\x82\xac\""},
      {"\"" + long_text + "\xe2\x80\xae\"", "\"" + long_text + "\\u202e\""},
      {"\"\\n\xe2\x81\xa6\\u0041\"", R"("\n\u2066A")"},
  };
  const std::string green = "\x1b[32m", white = "\x1b[37m", reset = "\x1b[0m";
  for (const auto& [json, text] : cases) {
    const Printed value = Print("[" + json + "]", true);
    ASSERT_TRUE(value.ok()) << value.message;
    EXPECT_NE(value.text.find(green + text + reset), std::string::npos) << json << value.text;
    // A second name after the first, so that both ways of writing a name are taken.
    const std::string other = json.substr(0, json.size() - 1) + "x\"";
    const Printed name = Print("{" + json + ":1," + other + ":" + json + "}", true);
    ASSERT_TRUE(name.ok()) << name.message;
    EXPECT_NE(name.text.find("  " + text + ": " + reset), std::string::npos) << json << name.text;
    EXPECT_NE(name.text.find(green + text + reset), std::string::npos) << json << name.text;
  }
  // Off a terminal they stay as they are.
  EXPECT_EQ(Plain("[\"a\xe2\x80\xae"
                  "b\",\"\\u2069\"]"),
            "[\n  \"a\xe2\x80\xae"
            "b\",\n  \"\xe2\x81\xa9\"\n]\n");
}

TEST(JsonPrinter, WithoutColourNoEscapeCharacterIsWritten) {
  const std::string text = Plain(R"({"a\u001b":[null,true,1,"\u001b[0m",{"b":{}}]})");
  EXPECT_EQ(text.find('\x1b'), std::string::npos) << text;
}

TEST(JsonPrinter, BrokenDocumentsPrintNothing) {
  const std::vector<std::string> broken = {
      "",
      " \n",
      "{",
      R"({"a":1)",
      R"({"a":[1,2})",
      R"({"a":1,})",
      R"({"a" 1})",
      R"({1:2})",
      "[1,]",
      "[1 2]",
      R"({"a":1}})",
      R"({"a":1} {"b":2})",
      "1 2",
      R"({"a":01})",
      R"({"a":1.})",
      R"({"a":-})",
      R"({"a":.5})",
      R"({"a":tru})",
      R"({"a":nulls})",
      R"({"a":NaN})",
      R"({"a":"\x"})",
      R"({"a":"\u12G4"})",
      // Escapes cut short by the closing quote, after others or a long run, in names.
      R"({"a":"\u12"})",
      R"({"a":"\u"})",
      R"(["\ud83d\ude0"])",
      R"({"a":"ok\\\u00e9 and then a run longer than a word \q"})",
      R"({"\x":1})",
      R"({"a":1,"b\u00e":2})",
      R"({"a":"open})",
      "{\"a\":\"tab\tinside\"}",
      "{'a':1}",
      "<html><body>Bad gateway</body></html>",
      std::string(1025, '[') + std::string(1025, ']'),
  };
  for (const std::string& json : broken) {
    const Printed printed = Print(json);
    EXPECT_EQ(printed.ended, Ended::kUndecodable) << json;
    EXPECT_EQ(printed.text, "") << json;
    EXPECT_NE(printed.message, "") << json;
  }
  EXPECT_TRUE(Print(std::string(1024, '[') + std::string(1024, ']')).ok());
}

TEST(JsonPrinter, AnAnswerMustBeAnObjectOrNull) {
  EXPECT_EQ(Print("null", false, JsonTopLevel::kObjectOrNull).text, "null\n");
  EXPECT_EQ(Print(R"({"a":1})", false, JsonTopLevel::kObjectOrNull).text, "{\n  \"a\": 1\n}\n");
  for (const std::string json : {"[1]", "\"text\"", "12", "true", "[", ""}) {
    const Printed printed = Print(json, false, JsonTopLevel::kObjectOrNull);
    EXPECT_EQ(printed.ended, Ended::kUndecodable) << json;
    EXPECT_EQ(printed.text, "") << json;
  }
  EXPECT_EQ(Print("[1]", false, JsonTopLevel::kObjectOrNull).message,
            "The JSON element does not have the requested type.");
  EXPECT_EQ(Print(R"({"a":)", false, JsonTopLevel::kObjectOrNull).message,
            "JSON document ended early in the middle of an object or array.");
}

// The text is padded in place while a document reads it, and only then.
TEST(JsonPrinter, TheTextIsGivenBackAsItWasOnceTheDocumentGoes) {
  std::string answer = R"({"id":7234567890123456789})";
  {
    const Result<JsonDocument> document = ReadJson(answer, JsonTopLevel::kObjectOrNull);
    ASSERT_TRUE(document);
    std::ostringstream out;
    EXPECT_TRUE(WriteJson(*document, out, false));
    EXPECT_EQ(out.str(), "{\n  \"id\": 7234567890123456789\n}\n");
  }
  EXPECT_EQ(answer, R"({"id":7234567890123456789})");

  std::string list = "[1]";
  const Result<JsonDocument> refused = ReadJson(list, JsonTopLevel::kObjectOrNull);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message, "The JSON element does not have the requested type.");
  EXPECT_EQ(list, "[1]");
}

TEST(JsonPrinter, AByteOrderMarkIsReadAsAbsent) {
  EXPECT_EQ(Plain("\xEF\xBB\xBF{\"a\":1}"), "{\n  \"a\": 1\n}\n");
  EXPECT_EQ(Print("\xEF\xBB\xBFnull", false, JsonTopLevel::kObjectOrNull).text, "null\n");
  // With invalid UTF-8 further on, and only at the very start.
  EXPECT_EQ(Plain("\xEF\xBB\xBF[\"\xFF\"]"), "[\n  \"\xEF\xBF\xBD\"\n]\n");
  EXPECT_EQ(Print("\xEF\xBB\xBF").ended, Ended::kUndecodable);
  EXPECT_EQ(Print(" \xEF\xBB\xBF{}").ended, Ended::kUndecodable);
  EXPECT_EQ(Print("\xEF\xBB\xBF\xEF\xBB\xBF{}").ended, Ended::kUndecodable);
}

// Strings that need escaping among strings that do not, in names and values
// alike: each is judged on its own bytes, not its neighbours'.
TEST(JsonPrinter, EscapesOnlyTheStringsThatNeedIt) {
  EXPECT_EQ(
      Plain("{\"a\":\"x\\u0041\",\"b\":\"plain\",\"c\\u0041\":\"\x7f\",\"d\":\"\xc2\xa0\","
            "\"e\\\\\":\"\xc2\x85\",\"f\":[\"\xc2\xbf\",\"\\/\"],\"g\":\"last\"}"),
      "{\n  \"a\": \"xA\",\n  \"b\": \"plain\",\n  \"cA\": \"\\u007f\",\n  \"d\": \"\xc2\xa0\",\n"
      "  \"e\\\\\": \"\\u0085\",\n  \"f\": [\n    \"\xc2\xbf\",\n    \"/\"\n  ],\n  \"g\": "
      "\"last\"\n}\n");
  // Long texts are written in more than one block.
  for (const std::size_t size : {31, 33, 20000, 300000}) {
    const std::string text(size, 'x');
    EXPECT_EQ(Plain("{\"" + text + "\":\"" + text + "\"}"),
              "{\n  \"" + text + "\": \"" + text + "\"\n}\n");
    EXPECT_EQ(Plain("[\"" + text + "\\n\"]"), "[\n  \"" + text + "\\n\"\n]\n");
    const std::string digits(size, '7');
    EXPECT_EQ(Plain("[" + digits + "]"), "[\n  " + digits + "\n]\n");
  }
}

TEST(JsonPrinter, DeepIndentationIsWrittenWhole) {
  std::string json, expected;
  for (int depth = 0; depth < 1023; ++depth) json += "{\"k\":";
  json += "[1]" + std::string(1023, '}');
  const Printed printed = Print(json);
  ASSERT_TRUE(printed.ok()) << printed.message;
  // The list sits 1023 levels deep, its element one more.
  std::string innermost = "\n";
  innermost.append(2048, ' ').append("1\n").append(2046, ' ').append("]\n");
  EXPECT_NE(printed.text.find(innermost), std::string::npos);
}

TEST(JsonPrinter, DecimalsPrintAsPercentF) {
  // Generated decimals of up to nine whole digits and six decimals, checked
  // against the C library's "%f" of the value read.
  std::vector<std::string> numbers = {
      "0.000001", "-0.000001", "999999999.999999", "-999999999.1",
      "0.5",      "1.10",      "0.100000",         "123456789.000001"};
  unsigned seed = 12345;
  const auto next = [&seed] { return seed = seed * 1103515245 + 12345, (seed >> 8) % 1000000000; };
  for (int i = 0; i < 2000; ++i) {
    const std::string fraction =
        std::to_string(1000000 + next() % 1000000).substr(1, 1 + next() % 6);
    const std::string whole = std::to_string(next() >> (next() % 30));
    numbers.push_back((i % 3 == 0 ? "-" : "") + whole + "." + fraction);
  }
  for (const std::string& number : numbers) {
    char expected[64];
    std::snprintf(expected, sizeof expected, "%f", std::strtod(number.c_str(), nullptr));
    // A whole value prints as an integer, without "-" for zero.
    const std::string whole = std::to_string(std::stoll(number.substr(0, number.find('.'))));
    const bool zero = number.find_first_not_of('0', number.find('.') + 1) == std::string::npos;
    EXPECT_EQ(Plain(number), (zero ? whole : std::string(expected)) + "\n") << number;
  }
}

TEST(JsonPrinter, LongDecimalsPrintInTheirShortestForm) {
  // Decimals of up to nine whole digits and up to 17 decimals, zeros leading
  // and trailing among them, checked against the forms the library writes
  // for the value read: "%f" when it keeps the value, else the shortest.
  unsigned seed = 777;
  const auto next = [&seed] { return seed = seed * 1103515245 + 12345, (seed >> 8) % 1000000000; };
  for (int i = 0; i < 3000; ++i) {
    std::string fraction = std::string(next() % 5, '0') + std::to_string(next());
    fraction = fraction.substr(0, 1 + next() % 17) + std::string(next() % 3, '0');
    const std::string number =
        (i % 4 == 0 ? "-" : "") + std::to_string(next() >> (next() % 30)) + "." + fraction;
    const double value = std::strtod(number.c_str(), nullptr);
    if (value == std::trunc(value)) continue;
    char fixed[64];
    std::snprintf(fixed, sizeof fixed, "%f", value);
    std::string expected = fixed;
    if (std::strtod(fixed, nullptr) != value) {
      char shortest[64];
      expected.assign(shortest, std::to_chars(shortest, shortest + sizeof shortest, value).ptr);
    }
    EXPECT_EQ(Plain(number), expected + "\n") << number;
  }
}

TEST(JsonPrinter, FarDecimalsPrintAsPercentF) {
  // Values of 2^33 and more, up to the largest double, and halfway cases whose sixth decimal
  // rounds to even: "%f" when it keeps the value, else the shortest form.
  std::vector<double> values = {0x1p33 + 0.5,
                                0x1p33 + 0x1p-19,
                                0x1p52 + 0.5,
                                0x1p53,
                                6.02e23,
                                -6.02e23,
                                1.7976931348623157e308,
                                1e22,
                                8589934592.0000005,
                                17179869184.00000025,
                                -34359738368.0000019073486328125};
  unsigned seed = 4242;
  const auto next = [&seed] { return seed = seed * 1103515245 + 12345, (seed >> 8) % 1000000000; };
  for (int i = 0; i < 3000; ++i) {
    const double mantissa = static_cast<double>(next()) * 9007 + next() % 9007 + 1;
    values.push_back(std::ldexp(i % 2 == 0 ? mantissa : -mantissa, 3 + next() % 970));
  }
  for (const double value : values) {
    if (std::fabs(value) < 0x1p33 || (value == std::trunc(value) && std::fabs(value) < 0x1p63)) {
      continue;
    }
    char number[64];
    std::snprintf(number, sizeof number, "%.17g", value);
    std::string expected(400, '\0');
    expected.resize(
        static_cast<std::size_t>(std::snprintf(expected.data(), expected.size(), "%f", value)));
    if (std::strtod(expected.c_str(), nullptr) != value) {
      char shortest[64];
      expected.assign(shortest, std::to_chars(shortest, shortest + sizeof shortest, value).ptr);
    }
    EXPECT_EQ(Plain(number), expected + "\n") << number;
  }
}

TEST(JsonPrinter, RepeatedNamesNestedDeepPrintEachLevelOnce) {
  std::string json;
  for (int level = 0; level < 1000; ++level) {
    json += R"({"n":0,"n":)" + std::to_string(level) + R"(,"c":)";
  }
  json += "null" + std::string(1000, '}');
  const Printed printed = Print(json);
  ASSERT_TRUE(printed.ok()) << printed.message;
  EXPECT_TRUE(
      printed.text.starts_with("{\n  \"n\": 0,\n  \"c\": {\n    \"n\": 1,\n    \"c\": {\n"));
  const std::string innermost = "\"n\": 999,\n" + std::string(2000, ' ') + "\"c\": null\n";
  EXPECT_NE(printed.text.find(innermost), std::string::npos);
}

TEST(JsonPrinter, WriteErrorsComeBackWithTheirErrno) {
  std::string big = "[";
  for (int i = 0; i < 200000; ++i) big += "\"a long enough text\",";
  big += "0]";
  for (const int error : {EPIPE, ENOSPC, 0}) {
    sntest::FailingBuffer buffer(1000, error);
    std::ostream out(&buffer);
    const Printed printed = PrintTo(out, big);
    EXPECT_EQ(printed.ended, Ended::kWriteFailed) << error;
    EXPECT_EQ(printed.error_number, error);
    EXPECT_EQ(printed.message, error != 0 ? std::strerror(error) : "the output refused a write");
    EXPECT_EQ(buffer.tries_after_failure(), 0) << "printing goes on after a failed write";
  }
}

TEST(JsonPrinter, WriteErrorsOfRealFiles) {
  std::string json = R"({"a":1})";
  {
    std::ofstream full("/dev/full");
    ASSERT_TRUE(full.is_open());
    const Printed printed = PrintTo(full, json);
    EXPECT_EQ(printed.ended, Ended::kWriteFailed);
    EXPECT_EQ(printed.error_number, ENOSPC);
  }
  // A pipe whose reader is gone, with SIGPIPE ignored as a program that
  // wants to see EPIPE ignores it.
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  close(ends[0]);
  struct sigaction ignore = {}, old = {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &old);
  Printed printed;
  {
    std::ofstream pipe_end("/dev/fd/" + std::to_string(ends[1]));
    printed = PrintTo(pipe_end, json);
  }
  sigaction(SIGPIPE, &old, nullptr);
  close(ends[1]);
  EXPECT_EQ(printed.ended, Ended::kWriteFailed);
  EXPECT_EQ(printed.error_number, EPIPE) << printed.message;
}

TEST(JsonPrinter, UndecodableDocumentsWriteNothingEvenToABrokenStream) {
  sntest::FailingBuffer buffer(0, EPIPE);
  std::ostream out(&buffer);
  std::string json = "{]";
  const Printed printed = PrintTo(out, json);
  EXPECT_EQ(printed.ended, Ended::kUndecodable);
  EXPECT_EQ(printed.error_number, 0);
  EXPECT_EQ(printed.message,
            "The JSON document has an improper structure: missing or superfluous commas, braces, "
            "missing keys, etc.");
}

}  // namespace
}  // namespace sn
