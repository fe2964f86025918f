// --format and --fields from outside: each format of an answer, the refusals
// before any request, broken and failed answers, and pretty unchanged.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/client_checks.h"
#include "lib/json/document.h"
#include "lib/json/printer.h"
#include "support/sn_test.h"

namespace sntest {
namespace {

using FormatsTest = SnTest;

// The one answer every format case prints. Its first record's name starts with '=' and holds a
// comma and quotes, its stats.sp is a very small number, and the two records share only id, so the
// expected outputs below show quoting, number text and absent members.
const std::string kAnswer =
    R"({"obj": [{"id": 1, "name": "=Tom, \"T\"", "stats": {"sp": 0.0000001}},)"
    R"( {"id": 2, "tags": ["a"]}], "count": 2})";

// One parameterised case: name becomes the test's suffix and its printed form, flags are appended
// after the command, and out is the exact standard output expected.
struct FormatCase {
  const char* name;
  std::vector<std::string> flags;
  std::string out;
};

// Lets googletest print a failing parameter by its name instead of its raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class EachFormat : public SnTest, public ::testing::WithParamInterface<FormatCase> {};

// Whatever the flags, the run must succeed, print exactly the case's out with nothing on standard
// error, and send one request to the same target, so formatting never changes the request.
TEST_P(EachFormat, PrintsTheAnswerInIt) {
  UseServer();
  server.QueueGet({.body = kAnswer});
  std::vector<std::string> args = {"genres", "get", "--id=7"};
  args.insert(args.end(), GetParam().flags.begin(), GetParam().flags.end());
  const RunResult r = Sn(args);
  ASSERT_TRUE(ExitedWith(r, 0));
  EXPECT_EQ(r.out, GetParam().out);
  EXPECT_EQ(r.err, "");
  ASSERT_EQ(server.GetRequests().size(), 1u);
  EXPECT_EQ(server.GetRequests()[0].target, "/api/genres/7");
}

// Traced on kAnswer: raw echoes the body with no newline added, and compact drops spaces and ends
// with a newline. ndjson prints each element of obj on its own line and drops count. csv and tsv
// take columns from the members in first-seen order, flattening stats.sp by dots, put an
// apostrophe before '=', print the array as JSON text and leave absent members empty; only csv
// doubles quotes. --fields alone means ndjson in the given member order, and pretty turns
// 0.0000001 into 1e-07.
INSTANTIATE_TEST_SUITE_P(
    Formats, EachFormat,
    ::testing::Values(
        FormatCase{"raw", {"--format=raw"}, kAnswer},
        FormatCase{"compact",
                   {"--format", "compact"},
                   R"({"obj":[{"id":1,"name":"=Tom, \"T\"","stats":{"sp":0.0000001}},)"
                   R"({"id":2,"tags":["a"]}],"count":2})"
                   "\n"},
        FormatCase{"ndjson",
                   {"--format=ndjson"},
                   R"({"id":1,"name":"=Tom, \"T\"","stats":{"sp":0.0000001}})"
                   "\n"
                   R"({"id":2,"tags":["a"]})"
                   "\n"},
        FormatCase{
            "csv",
            {"--format=csv"},
            "id,name,stats.sp,tags\n1,\"'=Tom, \"\"T\"\"\",0.0000001,\n2,,,\"[\"\"a\"\"]\"\n"},
        FormatCase{"tsv",
                   {"--format=tsv"},
                   "id\tname\tstats.sp\ttags\n1\t'=Tom, \"T\"\t0.0000001\t\n2\t\t\t[\"a\"]\n"},
        FormatCase{"fields_mean_ndjson",
                   {"--fields=stats.sp,id"},
                   "{\"stats\":{\"sp\":0.0000001},\"id\":1}\n{\"id\":2}\n"},
        FormatCase{
            "csv_fields", {"--fields=id,tags", "--format=csv"}, "id,tags\n1,\n2,\"[\"\"a\"\"]\"\n"},
        FormatCase{
            "pretty",
            {"--format=pretty"},
            "{\n  \"obj\": [\n    {\n      \"id\": 1,\n      \"name\": \"=Tom, \\\"T\\\"\",\n"
            "      \"stats\": {\n        \"sp\": 1e-07\n      }\n    },\n    {\n"
            "      \"id\": 2,\n      \"tags\": [\n        \"a\"\n      ]\n    }\n  ],\n"
            "  \"count\": 2\n}\n"}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

