// What an installation brings besides the program: shell completion run in
// the real shells, the man pages the build wrote, and the Debian package.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::Each;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

struct Output {
  int status = -1;
  std::string text;  // standard output and error
};

// Runs a shell command line with a throwaway HOME and "sn" first on the PATH.
class InstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() /
           ("sn_install_test_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "home");
    fs::create_directories(root / "bin");
    fs::create_symlink(SN_BINARY, root / "bin" / "sn");
  }
  void TearDown() override { fs::remove_all(root); }

  Output Run(const std::string& command) const {
    const std::string line = "cd '" + root.string() + "' && HOME='" + (root / "home").string() +
                             "' PATH='" + (root / "bin").string() + ":" + std::getenv("PATH") +
                             "' " + command + " </dev/null 2>&1";
    Output out;
    std::FILE* pipe = ::popen(line.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      out.text.append(buffer, n);
    const int status = ::pclose(pipe);
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
  }

  std::vector<std::string> Lines(const std::string& text) const {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty()) lines.push_back(line);
    }
    return lines;
  }

  fs::path root;
};

// ---- Completion, as each shell runs its script ----------------------------

std::string Script(const char* name) { return std::string(SN_SOURCE_DIR) + "/completions/" + name; }

// A command that prints the candidates the shell would offer for a line, one per line.
std::string CompletionCommand(const std::string& shell, const std::string& line) {
  if (shell == "bash") {
    return "bash --norc -c 'source " + Script("sn.bash") + "; COMP_LINE=\"" + line +
           "\"; COMP_POINT=${#COMP_LINE}; _sn_complete; printf \"%s\\n\" \"${COMPREPLY[@]}\"'";
  }
  if (shell == "zsh") {
    return "zsh -f -c 'compadd() { shift 2; print -l -- \"$@\"; }; words=(${(z)1}); "
           "[[ $1 == *\" \" ]] && words+=(\"\"); CURRENT=${#words}; source " +
           Script("_sn") + "' zsh '" + line + "'";
  }
  return "fish --no-config -c 'source " + Script("sn.fish") + "; complete -C \"" + line + "\"'";
}

class CompletionTest : public InstallTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    InstallTest::SetUp();
    if (Run(std::string("command -v ") + GetParam()).status != 0) {
      GTEST_SKIP() << GetParam() << " is not installed";
    }
  }
  std::vector<std::string> Offered(const std::string& line) const {
    return Lines(Run(CompletionCommand(GetParam(), line)).text);
  }
};

TEST_P(CompletionTest, GroupsCommandsAndFlagsComplete) {
  EXPECT_EQ(Offered("sn tr"), std::vector<std::string>{"tracks"});
  EXPECT_EQ(Offered("sn tracks li"), std::vector<std::string>{"list"});
  const std::vector<std::string> flags = Offered("sn tracks list --min_sp");
  EXPECT_THAT(flags, AllOf(Not(IsEmpty()), Each(StartsWith("--min_sp"))));
  EXPECT_THAT(Offered("sn tracks list -"),
              AllOf(Contains("--help"), Contains("-h"), Contains("--debug")));
}

TEST_P(CompletionTest, HiddenCommandsAreNeverOffered) {
  const std::vector<std::string> top = Offered("sn ");
  EXPECT_THAT(top, AllOf(Contains("tracks"), Contains("search")));
  for (const char* hidden : {"completion", "__complete", "__man"}) {
    EXPECT_THAT(top, Not(Contains(hidden)));
  }
  EXPECT_THAT(Offered("sn comp"), IsEmpty());
  EXPECT_THAT(Offered("sn __"), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Shells, CompletionTest, ::testing::Values("bash", "zsh", "fish"));

// ---- Man pages --------------------------------------------------------------

#ifdef SN_MAN_DIR
// The flag names a text shows after the given pattern ("--" in help output,
// "\fB\-\-" in a page).
std::set<std::string> FlagNames(const std::string& text, const std::string& before) {
  std::set<std::string> names;
  const std::regex flag(before + "([A-Za-z0-9_]+)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), flag); it != std::sregex_iterator();
       ++it) {
    names.insert((*it)[1]);
  }
  return names;
}

// The OPTIONS sections of a page, up to the next section
// that is not one of them (or the end).
std::string OptionSections(const std::string& roff) {
  const std::size_t start = roff.find(".SH OPTIONS");
  if (start == std::string::npos) return "";
  std::size_t end = start;
  do {
    end = roff.find("\n.SH ", end + 1);
  } while (end != std::string::npos && roff.compare(end + 5, 7, "OPTIONS") == 0);
  return roff.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

TEST_F(InstallTest, EveryPageRendersWithoutWarningAndListsExactlyTheCommandsFlags) {
  std::set<std::string> pages;
  for (const auto& entry : fs::directory_iterator(SN_MAN_DIR))
    pages.insert(entry.path().filename());
  EXPECT_THAT(pages,
              AllOf(Contains("sn.1"), Contains("sn-tracks.1"), Contains("sn-tracks-list.1")));
  EXPECT_THAT(pages, Not(Contains("sn-completion.1")));
  for (const std::string& page : pages) {
    SCOPED_TRACE(page);
    const std::string path = std::string(SN_MAN_DIR) + "/" + page;
    EXPECT_EQ(Run("groff -man -ww -z '" + path + "'").text, "");
    EXPECT_EQ(Run("MANWIDTH=80 man -l '" + path + "' >/dev/null").status, 0);

    std::ifstream file(path);
    std::stringstream roff;
    roff << file.rdbuf();
    std::string words = page.substr(0, page.size() - 2);
    for (char& c : words) c = c == '-' ? ' ' : c;
    const std::string help = Run(words + " --help").text;
    const std::size_t flags = help.find("Flags:");
    ASSERT_NE(flags, std::string::npos) << help;
    EXPECT_EQ(FlagNames(OptionSections(roff.str()), R"(\\fB\\-\\-)"),
              FlagNames(help.substr(flags), "(?:^|[ ,])--"));
  }
}
#endif

// ---- The Debian package -------------------------------------------------------

TEST_F(InstallTest, ThePackageHoldsTheProgramPagesAndCompletions) {
  const Output pack = Run("cpack --config '" + std::string(SN_BUILD_DIR) +
                          "/CPackConfig.cmake' -G DEB -B '" + root.string() + "/pack'");
  ASSERT_EQ(pack.status, 0) << pack.text;
  const Output deb = Run("ls pack/sn_*.deb");
  ASSERT_EQ(deb.status, 0) << deb.text;
  const std::string file = Lines(deb.text).front();
  const std::string listing = Run("dpkg-deb -c '" + file + "'").text;
  for (const char* path :
       {"./usr/bin/sn", "./usr/share/man/man1/sn.1.gz", "./usr/share/man/man1/sn-tracks-list.1.gz",
        "./usr/share/bash-completion/completions/sn", "./usr/share/zsh/site-functions/_sn",
        "./usr/share/fish/vendor_completions.d/sn.fish"}) {
    EXPECT_NE(listing.find(std::string(path) + "\n"), std::string::npos) << path << " in\n"
                                                                         << listing;
  }
  EXPECT_THAT(Run("dpkg-deb -f '" + file + "' Depends").text, ::testing::HasSubstr("libcurl"));

  // Unpacked into a folder, never installed: the program in it runs.
  ASSERT_EQ(Run("dpkg-deb -x '" + file + "' unpacked").status, 0);
  const Output help = Run("unpacked/usr/bin/sn --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_THAT(help.text, ::testing::HasSubstr("Usage:"));
}

}  // namespace
