// --all: every page of a list, from the offset given on, printed as one answer.
#include <map>
#include <string>
#include <vector>

#include "e2e/client_checks.h"
#include "support/sn_test.h"

namespace sntest {
namespace {

// The pages a case serves, by the offset asked; any other offset is answered 404.
using PageBodies = std::map<std::string, std::string>;

// Returns the value of the offset parameter, up to the next "&" or the end, or "" when the query
// has none. For example, "limit=2&offset=10" gives "10". When no "&" follows, find returns npos
// and substr stops at the end.
std::string OffsetOf(const RecordedRequest& request) {
  const std::size_t at = request.query.find("offset=");
  if (at == std::string::npos) return "";
  return request.query.substr(at + 7, request.query.find('&', at) - at - 7);
}

// Describes one way a --all run must stop: the pages served, the offsets the run must ask for in
// that order, and the single answer its output must equal.
struct StopCase {
  std::string name;
  std::vector<std::string> flags;  // after "artists albums --id=7 --all"
  PageBodies pages;
  std::vector<std::string> offsets;  // asked, in order
  std::string whole;                 // the answer the output must show
};

// Lets googletest name a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class AllPagesTest : public SnTest, public ::testing::WithParamInterface<StopCase> {
 protected:
  // With retries_max at 1, the failing-page test sees the 404 page asked for twice.
  void SetUp() override { UseServer({.retries_max = 1}); }

  void Serve(const PageBodies& pages) {
    // pages is captured by copy, so a temporary map passed to Serve outlives the call. Any offset
    // not in it, including the "" of a request without one, gets a 404.
    server.SetGetResponder([pages](const RecordedRequest& request) {
      const auto found = pages.find(OffsetOf(request));
      if (found == pages.end()) return Answer{.status = 404, .body = R"({"error":"no page"})"};
      return Answer{.body = found->second};
    });
  }

  // Collects the offset of every GET the server has recorded, in order, with "" for a request
  // without one.
  std::vector<std::string> AskedOffsets() const {
    std::vector<std::string> offsets;
    for (const RecordedRequest& request : server.GetRequests()) {
      offsets.push_back(OffsetOf(request));
    }
    return offsets;
  }