// On a terminal the default pretty output carries escape sequences, while no other format emits
// even a bare ESC; the fallback answers every request in the loop with the same body.
TEST_F(FormatsTest, ColourIsForPrettyAlone) {
  UseServer();
  server.SetGetFallback({.body = R"({"obj": [{"a": "x"}]})"});
  const RunResult pretty = Sn({"genres", "get", "--id=7"}, {.terminal = true});
  ASSERT_TRUE(ExitedWith(pretty, 0));
  EXPECT_TRUE(Contains(pretty.out, "\x1b[")) << pretty.out;
  for (const char* format : {"raw", "compact", "ndjson", "csv", "tsv"}) {
    const RunResult r =
        Sn({"genres", "get", "--id=7", std::string("--format=") + format}, {.terminal = true});
    ASSERT_TRUE(ExitedWith(r, 0));
    EXPECT_FALSE(Contains(r.out, "\x1b")) << format << ": " << r.out;
  }
}

TEST_F(FormatsTest, WrongValuesAreRefusedBeforeAnyRequestOrPrompt) {
  struct Case {
    std::vector<std::string> flags;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"--format=xml"},
       "invalid argument \"xml\" for \"--format\" flag: the formats are pretty, raw, compact, "
       "ndjson, csv, tsv"},
      {{"--format="},
       "invalid argument \"\" for \"--format\" flag: the formats are pretty, raw, compact, "
       "ndjson, csv, tsv"},
      {{"--format=raw", "--fields=id"},
       "invalid argument \"id\" for \"--fields\" flag: --format=raw prints every member; "
       "compact, ndjson, csv and tsv pick them"},
      {{"--fields=id,,name"},
       "invalid argument \"id,,name\" for \"--fields\" flag: a field name is empty in \"\"; "
       "fields are member names joined by dots, separated by commas"},
  };
  // Each case runs alone and must exit 1 with empty standard output and an error followed by the
  // usage of genres get.
  for (const Case& c : cases) {
    std::vector<std::string> args = {"genres", "get", "--id=7"};
    args.insert(args.end(), c.flags.begin(), c.flags.end());
    const RunResult r = Sn(args);
    EXPECT_TRUE(ExitedWith(r, 1));
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(r.err.starts_with("Error: " + c.message + "\nUsage:\n  sn genres get")) << r.err;
  }
  EXPECT_FALSE(sn.ConfigExists()) << "no prompt, no configuration";
  // The server is shared by all four runs, so one empty list shows that none of them reached it.
  EXPECT_TRUE(server.Requests().empty());
}

