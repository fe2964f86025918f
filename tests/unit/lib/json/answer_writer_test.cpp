// Each format over a table of answers: what a script downstream gets.
#include "lib/json/answer_writer.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "lib/json/answer_list.h"
#include "lib/json/printer.h"

namespace sn {
namespace {

// One row of the format table: the name gives the test its name, the answer is the text as
// received, the fields follow the same syntax the option takes, and the expected text is compared
// byte for byte.
struct FormatCase {
  const char* name;
  std::string answer;
  OutputFormat format;
  std::string fields;  // as --fields takes them; empty for none
  std::string expected;
};

// googletest picks this overload to show a parameter in failure messages, so only the case name is
// printed and not answers holding tabs, newlines or invalid UTF-8.
void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.name; }

// The answer written as the client writes it: read as the format needs
// (unless reading says how), one page, then the end.
std::string Written(const std::string& answer, OutputFormat format, const std::string& fields,
                    std::optional<JsonReading> reading = std::nullopt) {
  // Only the format is set here; fields stay at their default unless a selection string is given.
  OutputOptions options{.format = format};
  // An empty string means no selection, and it must not reach ParseFieldSelection, which refuses
  // an empty string.
  if (!fields.empty()) {
    Result<FieldSelection> selection = ParseFieldSelection(fields);
    // A selection that fails to parse fails the test, yet the answer is still written without a
    // selection, so the output can still be compared.
    EXPECT_TRUE(selection) << selection.error().message;
    if (selection) options.fields = *selection;
  }
  // ReadJson is given a string it may change, so the const answer is copied first and the case's
  // text stays as it is for the second call.
  std::string json = answer;
  const Result<JsonDocument> document =
      ReadJson(json, JsonTopLevel::kObjectOrNull, nullptr, reading.value_or(ReadingFor(options)));
  EXPECT_TRUE(document) << document.error().message;
  // An unreadable answer yields an empty string, so the comparison fails instead of dereferencing
  // the failed result.
  if (!document) return "";
  std::ostringstream out;
  // One writer per answer: a single Page, then Finish; the stream is read only after Finish, since
  // a format may hold output back until then.
  AnswerWriter writer(options, out);
  EXPECT_TRUE(writer.Page(*document));
  EXPECT_TRUE(writer.Finish());
  return out.str();
}

// Each FormatCase becomes its own test through the instantiation below.
class AnswerFormats : public testing::TestWithParam<FormatCase> {};

TEST_P(AnswerFormats, WriteTheAnswerAsTheFormatSays) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(Written(c.answer, c.format, c.fields), c.expected);
  // Read for printing, as the pages of a listing are, the answer is written the same.
  EXPECT_EQ(Written(c.answer, c.format, c.fields, JsonReading::kForPrinting), c.expected);
}

using enum OutputFormat;

// Nested objects, arrays, nulls, escapes and text that is not ASCII.
const std::string kNested =
    R"({"obj": [{"id": 1, "name": "Caf\u00e9 \"Noir\", Paris", "stats": {"sp": 5, "yt": null},)"
    R"( "tags": ["a", "b"]}, {"id": 2, "name": "Ünï\tx\ny\\", "stats": {"sp": 7}, "extra": true}],)"
    R"( "count": 2})";
// Numbers must pass through as written: "46.040" keeps its zero and "1E+300" is not expanded, in
// NDJSON and CSV alike, unlike the pretty printer.
const std::string kNumbers =
    R"({"obj": [{"a": 46.040, "b": 1E+300, "c": 0.12345678901234567, "d": -0.0000001,)"
    R"( "e": 12345678901234567890}]})";
// Cells starting with =, -, @, + or a tab or CR get a leading apostrophe in CSV and TSV, column
// names included ("=name" becomes "'=name"), while the number -5 and "a=b" do not; CSV also quotes
// the CR cell, and TSV writes the tab and CR as \t and \r.
const std::string kFormulas =
    R"j({"obj": [{"t": "=SUM(A1:A9)", "u": "-1", "n": -5, "at": "@x", "p": "+1", "tab": "\tx",)j"
    R"j( "cr": "\rx", "ok": "a=b", "=name": 0}]})j";