  // What sn prints for body as a single answer, with the flags given.
  std::string PrintedAlone(const std::string& body, const std::vector<std::string>& flags = {}) {
    // A separate server answers every GET with body, and a separate runner is pointed at it. The
    // result is what sn prints for the joined answer alone, with the same flags after "artists
    // albums --id=7".
    TestServer plain;
    plain.SetGetFallback({.body = body});
    SnRunner alone(SN_BINARY);
    WriteServerConfig(alone, plain.Origin());
    std::vector<std::string> args = {"artists", "albums", "--id=7"};
    args.insert(args.end(), flags.begin(), flags.end());
    return alone.Run(args).out;
  }
};

TEST_P(AllPagesTest, StopsByItsRule) {
  const StopCase& c = GetParam();
  Serve(c.pages);
  std::vector<std::string> args = {"artists", "albums", "--id=7", "--all"};
  args.insert(args.end(), c.flags.begin(), c.flags.end());
  const RunResult result = Sn(args);
  ASSERT_TRUE(ExitedWith(result, 0));
  EXPECT_EQ(AskedOffsets(), c.offsets);
  // Output must equal the joined answer printed alone. Joining keeps the first page's other fields
  // and appends each later page's list items.
  EXPECT_EQ(result.out, PrintedAlone(c.whole));
  EXPECT_EQ(result.err, "");
}

// Offsets advance by the number of items a page held. In EmptyPage, offset 0 gives two items, so 2
// is next, then 3, where the empty page stops the run. NextOffsetNull follows next_offset from 10
// to 12 and stops at null. TotalReached stops after 4 items without asking for offset 4.
// FewerThanLimit stops when one item comes back for limit 2. In ObjWinsOverOtherArrays only obj is
// paged, and tags is kept from the first page.
INSTANTIATE_TEST_SUITE_P(
    Rules, AllPagesTest,
    ::testing::Values(StopCase{.name = "EmptyPage",
                               .flags = {},
                               .pages = {{"0", R"({"obj":[1,2],"meta":{"n":"first"}})"},
                                         {"2", R"({"obj":[3],"meta":{"n":"second"}})"},
                                         {"3", R"({"obj":[],"meta":{}})"}},
                               .offsets = {"0", "2", "3"},
                               .whole = R"({"obj":[1,2,3],"meta":{"n":"first"}})"},
                      StopCase{.name = "NextOffsetNull",
                               .flags = {"--offset=10"},
                               .pages = {{"10", R"({"next_offset":12,"items":[{"a":1},{"a":2}]})"},
                                         {"12", R"({"next_offset":null,"items":[{"a":3}]})"}},
                               .offsets = {"10", "12"},
                               .whole = R"({"next_offset":12,"items":[{"a":1},{"a":2},{"a":3}]})"},
                      StopCase{.name = "TotalReached",
                               .flags = {},
                               .pages = {{"0", R"({"total":4,"obj":["a","b"]})"},
                                         {"2", R"({"total":4,"obj":["c","d"]})"}},
                               .offsets = {"0", "2"},
                               .whole = R"({"total":4,"obj":["a","b","c","d"]})"},
                      StopCase{.name = "FewerThanLimit",
                               .flags = {"--limit=2"},
                               .pages = {{"0", R"({"obj":[1.50,2e3]})"}, {"2", R"({"obj":[3]})"}},
                               .offsets = {"0", "2"},
                               .whole = R"({"obj":[1.50,2e3,3]})"},
                      StopCase{.name = "ObjWinsOverOtherArrays",
                               .flags = {"--limit=1"},
                               .pages = {{"0", R"({"tags":[9],"obj":[[1]]})"},
                                         {"1", R"({"tags":[9],"obj":[]})"}},
                               .offsets = {"0", "1"},
                               .whole = R"({"tags":[9],"obj":[[1]]})"}),
    [](const auto& info) { return info.param.name; });

TEST_F(AllPagesTest, AFailingPagePrintsNothingAndNamesItsAddress) {
  Serve({{"0", R"({"obj":[1,2]})"}});  // the page at offset 2 is a 404
  const RunResult result = Sn({"artists", "albums", "--id=7", "--all"});
  // A failing page fails the whole run with exit 1, and the default format prints nothing. The
  // message names the full address of the page that failed.
  EXPECT_TRUE(ExitedWith(result, 1));
  EXPECT_EQ(result.out, "");
  EXPECT_TRUE(Contains(result.err, "GET " + server.Origin() + "/api/artist/7/albums?offset=2"))
      << result.err;
  // A single run's retry rules hold for each page.
  EXPECT_EQ(AskedOffsets(), (std::vector<std::string>{"0", "2", "2"}));
}

// Every format prints the pages as it prints the one answer they make
// together, though most write each page as it comes.
TEST_F(AllPagesTest, EachFormatPrintsThePagesAsTheWholeAnswer) {
  // The pages keep their own spacing, and the empty obj at offset 3 ends the run.
  Serve(
      {{"0",
        R"({"meta": {"n": "first"}, "obj": [ {"id": 1, "s": {"a": "x"}}, {"id": 2} ], "t": [9]})"},
       {"2", R"({"meta": {}, "obj": [{"id": 3, "s": {"b": true}, "extra": null}], "t": []})"},
       {"3", R"({"obj": [ ]})"}});
  // The joined answer as raw text: the later page's obj item follows the first page's items after
  // a comma, and every other field is the first page's.
  const std::string whole =
      R"({"meta": {"n": "first"}, "obj": [ {"id": 1, "s": {"a": "x"}}, {"id": 2},)"
      R"({"id": 3, "s": {"b": true}, "extra": null}], "t": [9]})";
  const std::vector<std::vector<std::string>> choices = {{"--format=pretty"},
                                                         {"--format=raw"},
                                                         {"--format=compact"},
                                                         {"--format=ndjson"},
                                                         {"--format=csv"},
                                                         {"--format=tsv"},
                                                         {"--fields=s.b,id"},
                                                         {"--format=compact", "--fields=id"},
                                                         {"--format=csv", "--fields=s"}};
  // Each choice runs --all and compares its output with the joined answer printed alone under the
  // same flags.
  for (const std::vector<std::string>& flags : choices) {
    std::vector<std::string> args = {"artists", "albums", "--id=7", "--all"};
    args.insert(args.end(), flags.begin(), flags.end());
    const RunResult result = Sn(args);
    EXPECT_TRUE(ExitedWith(result, 0)) << flags[0];
    EXPECT_EQ(result.out, PrintedAlone(whole, flags)) << flags.back();
    EXPECT_EQ(result.err, "") << flags.back();
  }
}

// When a later page fails, the formats that print each page as it comes have
// printed the pages before it; the others print nothing.
TEST_F(AllPagesTest, AFailingPageLeavesWhatEachFormatPrintedBeforeIt) {
  Serve({{"0", R"({"obj": [{"id": 1}, {"id": 2}], "n": 2})"}});  // the page at offset 2 is a 404
  // Shows what each format has written when offset 2 fails. pretty, csv and tsv wait for the whole
  // answer and print nothing. ndjson has one line per item of the first page. compact and raw
  // leave the document open after the first page's items, raw with the page's own spacing.
  const std::vector<std::pair<std::string, std::string>> printed = {
      {"pretty", ""},
      {"csv", ""},
      {"tsv", ""},
      {"ndjson", "{\"id\":1}\n{\"id\":2}\n"},
      {"compact", R"({"obj":[{"id":1},{"id":2})"},
      {"raw", R"({"obj": [{"id": 1}, {"id": 2})"},
  };
  for (const auto& [format, out] : printed) {
    const RunResult result = Sn({"artists", "albums", "--id=7", "--all", "--format=" + format});
    EXPECT_TRUE(ExitedWith(result, 1)) << format;
    EXPECT_EQ(result.out, out) << format;
    EXPECT_TRUE(Contains(result.err, "GET " + server.Origin() + "/api/artist/7/albums?offset=2"))
        << format << ": " << result.err;
  }
}

TEST_F(AllPagesTest, RefusalsSayWhy) {
  struct Refusal {
    std::vector<std::string> args;
    PageBodies pages;
    std::string says;
    std::size_t requests;
  };
  // A command without pages is refused before any request. A page holding two arrays, neither
  // named obj, is refused after the first request. So is a next_offset that points back at an
  // offset already fetched.
  const std::vector<Refusal> refusals = {
      {{"artists", "metadata", "--id=7", "--all"}, {}, "has none", 0},
      {{"artists", "albums", "--id=7", "--all"}, {{"0", R"({"a":[1],"b":[2]})"}}, "no list", 1},
      {{"artists", "albums", "--id=7", "--all"},
       {{"0", R"({"next_offset":0,"obj":[1]})"}},
       "offset 0 was fetched already",
       1},
  };
  for (const Refusal& refusal : refusals) {
    // The server keeps its requests across loop passes, so each refusal counts only those made
    // after this point.
    const std::size_t before = server.GetRequests().size();
    Serve(refusal.pages);
    const RunResult result = Sn(refusal.args);
    EXPECT_TRUE(ExitedWith(result, 1)) << refusal.says;
    EXPECT_EQ(result.out, "") << refusal.says;
    EXPECT_TRUE(Contains(result.err, refusal.says)) << result.err;
    EXPECT_EQ(server.GetRequests().size() - before, refusal.requests) << refusal.says;
  }
}

TEST_F(AllPagesTest, HelpDoesNotListIt) {
  // --all is accepted, as the tests above show, but the command's help does not mention it.
  EXPECT_FALSE(Contains(Sn({"artists", "albums", "--help"}).out, "--all"));
}

}  // namespace
}  // namespace sntest
