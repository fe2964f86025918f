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
#include <functional>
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

// Quoted for the shell that runs a command line.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// A command that prints what the shell offers for a line, one candidate a
// line, "candidate<TAB>description" where the shell shows one. The drivers in
// shells/ load the completion the way each shell does by itself; env says
// where sn and its files are when they are not in the system's places.
std::string CompletionCommand(const std::string& shell, const std::string& line,
                              const std::string& env) {
  const std::string driver = std::string(SN_SOURCE_DIR) + "/tests/e2e/shells/complete.";
  if (shell == "bash") return env + " bash --norc --noprofile " + driver + "bash " + Quoted(line);
  if (shell == "zsh") return env + " zsh -f " + driver + "zsh " + Quoted(line);
  return env + " fish " + driver + "fish " + Quoted(line);
}

// What a shell puts in place of the word after "--flag=": bash completes the
// part after its '=' break, the others the whole word.
std::vector<std::string> AfterEquals(const std::string& shell, const std::string& flag,
                                     const std::vector<std::string>& values) {
  std::vector<std::string> words;
  for (const std::string& value : values) words.push_back(shell == "bash" ? value : flag + value);
  return words;
}

std::vector<std::string> Texts(const std::vector<std::string>& lines) {
  std::vector<std::string> texts;
  for (const std::string& line : lines) texts.push_back(line.substr(0, line.find('\t')));
  return texts;
}

const std::vector<std::string> kChartPlatforms = {"amazon", "applemusic", "itunes"};

class CompletionTest : public InstallTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    InstallTest::SetUp();
    if (Run(std::string("command -v ") + GetParam()).status != 0) {
      GTEST_SKIP() << GetParam() << " is not installed";
    }
    // Installed under a prefix of the test's own, as `cmake --install` puts it.
    const Output installed =
        Run("cmake --install '" + std::string(SN_BUILD_DIR) + "' --prefix prefix >/dev/null");
    ASSERT_EQ(installed.status, 0) << installed.text;
    const std::string prefix = (root / "prefix").string();
    env = "PATH='" + prefix + "/bin':\"$PATH\" XDG_DATA_DIRS='" + prefix +
          "/share':/usr/share SN_TEST_FPATH='" + prefix + "/share/zsh/site-functions'";
  }
  std::vector<std::string> Described(const std::string& line) const {
    return Lines(Run(CompletionCommand(GetParam(), line, env)).text);
  }
  std::vector<std::string> Offered(const std::string& line) const { return Texts(Described(line)); }

  std::string env;
};

TEST_P(CompletionTest, CommandsFlagsAndAllowedValuesComplete) {
  const std::string shell = GetParam();
  EXPECT_EQ(Offered("sn al"), std::vector<std::string>{"albums"});
  EXPECT_EQ(Offered("sn albums ch"), std::vector<std::string>{"charts"});
  EXPECT_EQ(Offered("sn albums charts --pl"), std::vector<std::string>{"--platform"});
  EXPECT_EQ(Offered("sn albums charts --platform="),
            AfterEquals(shell, "--platform=", kChartPlatforms));
  EXPECT_EQ(Offered("sn albums charts --platform "), kChartPlatforms);
  EXPECT_EQ(Offered("sn albums charts --platform=app"),
            AfterEquals(shell, "--platform=", {"applemusic"}));
  // A list completes after its last comma; examples in a usage are offered.
  EXPECT_EQ(Offered("sn tracks milestones --stars=4,"),
            AfterEquals(shell, "--stars=", {"4,1", "4,2", "4,3", "4,5"}));
  EXPECT_THAT(Offered("sn tracks milestones --platforms "),
              AllOf(Contains("amazon"), Contains("apple_music"), Contains("beatport"),
                    Contains("spotify")));
  // A flag without a list of values offers nothing, not file names.
  EXPECT_THAT(Offered("sn albums charts --id="), IsEmpty());
  const std::vector<std::string> flags = Offered("sn tracks list --min_sp");
  EXPECT_THAT(flags, AllOf(Not(IsEmpty()), Each(StartsWith("--min_sp"))));
  EXPECT_THAT(Offered("sn tracks list -"),
              AllOf(Contains("--help"), Contains("-h"), Contains("--debug")));
}

