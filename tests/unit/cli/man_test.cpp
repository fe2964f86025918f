// Manual pages rendered from the framework's test tree.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "cli/man.h"
#include "unit/cli/test_tree.h"

namespace cli::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

std::string Page(const Chain& chain, const ManOptions& options = {.source = "tool 1.0"}) {
  std::ostringstream out;
  WriteManPage(chain, out, options);
  return out.str();
}

// Section name, then each line of the section.
std::string Section(const std::string& page, const std::string& name) {
  const std::size_t start = page.find(".SH " + name + "\n");
  if (start == std::string::npos) return "";
  const std::size_t body = start + name.size() + 5;
  return page.substr(body, page.find("\n.SH ", body) + 1 - body);
}

TEST(ManTest, LeafPageHasEverySection) {
  TestTree tree;
  tree.Find("fruit apple").long_help =
      "Apples, see https://example.com/a-b.\n\n.dot first and https://example.com/" +
      std::string(50, 'x') + " last";
  const std::string page = Page(tree.ChainOf("fruit apple"));
  EXPECT_THAT(
      page, HasSubstr(".TH \"TOOL\\-FRUIT\\-APPLE\" \"1\" \"\" \"tool 1.0\" \"User Commands\"\n"));
  EXPECT_EQ(Section(page, "NAME"), "tool\\-fruit\\-apple \\- An apple\n");
  EXPECT_EQ(Section(page, "SYNOPSIS"), "\\fBtool fruit apple\\fR [flags]\n.br\n");
  // Addresses stay whole, one too long for a line on a line of its own; a line
  // that would read as a request is guarded.
  EXPECT_EQ(Section(page, "DESCRIPTION"),
            ".PP\nApples, see https://example.com/a\\-b.\n.PP\n\\&.dot first and\n.br\n.nf\n"
            "https://example.com/" +
                std::string(50, 'x') + "\n.fi\nlast\n");
  EXPECT_EQ(Section(page, "OPTIONS"),
            // The allowed values stand for "string", and may break after a bar.
            ".TP\n\\fB\\-\\-color\\fR=red|\\:green\nIts colour (default \"green\")\n"
            ".TP\n\\fB\\-\\-bite\\fR=\\fIstring\\fR\nA bite\n"
            ".TP\n\\fB\\-\\-id\\fR=\\fIstring\\fR\nAn id\n"
            ".TP\n\\fB\\-h\\fR, \\fB\\-\\-help\\fR\nhelp for apple\n");
  EXPECT_EQ(Section(page, "OPTIONS INHERITED FROM PARENT COMMANDS"),
            ".TP\n\\fB\\-g\\fR, \\fB\\-\\-global\\fR=\\fIstring\\fR\nA global text\n"
            ".TP\n\\fB\\-l\\fR, \\fB\\-\\-loud\\fR\nBe loud\n"
            ".TP\n\\fB\\-q\\fR, \\fB\\-\\-quiet\\fR\nBe quiet\n");
  EXPECT_EQ(Section(page, "EXAMPLES"),
            ".PP\n.RS 4\n.nf\n  tool fruit apple \\-\\-color=red\n.fi\n.RE\n");
  EXPECT_EQ(Section(page, "SEE ALSO"), "\\fBtool\\-fruit\\fR(1)\n");
}

TEST(ManTest, GroupPageListsItsAvailableChildrenOnly) {
  TestTree tree;
  const std::string page = Page(tree.ChainOf("fruit"));
  EXPECT_EQ(Section(page, "COMMANDS"),
            ".TP\n\\fBapple\\fR\nAn apple\n.TP\n\\fBbanana\\fR\nA banana\n");
  EXPECT_EQ(Section(page, "SYNOPSIS"),
            "\\fBtool fruit\\fR [command] [flags]\n.br\n\\fBtool fruit\\fR [command]\n.br\n");
  EXPECT_EQ(Section(page, "DESCRIPTION"), ".PP\nFruit things\n");
  EXPECT_EQ(
      Section(page, "SEE ALSO"),
      "\\fBtool\\fR(1),\n\\fBtool\\-fruit\\-apple\\fR(1),\n\\fBtool\\-fruit\\-banana\\fR(1)\n");
  EXPECT_THAT(page, Not(HasSubstr("secret")));
  EXPECT_EQ(Section(page, "EXAMPLES"), "");
}