// Columns are the union of names in order of first appearance, so this gives "a,b"; a missing name
// gives an empty cell, and the empty object gives the row ",".
const std::string kUneven = R"({"obj": [{"a": 1}, {"b": 2, "a": 3}, {}]})";
// Scalars in the list go to a "value" column, objects spread into their own columns and arrays
// become compact JSON in one quoted cell.
const std::string kScalars = R"({"data": [1, "x", null, true, [1, 2], {"k": "v"}]})";
// With no list in the answer, the object itself is the single row, and its empty object is written
// as the cell "{}".
const std::string kNoList = R"({"id": 7, "name": "x", "stats": {"a": 1}, "empty": {}})";

// Rules the rows pin down: a selected name that is missing still gets a CSV column but is dropped
// from NDJSON, and the selection order is the output order; a selected object ("stats") expands to
// its leaves; a repeated name in CSV keeps its first column with its last value, and a repeated
// nested object replaces the earlier one whole, so "s.a" vanishes.
INSTANTIATE_TEST_SUITE_P(
    Answers, AnswerFormats,
    testing::Values(
        FormatCase{"nested_raw", kNested, kRaw, "", kNested},
        FormatCase{
            "nested_compact", kNested, kCompact, "",
            R"({"obj":[{"id":1,"name":"Caf\u00e9 \"Noir\", Paris","stats":{"sp":5,"yt":null},)"
            R"("tags":["a","b"]},{"id":2,"name":"Ünï\tx\ny\\","stats":{"sp":7},"extra":true}],)"
            R"("count":2})"
            "\n"},
        FormatCase{"nested_ndjson", kNested, kNdjson, "",
                   R"({"id":1,"name":"Caf\u00e9 \"Noir\", Paris","stats":{"sp":5,"yt":null},)"
                   R"("tags":["a","b"]})"
                   "\n"
                   R"({"id":2,"name":"Ünï\tx\ny\\","stats":{"sp":7},"extra":true})"
                   "\n"},
        FormatCase{"nested_csv", kNested, kCsv, "",
                   "id,name,stats.sp,stats.yt,tags,extra\n"
                   "1,\"Café \"\"Noir\"\", Paris\",5,,\"[\"\"a\"\",\"\"b\"\"]\",\n"
                   "2,\"Ünï\tx\ny\\\",7,,,true\n"},
        FormatCase{"nested_tsv", kNested, kTsv, "",
                   "id\tname\tstats.sp\tstats.yt\ttags\textra\n"
                   "1\tCafé \"Noir\", Paris\t5\t\t[\"a\",\"b\"]\t\n"
                   "2\tÜnï\\tx\\ny\\\\\t7\t\t\ttrue\n"},
        FormatCase{"nested_ndjson_fields", kNested, kNdjson, "stats.sp,id,stats.zz",
                   "{\"stats\":{\"sp\":5},\"id\":1}\n{\"stats\":{\"sp\":7},\"id\":2}\n"},
        FormatCase{"nested_compact_fields", kNested, kCompact, "id, missing",
                   "{\"obj\":[{\"id\":1},{\"id\":2}],\"count\":2}\n"},
        FormatCase{"nested_csv_fields", kNested, kCsv, "missing,stats,id",
                   "missing,stats.sp,stats.yt,id\n,5,,1\n,7,,2\n"},
        FormatCase{"numbers_ndjson", kNumbers, kNdjson, "",
                   R"({"a":46.040,"b":1E+300,"c":0.12345678901234567,"d":-0.0000001,)"
                   R"("e":12345678901234567890})"
                   "\n"},
        FormatCase{
            "numbers_csv", kNumbers, kCsv, "",
            "a,b,c,d,e\n46.040,1E+300,0.12345678901234567,-0.0000001,12345678901234567890\n"},
        FormatCase{"formulas_csv", kFormulas, kCsv, "",
                   "t,u,n,at,p,tab,cr,ok,'=name\n"
                   "'=SUM(A1:A9),'-1,-5,'@x,'+1,'\tx,\"'\rx\",a=b,0\n"},
        FormatCase{"formulas_tsv", kFormulas, kTsv, "",
                   "t\tu\tn\tat\tp\ttab\tcr\tok\t'=name\n"
                   "'=SUM(A1:A9)\t'-1\t-5\t'@x\t'+1\t'\\tx\t'\\rx\ta=b\t0\n"},
        FormatCase{"uneven_csv", kUneven, kCsv, "", "a,b\n1,\n3,2\n,\n"},
        FormatCase{"uneven_ndjson", kUneven, kNdjson, "", "{\"a\":1}\n{\"b\":2,\"a\":3}\n{}\n"},
        FormatCase{"scalars_csv", kScalars, kCsv, "",
                   "value,k\n1,\nx,\n,\ntrue,\n\"[1,2]\",\n,v\n"},
        FormatCase{"scalars_ndjson", kScalars, kNdjson, "",
                   "1\n\"x\"\nnull\ntrue\n[1,2]\n{\"k\":\"v\"}\n"},
        FormatCase{"scalars_ndjson_fields", kScalars, kNdjson, "k",
                   "1\n\"x\"\nnull\ntrue\n[1,2]\n{\"k\":\"v\"}\n"},
        FormatCase{"no_list_ndjson", kNoList, kNdjson, "",
                   "{\"id\":7,\"name\":\"x\",\"stats\":{\"a\":1},\"empty\":{}}\n"},
        FormatCase{"no_list_csv", kNoList, kCsv, "", "id,name,stats.a,empty\n7,x,1,{}\n"},
        FormatCase{"no_list_compact_fields", kNoList, kCompact, "stats.a,id",
                   "{\"stats\":{\"a\":1},\"id\":7}\n"},
        FormatCase{"empty_list_ndjson", R"({"obj": []})", kNdjson, "", ""},
        FormatCase{"empty_list_csv", R"({"obj": []})", kCsv, "", ""},
        FormatCase{"empty_list_csv_fields", R"({"obj": []})", kCsv, "id,name", "id,name\n"},
        FormatCase{"null_ndjson", "null", kNdjson, "", "null\n"},
        FormatCase{"null_csv", "null", kCsv, "", "value\n\n"},
        FormatCase{"repeated_names_ndjson", R"({"obj": [{"a": 1, "a": 2}]})", kNdjson, "",
                   "{\"a\":1,\"a\":2}\n"},
        FormatCase{"repeated_names_csv", R"({"obj": [{"a": 1, "b": 0, "a": 2}]})", kCsv, "",
                   "a,b\n2,0\n"},
        // The last "obj" is the list, as the printer shows one "obj".
        FormatCase{"repeated_list_ndjson", R"({"obj": [1], "n": 0, "obj": [2, {"x": 3}]})", kNdjson,
                   "", "2\n{\"x\":3}\n"},
        FormatCase{"repeated_list_csv", R"({"obj": [1], "n": 0, "obj": [2, {"x": 3}]})", kCsv, "",
                   "value,x\n2,\n,3\n"},
        FormatCase{"repeated_nested_csv", R"({"obj": [{"s": {"a": 1}, "t": 0, "s": {"b": 2}}]})",
                   kCsv, "", "s.b,t\n2,0\n"},
        FormatCase{"repeated_nested_fields_ndjson",
                   R"({"obj": [{"s": {"a": 1}, "t": 0, "s": {"b": 2}}]})", kNdjson, "s.a,s.b,t",
                   "{\"s\":{\"b\":2},\"t\":0}\n"},
        // Invalid UTF-8 is mended for every format but raw, which is the bytes received.
        FormatCase{"invalid_utf8_raw", "{\"a\": \"x\xFFy\"}", kRaw, "", "{\"a\": \"x\xFFy\"}"},
        FormatCase{"invalid_utf8_compact", "{\"a\": \"x\xFFy\"}", kCompact, "",
                   "{\"a\":\"x\xEF\xBF\xBDy\"}\n"},
        FormatCase{"byte_order_mark_raw", "\xEF\xBB\xBF{\"a\": 1}", kRaw, "",
                   "\xEF\xBB\xBF{\"a\": 1}"}),
    [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

// For the pretty format the writer must give exactly what WriteJson prints without colour, for
// each sample answer.
TEST(AnswerFormats, PrettyIsThePrinterByteForByte) {
  for (const std::string& answer : {kNested, kNumbers, kFormulas, kScalars, kNoList}) {
    std::string json = answer;
    // The expected text comes from a read in the printer's own default mode, not the mode the
    // pretty format asks for.
    const Result<JsonDocument> document = ReadJson(json, JsonTopLevel::kObjectOrNull);
    ASSERT_TRUE(document);
    std::ostringstream printed;
    ASSERT_TRUE(WriteJson(*document, printed, false));
    EXPECT_EQ(Written(answer, kPretty, ""), printed.str());
  }
}

// The pages of a listing, each gone once written, read as given.
std::string ListingWritten(const OutputOptions& options, std::vector<std::string> pages,
                           JsonReading reading) {
  // All pages share one writer, so columns found on any page reach the single header written at
  // Finish.
  std::ostringstream out;
  AnswerWriter writer(options, out);
  // The pages are taken by value and walked by non-const reference because ReadJson needs text it
  // may change in place.
  for (std::string& page : pages) {
    const Result<JsonDocument> document =
        ReadJson(page, JsonTopLevel::kObjectOrNull, nullptr, reading);
    EXPECT_TRUE(document);
    if (!document) return "";
    // The list each page carries is located among the tokens and given to ListingPage together
    // with the tokens.
    const std::optional<AnswerList> list = FindAnswerList(document->tokens());
    EXPECT_TRUE(list);
    if (!list) return "";
    EXPECT_TRUE(writer.ListingPage(document->tokens(), *list));
    // Checked after every page: a table cannot write its header before the last page has shown all
    // its columns.
    EXPECT_EQ(out.str(), "") << "a table waits for the last page";
  }
  EXPECT_TRUE(writer.Finish());
  return out.str();
}

// Both readings must build the same table from the same pages.
TEST(AnswerFormats, TablesOfSeveralPagesHaveTheColumnsOfAll) {
  for (const JsonReading reading : {JsonReading::kForPrinting, JsonReading::kCheckOnly}) {
    // Columns appear in the order first seen across pages: "a" from page one, "b" from page two;
    // the row {"b": 2} gets an empty "a" cell.
    EXPECT_EQ(
        ListingWritten({.format = kCsv},
                       {R"({"obj": [{"a": 1}]})", R"({"obj": [{"b": 2}, {"a": 3}]})"}, reading),
        "a,b\n1,\n,2\n3,\n");
    // A name repeated on a later page: the columns the earlier pages found
    // stay, and the first value of the repeated name gives none.
    EXPECT_EQ(ListingWritten({.format = kTsv},
                             {R"({"obj": [{"a": 1, "c": {"x": "p"}}]})",
                              R"({"obj": [{"b": 2, "c": {"y": 0}, "c": {"z": 5}}, {"a": 3}]})"},
                             reading),
              "a\tc.x\tb\tc.z\n1\tp\t\t\n\t\t2\t5\n3\t\t\t\n");
  }
}

// Blanks around names are trimmed; paths keep the given order, while the tree groups them under
// their first segment.
TEST(FieldSelection, NamesAreSplitAtCommasAndPathsAtDots) {
  const Result<FieldSelection> fields = ParseFieldSelection(" b.c , a,b.d ");
  ASSERT_TRUE(fields);
  EXPECT_EQ(fields->paths, (std::vector<std::string>{"b.c", "a", "b.d"}));
  // Tracing " b.c , a,b.d ": "b" collects "c" and "d" inside and is not whole, while "a", a leaf,
  // is whole, which gives two roots.
  ASSERT_EQ(fields->tree.size(), 2u);
  EXPECT_EQ(fields->tree[0].name, "b");
  EXPECT_FALSE(fields->tree[0].whole);
  ASSERT_EQ(fields->tree[0].inside.size(), 2u);
  EXPECT_EQ(fields->tree[0].inside[1].name, "d");
  EXPECT_TRUE(fields->tree[1].whole);
  // Refused: an empty selection, an empty name between or after commas, and an empty segment
  // before, after or between dots.
  for (const char* wrong : {"", "a,,b", "a.", ".a", "a..b", "a,"}) {
    EXPECT_FALSE(ParseFieldSelection(wrong)) << wrong;
  }
}

}  // namespace
}  // namespace sn
