/*
 * Checks generate-docs from outside against the command tree that help itself shows. Listed walks
 * --help from the root once per process and keeps each command path, its listed children and its
 * help text. The fixture's SetUp points tree at that walk, and Generate runs the command into
 * $HOME/docs and reads every page back by file name. The tests compare the set of pages, their
 * front matter, See Also links, linked addresses and two golden pages, and check the default
 * directory and the failure on a missing one.
 */
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/sn_test.h"

namespace sntest {
namespace {

namespace fs = std::filesystem;

// The commands that help lists, found by walking help from the root down, so
// the expected pages follow the tree as it grows.
struct ListedTree {
  std::vector<std::string> paths;  // children before their parent, the root last
  std::map<std::string, std::vector<std::string>> children;  // alphabetical, as listed
  // Each path's full help text, keyed for example by "sn genres"; the address test reads only the
  // part before usage.
  std::map<std::string, std::string> help;
};

// Takes the first word of each line after the Available Commands heading, up to the first empty
// line. Help without that heading, as for a leaf, gives no names.
std::vector<std::string> ListedNames(const std::string& help) {
  std::vector<std::string> names;
  const std::string heading = "\nAvailable Commands:\n";
  const std::size_t start = help.find(heading);
  if (start == std::string::npos) return names;
  std::istringstream lines(help.substr(start + heading.size()));
  for (std::string line; std::getline(lines, line) && !line.empty();) {
    std::istringstream words(line);
    std::string name;
    words >> name;
    names.push_back(name);
  }
  return names;
}

// For "sn genres" it runs genres --help, records the text, and recurses into each listed child.
// Only then does it append the path, which gives the children-before-parent order of paths.
void Walk(const SnRunner& sn, const std::string& path, ListedTree& tree) {
  std::vector<std::string> args;
  std::istringstream words(path);
  for (std::string word; words >> word;) args.push_back(word);
  args.erase(args.begin());  // the program's own name
  args.push_back("--help");
  const std::string help = sn.Run(args).out;
  tree.help[path] = help;
  for (const std::string& name : ListedNames(help)) {
    tree.children[path].push_back(path + " " + name);
    Walk(sn, path + " " + name, tree);
  }
  tree.paths.push_back(path);
}

// The static is built on the first call, with that test's runner, and reused by every later test,
// so help is walked once per process.
const ListedTree& Listed(const SnRunner& sn) {
  static const ListedTree tree = [&] {
    ListedTree walked;
    Walk(sn, "sn", walked);
    return walked;
  }();
  return tree;
}

// "sn genres list" becomes "sn_genres_list", the stem of that command's page and link.
std::string Underscored(std::string path) {
  std::replace(path.begin(), path.end(), ' ', '_');
  return path;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Today as the pages write it, e.g. "5-Jan-2025"; the program runs in the C locale.
std::string Today() {
  // strftime pads the day, as in "05-Jan-2025", so a leading zero is cut off; other days pass
  // through unchanged.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%d-%b-%Y", &local);
  return text[0] == '0' ? text + 1 : text;
}

// Addresses as the documentation rewriting sees them: from the scheme to the next white space.
std::vector<std::string> Addresses(const std::string& text) {
  // \S+ is greedy, so punctuation right after an address, such as a closing period, becomes part
  // of it.
  static const std::regex address(R"(https?://\S+)");
  std::vector<std::string> found;
  for (std::sregex_iterator it(text.begin(), text.end(), address), end; it != end; ++it) {
    found.push_back(it->str());
  }
  return found;
}

class GenerateDocsTest : public SnTest {
 protected:
  void SetUp() override {
    UseServer();
    tree = &Listed(sn);
  }

  // Generates into $HOME/docs and returns the pages by file name.
  std::map<std::string, std::string> Generate() {
    // The directory is created first, because the missing-directory test shows generate-docs does
    // not create it; the relative -o docs lands in $HOME because the program runs there.
    fs::create_directory(sn.Home() / "docs");
    const RunResult result = Sn({"generate-docs", "-o", "docs"});
    EXPECT_TRUE(ExitedWith(result, 0));
    EXPECT_EQ(result.out, "Documentation successfully generated in docs\n");
    std::map<std::string, std::string> pages;
    for (const auto& entry : fs::directory_iterator(sn.Home() / "docs")) {
      pages[entry.path().filename()] = ReadFile(entry.path());
    }
    return pages;
  }

  const std::string& Page(const std::map<std::string, std::string>& pages,
                          const std::string& path) {
    // A missing page fails the calling test and yields this empty string, so the caller's other
    // checks still run.
    static const std::string none;
    const auto it = pages.find(Underscored(path) + ".md");
    EXPECT_NE(it, pages.end()) << path;
    return it == pages.end() ? none : it->second;
  }

  const ListedTree* tree = nullptr;
};

TEST_F(GenerateDocsTest, WritesOnePageForEveryListedCommandAndNoneForHiddenOnes) {
  // pages is a std::map, so its names are already sorted. Matching the sorted walked paths means
  // exactly one page per listed command, and the two hidden commands are checked by name.
  const std::map<std::string, std::string> pages = Generate();
  std::vector<std::string> expected;
  for (const std::string& path : tree->paths) expected.push_back(Underscored(path) + ".md");
  std::sort(expected.begin(), expected.end());
  std::vector<std::string> written;
  for (const auto& [name, page] : pages) written.push_back(name);
  EXPECT_EQ(written, expected);
  EXPECT_FALSE(pages.contains("sn_generate-docs.md"));
  EXPECT_FALSE(pages.contains("sn_completion.md"));
}

TEST_F(GenerateDocsTest, FrontMatterNamesTheCommandInTitleCase) {
  const std::map<std::string, std::string> pages = Generate();
  // Title case capitalises each word after sn, hyphenated parts too, so instagram-audience-dates
  // becomes Instagram-Audience-Dates; the root gets its own title.
  EXPECT_TRUE(
      Page(pages, "sn")
          .starts_with(
              "---\nlayout: doc\ntitle: Sonaris CLI Root Command\ncommand: sn\n---\n## sn\n\n"));
  EXPECT_TRUE(Page(pages, "sn artists instagram-audience-dates")
                  .starts_with("---\nlayout: doc\n"
                               "title: Sonaris CLI Command — Artists Instagram-Audience-Dates\n"
                               "command: sn artists instagram-audience-dates\n---\n"
                               "## sn artists instagram-audience-dates\n\n"));
  for (const std::string& path : tree->paths) {
    const std::string& page = Page(pages, path);
    EXPECT_TRUE(page.starts_with("---\nlayout: doc\ntitle: ")) << path;
    EXPECT_NE(page.find("\ncommand: " + path + "\n---\n## " + path + "\n\n"), std::string::npos)
        << path;
  }
}

TEST_F(GenerateDocsTest, SeeAlsoLinksTheParentThenTheListedChildrenAsHtml) {
  const std::map<std::string, std::string> pages = Generate();
  // Matches a See Also line of the form "* [text](target)\t - description"; group 1 is the linked
  // command path and group 2 its target.
  static const std::regex line(R"(\* \[([^\]]*)\]\(([^)]*)\)\t - [^\n]*\n)");
  for (const std::string& path : tree->paths) {
    std::vector<std::string> expected;
    // The parent is the path cut at its last space, so "sn genres list" gives "sn genres"; the
    // root has no parent.
    if (path != "sn") expected.push_back(path.substr(0, path.rfind(' ')));
    const auto children = tree->children.find(path);
    if (children != tree->children.end()) {
      expected.insert(expected.end(), children->second.begin(), children->second.end());
    }
    const std::string& page = Page(pages, path);
    std::vector<std::string> linked;
    for (std::sregex_iterator it(page.begin(), page.end(), line), end; it != end; ++it) {
      linked.push_back((*it)[1].str());
      // Each link must point to the HTML page of its command, never to the .md file.
      EXPECT_EQ((*it)[2].str(), Underscored((*it)[1].str()) + ".html") << path;
    }
    EXPECT_EQ(linked, expected) << path;
    EXPECT_EQ(page.find(".md)"), std::string::npos) << path;
  }
}

TEST_F(GenerateDocsTest, EveryAddressInALongTextBecomesAMarkdownLink) {
  const std::map<std::string, std::string> pages = Generate();
  int documentation_sentences = 0;
  for (const std::string& path : tree->paths) {
    const std::string& page = Page(pages, path);
    if (page.find("### Synopsis\n") == std::string::npos) continue;
    const std::string& help = tree->help.at(path);
    // Only the help text before "\n\nUsage:" is searched, and each address found there must appear
    // on the page with itself as both text and target.
    for (const std::string& address : Addresses(help.substr(0, help.find("\n\nUsage:")))) {
      EXPECT_NE(page.find("[" + address + "](" + address + ")"), std::string::npos)
          << path << ": " << address;
    }
    // At least one page must carry the linked documentation sentence, and none may keep that
    // sentence with a bare address.
    if (page.find("Full API endpoint documentation at [http") != std::string::npos) {
      ++documentation_sentences;
    }
    EXPECT_EQ(page.find("Full API endpoint documentation at h"), std::string::npos) << path;
  }
  EXPECT_GT(documentation_sentences, 0);
  // The root's sentence ends right after an address: its period goes into the link.
  static const std::regex developer_link(
      R"(\[(https://\S+/features/developer-api\.)\]\(\1\) For )");
  // The \1 backreference requires the link target to repeat the text, period included.
  EXPECT_TRUE(std::regex_search(Page(pages, "sn"), developer_link));
}

// With SN_UPDATE_GOLDEN=1 in the environment the pages are written over the golden
// files instead of being compared with them (their dates kept, so that the diff shows
// only what changed), and the test reports itself skipped.
TEST_F(GenerateDocsTest, GoldenPagesForALeafAndAGroup) {
  const char* update = std::getenv("SN_UPDATE_GOLDEN");
  const bool updating = update != nullptr && std::string_view(update) == "1";
  // today is taken before generating and Today() again when comparing, so a run that crosses
  // midnight still matches one of them.
  const std::string today = Today();
  const std::map<std::string, std::string> pages = Generate();
  const std::string closing = "###### Auto generated by sn on ";
  for (const std::string name : {"sn_genres_list.md", "sn_genres.md"}) {
    std::string page = pages.at(name);
    const fs::path golden_path = fs::path(SN_SOURCE_DIR) / "tests/e2e/golden" / name;
    std::string golden = ReadFile(golden_path);
    const std::size_t page_date = page.rfind(closing);
    const std::size_t golden_date = golden.rfind(closing);
    ASSERT_NE(page_date, std::string::npos) << name;
    if (updating) {
      // A golden file without a date line takes the page's date line.
      const std::string date =
          golden_date == std::string::npos ? page.substr(page_date) : golden.substr(golden_date);
      std::ofstream(golden_path, std::ios::binary | std::ios::trunc)
          << page.substr(0, page_date) << date;
      std::cout << "SN_UPDATE_GOLDEN: rewrote " << golden_path.string() << "\n";
      continue;
    }
    ASSERT_NE(golden_date, std::string::npos) << name;
    // The text after the closing marker is the page's date plus a newline.
    const std::string date = page.substr(page_date + closing.size());
    EXPECT_TRUE(date == today + "\n" || date == Today() + "\n") << name << ": " << date;
    // Only the text above the closing line is compared, so the date never causes a difference.
    EXPECT_EQ(page.substr(0, page_date), golden.substr(0, golden_date))
        << name << " (SN_UPDATE_GOLDEN=1 rewrites the golden file)";
  }
  if (updating) GTEST_SKIP() << "SN_UPDATE_GOLDEN=1: golden pages rewritten, not compared";
}

TEST_F(GenerateDocsTest, DefaultsToDocsInTheWorkingDirectory) {
  fs::create_directory(sn.Home() / "docs");
  // Without -o the pages go to ./docs under the working directory, which is $HOME for these runs.
  const RunResult result = Sn({"generate-docs"});
  EXPECT_TRUE(ExitedWith(result, 0));
  EXPECT_EQ(result.out, "Documentation successfully generated in ./docs\n");
  EXPECT_TRUE(fs::exists(sn.Home() / "docs" / "sn.md"));
}

TEST_F(GenerateDocsTest, MissingDirectoryFailsAtTheFirstPageAndWritesNothing) {
  const RunResult result = Sn({"generate-docs", "--output-dir=missing"});
  EXPECT_TRUE(ExitedWith(result, 1));
  EXPECT_EQ(result.out, "");
  // tree->paths.front() is the first path in post-order, the leaf reached by always taking the
  // first listed child. The error must name exactly that page, so generation runs in the same
  // order and stops at its first failure.
  const std::string first = "missing/" + Underscored(tree->paths.front()) + ".md";
  EXPECT_TRUE(result.err.starts_with("Error: open " + first + ": No such file or directory\n" +
                                     "Usage:\n  sn generate-docs [flags]\n"))
      << result;
  // Neither the directory nor any .md page may be created, whether inside the missing directory or
  // directly in $HOME.
  EXPECT_FALSE(fs::exists(sn.Home() / "missing"));
  for (const auto& entry : fs::directory_iterator(sn.Home())) {
    EXPECT_NE(entry.path().extension(), ".md") << entry.path();
  }
}

}  // namespace
}  // namespace sntest
