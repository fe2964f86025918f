/*
 * Runs the brands command group end to end through the shared command-table fixture. Argument
 * lists are checked against the request target each one sends, and then help, required-flag
 * refusals and the group listing are checked. Query keys come out sorted by name, whatever order
 * the flags were given in: sortColumn given first still follows limit and offset.
 */
#include "command_table.h"

namespace sntest {
namespace {

using BrandsTest = CommandTableTest;

TEST_F(BrandsTest, Requests) {
  // An empty --id followed by a stray positional argument is sent as it is, with an empty id
  // segment. The same empty --id given alone prints the help instead.
  ExpectRequests({
      {{"brands", "list"}, "/api/brand/list"},
      {{"brands", "list-by-interest"}, "/api/brand/list/by/interest"},
      {{"brands", "list-by-interest", "--sortColumn=likers"},
       "/api/brand/list/by/interest?sortColumn=likers"},
      {{"brands", "metadata", "--id=138"}, "/api/brand/138"},
      {{"brands", "metadata", "--id=138", "--limit=5", "--offset=10"},
       "/api/brand/138?limit=5&offset=10"},
      {{"brands", "metadata", "--id=138", "--sortColumn=liker_affinity", "--sortOrderDesc=false",
        "--limit=5", "--offset=10"},
       "/api/brand/138?limit=5&offset=10&sortColumn=liker_affinity&sortOrderDesc=false"},
      {{"brands", "metadata", "--id=", "x"}, "/api/brand/"},
  });
}

TEST_F(BrandsTest, HelpAndRefusals) {
  ExpectHelp({"brands"}, {"brands"});
  ExpectHelp({"brands", "metadata", "--id="}, {"brands", "metadata"});
  ExpectRequiredFlags({"brands", "metadata"}, "\"id\"");
  // Arguments after -- run nothing and print nothing, and the exit status is 0.
  const RunResult nothing = Sn({"brands", "--", "anything"});
  EXPECT_TRUE(ExitedWith(nothing, 0));
  EXPECT_EQ(nothing.out, "");
}

TEST_F(BrandsTest, HelpTexts) {
  ExpectGroupListing(
      "brands", {
                    {"list", "Get a list of all brands."},
                    {"list-by-interest", "Get a list of all brands by interest, sorted by a stat."},
                    {"metadata", "Get information for a specific brand."},
                });
  const std::vector<std::pair<std::string, std::string>> anchors = {
      {"list", "#api-Brand-GetBrandNames"},
      {"list-by-interest", "#api-Brand-GetBrandList"},
      {"metadata", "#api-Brand-GetBrandInfo"},
  };
  for (const auto& [command, anchor] : anchors) {
    const std::string help = Sn({"brands", command, "--help"}).out;
    // The text before the usage section must end with the command's documentation anchor.
    EXPECT_TRUE(help.substr(0, help.find("\n\nUsage:")).ends_with("/apidoc/" + anchor)) << help;
  }
  // The second example line is indented by a tab.
  EXPECT_NE(Sn({"brands", "list-by-interest", "--help"})
                .out.find("Examples:\n  sn brands list-by-interest\n\tsn brands list-by-interest "
                          "--sortColumn=likers\n"),
            std::string::npos);
}

}  // namespace
}  // namespace sntest