TEST_P(CompletionTest, ZshAndFishDescribeCommandsAndFlags) {
  const bool describes = std::string(GetParam()) != "bash";
  EXPECT_EQ(Described("sn al"),
            std::vector<std::string>{describes ? "albums\tLookup information related to albums"
                                               : "albums"});
  const std::vector<std::string> flag = Described("sn albums charts --pl");
  ASSERT_EQ(flag.size(), 1U);
  EXPECT_THAT(flag.front(),
              StartsWith(describes ? "--platform\tThe chart platform" : "--platform"));
  EXPECT_EQ(flag.front().find('\t') != std::string::npos, describes) << flag.front();
  // Values come without one.
  EXPECT_EQ(Described("sn albums charts --platform "), kChartPlatforms);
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
    EXPECT_EQ(Run("groff -man -ww -Tutf8 -z '" + path + "'").text, "");
    // lexgrog reads the NAME line that man -k and whatis show.
    const Output whatis = Run("lexgrog '" + path + "'");
    EXPECT_EQ(whatis.status, 0) << whatis.text;
    EXPECT_THAT(whatis.text, ::testing::HasSubstr(": \"sn"));
    const Output shown = Run("MANWIDTH=80 man -l '" + path + "' 2>&1");
    EXPECT_EQ(shown.status, 0);

    std::ifstream file(path);
    std::stringstream roff;
    roff << file.rdbuf();
    // Every web address of the page reads whole on one line of the screen.
    const std::string plain = std::regex_replace(roff.str(), std::regex(R"(\\-)"), "-");
    const std::regex address(R"(https?://[^ \n\\]+)");
    for (auto it = std::sregex_iterator(plain.begin(), plain.end(), address);
         it != std::sregex_iterator(); ++it) {
      EXPECT_THAT(shown.text, ::testing::HasSubstr(it->str())) << "an address is cut";
    }
    // The command's words, from the page's synopsis ("\fBsn artists fan\-metrics\fR").
    const std::string synopsis = roff.str().substr(roff.str().find(".SH SYNOPSIS\n\\fB") + 16);
    const std::string words =
        std::regex_replace(synopsis.substr(0, synopsis.find("\\fR")), std::regex(R"(\\-)"), "-");
    const std::string help = Run(words + " --help").text;
    const std::size_t flags = help.find("Flags:");
    ASSERT_NE(flags, std::string::npos) << help;
    EXPECT_EQ(FlagNames(OptionSections(roff.str()), R"(\\fB\\-\\-)"),
              FlagNames(help.substr(flags), "(?:^|[ ,])--"));
  }
}

TEST_F(InstallTest, TheRootPageHasTheSectionsOfAProgramsPage) {
  const std::string page = Run("MANWIDTH=80 man -l '" + std::string(SN_MAN_DIR) + "/sn.1'").text;
  std::size_t at = 0;
  for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "COMMANDS", "OPTIONS",
                              "ENVIRONMENT", "FILES", "EXIT STATUS", "EXAMPLES", "SEE ALSO"}) {
    const std::size_t found = page.find("\n" + std::string(section) + "\n", at);
    EXPECT_NE(found, std::string::npos) << section << " missing or out of order in\n" << page;
    if (found != std::string::npos) at = found;
  }
  for (const char* name : {"NO_COLOR", "TERM", "https_proxy", "NO_PROXY", "SONARIS_REFRESH_TOKEN",
                           "SONARIS_API_HOST", "SONARIS_CONFIG", "SSL_CERT_FILE", "SSL_CERT_DIR",
                           "CURL_CA_BUNDLE", "~/.sonaris", "0600", "api_host", "refresh_token",
                           "access_token", "retries_max", "retries_delay_ms", "timeout_ms"}) {
    EXPECT_THAT(page, ::testing::HasSubstr(name));
  }
}

TEST_F(InstallTest, ACommandsPageListsItsAllowedValuesAndDefaults) {
  const std::string page =
      Run("MANWIDTH=80 man -l '" + std::string(SN_MAN_DIR) + "/sn-albums-playlists.1'").text;
  EXPECT_THAT(page, ::testing::HasSubstr("--platform=spotify|applemusic|deezer|amazon"));
  EXPECT_THAT(page, ::testing::HasSubstr("--status=current|past"));
  EXPECT_THAT(page, ::testing::HasSubstr("(default \"current\")"));
  EXPECT_THAT(page, ::testing::HasSubstr("sn albums playlists --id=35317628"));
}
#endif

// ---- The Debian package -------------------------------------------------------

class PackageTest : public InstallTest {
 protected:
  // Packs the build into pack/ and gives the package's path.
  void SetUp() override {
    InstallTest::SetUp();
    const Output pack = Run("cpack --config '" + std::string(SN_BUILD_DIR) +
                            "/CPackConfig.cmake' -G DEB -B '" + root.string() + "/pack'");
    ASSERT_EQ(pack.status, 0) << pack.text;
    const Output deb = Run("ls pack/sn_*.deb");
    ASSERT_EQ(deb.status, 0) << deb.text;
    file = (root / Lines(deb.text).front()).string();
  }

  std::string file;
};