TEST(ManTest, TheRootPageAloneAddsTheProgramsSectionsBeforeSeeAlso) {
  TestTree tree;
  const ManOptions options{
      .root_sections = {{.title = "ENVIRONMENT", .items = {{"TOOL_HOME", "Where it lives."}}},
                        {.title = "EXIT STATUS", .text = "Zero.\n\nOr one."}}};
  const std::string page = Page(tree.ChainOf(""), options);
  EXPECT_EQ(Section(page, "ENVIRONMENT"), ".TP\n\\fBTOOL_HOME\\fR\nWhere it lives.\n");
  EXPECT_EQ(Section(page, "EXIT STATUS"), ".PP\nZero.\n.PP\nOr one.\n");
  EXPECT_LT(page.find(".SH OPTIONS"), page.find(".SH ENVIRONMENT"));
  EXPECT_LT(page.find(".SH EXIT STATUS"), page.find(".SH SEE ALSO"));
  EXPECT_THAT(Page(tree.ChainOf("fruit"), options), Not(HasSubstr("ENVIRONMENT")));
}

TEST(ManTest, ACommandsOwnSectionsFollowItsOptionsWithExamplesKeptAsTyped) {
  TestTree tree;
  tree.Find("fruit apple").man_sections = {
      {.title = "Ripeness",
       .text = "First words\nrun on.\n\nSee:\n  tool fruit apple --id=1\n  .x \\n\nAfter."},
      {.title = "notes", .text = "  only an example"}};
  const std::string page = Page(tree.ChainOf("fruit apple"));
  EXPECT_EQ(Section(page, "RIPENESS"),
            ".PP\nFirst words\nrun on.\n.PP\nSee:\n.PP\n.nf\n  tool fruit apple \\-\\-id=1\n"
            "  .x \\en\n.fi\n.PP\nAfter.\n");
  EXPECT_EQ(Section(page, "NOTES"), ".PP\n.nf\n  only an example\n.fi\n");
  EXPECT_LT(page.find(".SH OPTIONS INHERITED"), page.find(".SH RIPENESS"));
  EXPECT_LT(page.find(".SH NOTES"), page.find(".SH EXAMPLES"));
  EXPECT_LT(page.find(".SH EXAMPLES"), page.find(".SH SEE ALSO"));
  EXPECT_THAT(Page(tree.ChainOf("fruit")), Not(HasSubstr("RIPENESS")));
}

TEST(ManTest, RequiredFlagsSaySoBeforeTheirDefault) {
  TestTree tree;
  tree.Find("fruit banana").flags.AddText("ripe", "yes", "Ripeness").required = true;
  EXPECT_EQ(Section(Page(tree.ChainOf("fruit banana")), "OPTIONS"),
            ".TP\n\\fB\\-\\-size\\fR=\\fIstring\\fR\nIts size (required)\n"
            ".TP\n\\fB\\-\\-bend\\fR=\\fIstring\\fR\nIts bend (required)\n"
            ".TP\n\\fB\\-\\-ripe\\fR=\\fIstring\\fR\nRipeness (required) (default \"yes\")\n"
            ".TP\n\\fB\\-h\\fR, \\fB\\-\\-help\\fR\nhelp for banana\n");
}

TEST(ManTest, BackslashesAndQuotesPrintAsTyped) {
  TestTree tree;
  tree.Find("plain").short_help = R"(Say "\n")";
  tree.Find("plain").example = "'quoted\n\nnext";
  const std::string page = Page(tree.ChainOf("plain"), {.source = "a \"b\""});
  EXPECT_EQ(Section(page, "NAME"), "tool\\-plain \\- Say \"\\en\"\n");
  EXPECT_THAT(page, HasSubstr("\"a \\(dqb\\(dq\""));
  EXPECT_THAT(Section(page, "EXAMPLES"), HasSubstr(".nf\n\\&'quoted\n\\&\nnext\n.fi\n"));
}

class ManTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("cli_man_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::set<std::string> Files() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename());
    return names;
  }

  TestTree tree;
  fs::path dir;
};

TEST_F(ManTreeTest, WritesOnePagePerAvailableCommand) {
  const sn::Status written = WriteManTree(Chain(tree.root()), dir.string(), {.source = "tool 1.0"});
  ASSERT_TRUE(written.ok()) << written.error().message;
  EXPECT_EQ(Files(), (std::set<std::string>{"tool.1", "tool-fruit.1", "tool-fruit-apple.1",
                                            "tool-fruit-banana.1", "tool-plain.1"}));
  std::ifstream file(dir / "tool-plain.1");
  std::stringstream text;
  text << file.rdbuf();
  EXPECT_EQ(text.str(), Page(tree.ChainOf("plain")));
}

TEST_F(ManTreeTest, AnUnwritableDirectoryIsAnErrorNamingThePage) {
  const sn::Status written = WriteManTree(Chain(tree.root()), (dir / "missing").string(), {});
  ASSERT_FALSE(written.ok());
  EXPECT_THAT(written.error().message, HasSubstr("missing/tool.1"));
  EXPECT_EQ(written.error().status, 1);
  EXPECT_TRUE(Files().empty());
}

}  // namespace
}  // namespace cli::testing
