/*
 * Checks which request target each genres and search invocation sends, and the help and refusal
 * behaviour of those commands.
 */
#include "command_table.h"

namespace sntest {
namespace {

using GenresSearchTest = CommandTableTest;

TEST_F(GenresSearchTest, Requests) {
  // Query parameters come out sorted by name and empty values are left out. A space becomes '+', &
  // and = are percent-encoded, and only the first positional word is the query.
  ExpectRequests({
      {{"genres", "get", "--id=462945"}, "/api/genres/462945"},
      {{"genres", "get", "--id=", "x"}, "/api/genres/"},
      {{"genres", "list"}, "/api/genres"},
      {{"genres", "list", "--name=hip-hop"}, "/api/genres?name=hip-hop"},
      {{"genres", "list", "--name="}, "/api/genres"},
      {{"search", "tomas velde", "--type=artists", "--limit=5"},
       "/api/search?limit=5&q=tomas+velde&type=artists"},
      {{"search", "tomas", "velde"}, "/api/search?q=tomas"},
      {{"search", "--offset=3", "a&b=c"}, "/api/search?offset=3&q=a%26b%3Dc"},
      {{"search", ""}, "/api/search"},
  });
}

TEST_F(GenresSearchTest, HelpAndRefusals) {
  ExpectHelp({"genres"}, {"genres"});
  ExpectHelp({"genres", "get", "--id="}, {"genres", "get"});
  ExpectHelp({"search"}, {"search"});
  ExpectRequiredFlags({"genres", "get"}, "\"id\"");
  // A lone -- followed by an argument to the genres group exits 0 silently.
  const RunResult nothing = Sn({"genres", "--", "frob"});
  EXPECT_TRUE(ExitedWith(nothing, 0));
  EXPECT_EQ(nothing.out, "");
}

}  // namespace
}  // namespace sntest