// batch's records hold each answer compact: the flags are refused on it (and
// on its lines, with the other refused lines of the batch tests).
TEST_F(FormatsTest, BatchRefusesTheFlags) {
  // The batch input line would be a valid request on its own, yet each flag makes batch exit 1
  // without sending it.
  for (const std::string flag : {"--format=ndjson", "--fields=id"}) {
    const RunResult r = Sn({"batch", flag}, {.input = "genres get --id=7\n"});
    EXPECT_TRUE(ExitedWith(r, 1)) << flag;
    EXPECT_EQ(r.out, "") << flag;
    EXPECT_TRUE(Contains(r.err, "--format and --fields are for single runs")) << r.err;
  }
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(FormatsTest, ABrokenAnswerPrintsNothingInAnyFormat) {
  UseServer();
  // The body is cut off mid-array. Every format must fail with exactly one decoding message and
  // print nothing, so even raw, which otherwise echoes the body, writes no output.
  server.SetGetFallback({.body = R"({"obj": [1, 2)"});
  for (const char* format : {"pretty", "raw", "compact", "ndjson", "csv", "tsv"}) {
    const RunResult r = Sn({"genres", "get", "--id=7", std::string("--format=") + format});
    EXPECT_TRUE(ExitedWith(r, 1)) << format;
    EXPECT_EQ(r.out, "") << format;
    const std::vector<std::string> messages = LogMessages(r.err);
    ASSERT_EQ(messages.size(), 1u) << format << ": " << r.err;
    EXPECT_TRUE(messages[0].starts_with("Error decoding JSON: ")) << format << ": " << r.err;
  }
}

TEST_F(FormatsTest, AFailedAnswerIsPrintedAsTheFormatAllows) {
  // With no retries the 404 is answered once. raw then prints the error body as received, compact
  // and ndjson the compacted error object, and csv and tsv nothing; each run exits 1 with one log
  // line naming the status, the retry count and the full address.
  UseServer({.retries_max = 0});
  const std::string body = R"({"error": {"code": 404, "message": "no such genre"}})";
  server.SetGetFallback({.status = 404, .body = body});
  struct Case {
    const char* format;
    std::string out;
  };
  const std::string compact = R"({"error":{"code":404,"message":"no such genre"}})"
                              "\n";
  for (const Case& c : std::vector<Case>{
           {"raw", body}, {"compact", compact}, {"ndjson", compact}, {"csv", ""}, {"tsv", ""}}) {
    const RunResult r = Sn({"genres", "get", "--id=7", std::string("--format=") + c.format});
    EXPECT_TRUE(ExitedWith(r, 1)) << c.format;
    EXPECT_EQ(r.out, c.out) << c.format;
    EXPECT_EQ(LogMessages(r.err),
              std::vector<std::string>{"Request failed with HTTP 404 Not Found after 0 retries: "
                                       "GET " +
                                       server.Origin() + "/api/genres/7"})
        << c.format;
  }
}

// The answers the printer is tried on: what pretty printed before there were
// formats is what it prints now, with --format=pretty or without.
TEST_F(FormatsTest, PrettyIsUnchangedOnTheSeedAnswers) {
  UseServer();
  // The seeds are the JSON printer's fuzz corpus files, read as raw bytes.
  const std::filesystem::path seeds =
      std::filesystem::path(SN_SOURCE_DIR) / "fuzz/corpus/json_printer_fuzz";
  int compared = 0;
  for (const auto& entry : std::filesystem::directory_iterator(seeds)) {
    std::ifstream file(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    std::string json = bytes.str();
    const sn::Result<sn::JsonDocument> document =
        sn::ReadJson(json, sn::JsonTopLevel::kObjectOrNull);
    if (!document) continue;  // an answer is an object or null
    std::ostringstream printed;
    // The expected text is what the library's own writer prints for the decoded seed, so the
    // program's pretty output must match it byte for byte.
    ASSERT_TRUE(sn::WriteJson(*document, printed, false));
    // Replacing the fallback for each seed makes both runs below answer with this seed's bytes.
    server.SetGetFallback({.body = bytes.str()});
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"genres", "get", "--id=7"}, {"genres", "get", "--id=7", "--format=pretty"}}) {
      const RunResult r = Sn(args);
      ASSERT_TRUE(ExitedWith(r, 0)) << entry.path();
      EXPECT_EQ(r.out, printed.str()) << entry.path();
    }
    ++compared;
  }
  // Requiring more than three compared seeds keeps the test from passing on an empty or mostly
  // unparseable corpus.
  EXPECT_GT(compared, 3);
}

TEST_F(FormatsTest, HelpLeavesTheFlagsOutAndCompletionOffersTheirValues) {
  // The flags stay out of help at the root, group and leaf levels, yet hidden completion lists
  // each format value after --format= and both flag names for the prefix --f.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--help"}, {"genres", "--help"}, {"genres", "get", "--help"}}) {
    const RunResult help = Sn(args);
    EXPECT_FALSE(Contains(help.out, "--format")) << help.out;
    EXPECT_FALSE(Contains(help.out, "--fields")) << help.out;
  }
  const RunResult values = Sn({"__complete", "genres", "get", "--format="});
  ASSERT_TRUE(ExitedWith(values, 0));
  for (const char* format : {"pretty", "raw", "compact", "ndjson", "csv", "tsv"}) {
    EXPECT_TRUE(Contains(values.out, std::string("--format=") + format)) << values.out;
  }
  const RunResult flags = Sn({"__complete", "genres", "get", "--f"});
  EXPECT_TRUE(Contains(flags.out, "--fields")) << flags.out;
  EXPECT_TRUE(Contains(flags.out, "--format")) << flags.out;
}

}  // namespace
}  // namespace sntest