TEST_F(PackageTest, HoldsTheProgramPagesCompletionsAndDocuments) {
  const std::string listing = Run("dpkg-deb -c '" + file + "'").text;
  for (const char* path :
       {"./usr/bin/sn", "./usr/share/man/man1/sn.1.gz", "./usr/share/man/man1/sn-tracks-list.1.gz",
        "./usr/share/bash-completion/completions/sn", "./usr/share/zsh/vendor-completions/_sn",
        "./usr/share/fish/vendor_completions.d/sn.fish", "./usr/share/doc/sn/copyright",
        "./usr/share/doc/sn/changelog.Debian.gz"}) {
    EXPECT_NE(listing.find(std::string(path) + "\n"), std::string::npos) << path << " in\n"
                                                                         << listing;
  }
  // The two libraries sn opens at run time, which dpkg-shlibdeps cannot see.
  const std::string depends = Run("dpkg-deb -f '" + file + "' Depends").text;
  EXPECT_THAT(depends, ::testing::HasSubstr("libcurl3-gnutls"));
  EXPECT_THAT(depends, ::testing::HasSubstr("libsimdjson"));
  EXPECT_EQ(Run("dpkg-deb -f '" + file + "' Recommends").text, "bash-completion\n");

  // Unpacked into a folder, never installed: the program in it runs.
  ASSERT_EQ(Run("dpkg-deb -x '" + file + "' unpacked").status, 0);
  const Output help = Run("unpacked/usr/bin/sn --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_THAT(help.text, ::testing::HasSubstr("Usage:"));
  EXPECT_THAT(Run("head -n 1 unpacked/usr/share/doc/sn/copyright").text,
              StartsWith("Format: https://www.debian.org/doc/packaging-manuals/"
                         "copyright-format/1.0/"));
  const std::string version = Run("dpkg-deb -f '" + file + "' Version").text;
  EXPECT_THAT(Run("zcat unpacked/usr/share/doc/sn/changelog.Debian.gz").text,
              StartsWith("sn (" + version.substr(0, version.find('\n')) + ") "));
}

// Debian's own checker, where it is installed (scripts/setup.sh installs it).
TEST_F(PackageTest, LintianFindsNoError) {
  if (Run("command -v lintian").status != 0) GTEST_SKIP() << "lintian is not installed";
  const Output checked = Run("lintian --fail-on error '" + file + "'");
  EXPECT_EQ(checked.status, 0) << checked.text;
  EXPECT_THAT(Lines(checked.text), Each(Not(StartsWith("E: ")))) << checked.text;
}

// Installed as a user would install it, then completed in each shell through
// the files in the system's own places. It changes the machine, so it runs
// only as root (as CI does) where no other sn package is installed, one run
// at a time, and removes the package afterwards.
TEST_F(PackageTest, InstalledCompletesInEveryShell) {
  if (::geteuid() != 0) GTEST_SKIP() << "installing a package needs root";
  const std::string lock = "flock /tmp/sn-install-test.lock ";
  if (Run("dpkg-query -W sn").status == 0) GTEST_SKIP() << "an sn package is installed already";
  const std::string& deb = file;
  const Output installed = Run(lock +
                               "env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "
                               "-o DPkg::Lock::Timeout=300 '" +
                               deb + "'");
  // Removed whatever happens below; removing it twice does no harm.
  struct PurgeAtEnd {
    std::function<void()> purge;
    ~PurgeAtEnd() { purge(); }
  } purge_at_end{[&] { Run(lock + "dpkg --purge sn"); }};
  ASSERT_EQ(installed.status, 0) << installed.text;

  for (const std::string shell : {"bash", "zsh", "fish"}) {
    SCOPED_TRACE(shell);
    if (Run("command -v " + shell).status != 0) continue;
    // The system's places only: no PATH of the test's, no extra directories.
    const auto offered = [&](const std::string& line) {
      return Texts(Lines(Run(CompletionCommand(shell, line, "PATH=/usr/bin:/bin")).text));
    };
    EXPECT_EQ(offered("sn al"), std::vector<std::string>{"albums"});
    EXPECT_EQ(offered("sn albums ch"), std::vector<std::string>{"charts"});
    EXPECT_EQ(offered("sn albums charts --pl"), std::vector<std::string>{"--platform"});
    EXPECT_EQ(offered("sn albums charts --platform="),
              AfterEquals(shell, "--platform=", kChartPlatforms));
  }
  EXPECT_THAT(Run("PATH=/usr/bin:/bin MANWIDTH=80 man sn").text,
              ::testing::HasSubstr("\nENVIRONMENT\n"));

  const Output removed = Run(lock + "dpkg --purge sn");
  EXPECT_EQ(removed.status, 0) << removed.text;
  EXPECT_FALSE(fs::exists("/usr/bin/sn"));
}

}  // namespace
