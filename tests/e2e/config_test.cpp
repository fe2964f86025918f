// The configuration file ~/.sonaris: first use, the token prompt, rewrites and
// files that cannot be used.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "support/sn_test.h"

namespace sntest {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPrompt =
    "You will need a valid Sonaris API Refresh Token to continue.\nEnter refresh token: ";
constexpr const char* kReadFailure =
    " ↳ Failed to read refresh token from input: EOF\n"
    "↳ You may add a refresh token later by editing the config file.\n";

std::string DefaultsWith(const std::string& refresh_token) {
  return "access_token: \"\"\napi_host: https://api.sonaris.io\nrefresh_token: " + refresh_token +
         "\nretries_delay_ms: 500\nretries_max: 3\n";
}

std::size_t Count(const std::string& text, const std::string& piece) {
  std::size_t count = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
    ++count;
  return count;
}

using ConfigTest = SnTest;

// The end of the input ends the prompting: one question, one failure.
TEST_F(ConfigTest, FirstRunWithClosedInputPromptsOnceAndCarriesOn) {
  const RunResult result = Sn({"genres", "--", "frob"});
  ASSERT_TRUE(ExitedWith(result, 0));
  const std::string path = sn.ConfigPath().string();
  // Standard output is a pipe: it holds the answer alone, and the rest goes to standard error.
  EXPECT_EQ(result.out, "");
  EXPECT_TRUE(result.err.starts_with(std::string(kPrompt) + "\n")) << result;
  EXPECT_TRUE(result.err.ends_with("↳ Config file created at " + path + "\n\n")) << result;
  EXPECT_EQ(Count(result.err, kReadFailure), 1u) << result;
  EXPECT_EQ(sn.ReadConfig(), DefaultsWith("\"\""));
  EXPECT_EQ(sn.ConfigMode(), 0600u);
}

TEST_F(ConfigTest, FirstRunWithATypedTokenPromptsOnce) {
  const RunResult result = Sn({"genres", "--", "frob"}, {.input = "  tok-123 \r\n"});
  ASSERT_TRUE(ExitedWith(result, 0));
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, std::string(kPrompt) + "\n↳ Config file created at " +
                            sn.ConfigPath().string() + "\n\n");
  EXPECT_EQ(sn.ReadConfig(), DefaultsWith("tok-123"));
  EXPECT_EQ(sn.ConfigMode(), 0600u);
}

// A first run whose output goes to a file must leave the answer alone there: the
// prompt and the note on the new file go to standard error. On a terminal they
// stay on standard output, before the answer.
TEST_F(ConfigTest, AFirstRunPutsItsPromptWhereTheAnswerIsNot) {
  const std::map<std::string, std::string> env{{"SONARIS_API_HOST", server.Origin()}};
  const std::string notes =
      std::string(kPrompt) + "↳ Config file created at " + sn.ConfigPath().string() + "\n\n";

  const RunResult piped = Sn({"genres", "get", "--id=7"}, {.env = env, .input = "tok\n"});
  ASSERT_TRUE(ExitedWith(piped, 0));
  EXPECT_EQ(piped.out, "{\n  \"ok\": true\n}\n");
  EXPECT_EQ(piped.err, std::string(kPrompt) + "\n" + notes.substr(std::string(kPrompt).size()));

  std::filesystem::remove(sn.ConfigPath());
  const RunResult shown =
      Sn({"genres", "get", "--id=7"}, {.env = env, .input = "tok\n", .terminal = true});
  ASSERT_TRUE(ExitedWith(shown, 0));
  EXPECT_TRUE(shown.out.starts_with(notes)) << shown;
  EXPECT_NE(shown.out.find("ok"), std::string::npos) << shown;
  EXPECT_EQ(shown.err, "") << shown;
}

TEST_F(ConfigTest, BlankLineCountsAsNoTokenAndTheSecondAnswerIsSaved) {
  const RunResult result = Sn({"genres", "--", "frob"}, {.input = "   \nsecond\n"});
  ASSERT_TRUE(ExitedWith(result, 0));
  const std::string path = sn.ConfigPath().string();
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, std::string(kPrompt) + "\n↳ Config file created at " + path + "\n\n" +
                            kPrompt + "\n↳ Config file updated at " + path + "\n\n");
  EXPECT_EQ(sn.ReadConfig(), DefaultsWith("second"));
}

TEST_F(ConfigTest, TextBeforeTheEndOfInputWithoutALineBreakIsDropped) {
  const RunResult result = Sn({"genres", "--", "frob"}, {.input = "partial"});
  ASSERT_TRUE(ExitedWith(result, 0));
  EXPECT_EQ(Count(result.err, kReadFailure), 1u);
  EXPECT_EQ(sn.ReadConfig(), DefaultsWith("\"\""));
}

TEST_F(ConfigTest, StoredEmptyTokenPromptsOnEveryRunUntilOneIsGiven) {
  sn.WriteConfig("refresh_token: \"\"\n");
  const RunResult result = Sn({"genres", "--", "frob"});
  ASSERT_TRUE(ExitedWith(result, 0));
  EXPECT_EQ(result.out, "");
  EXPECT_TRUE(result.err.starts_with(std::string(kPrompt) + "\n")) << result;
  EXPECT_EQ(sn.ReadConfig(), "refresh_token: \"\"\n");  // nothing entered: not rewritten
}

TEST_F(ConfigTest, DebugModeStopsWhenNoTokenIsSetEvenWithTheFlag) {
  const RunResult result = Sn({"--debug", "-r", "given", "genres", "list"});
  ASSERT_TRUE(ExitedWith(result, 1));
  const std::string path = sn.ConfigPath().string();
  EXPECT_TRUE(
      result.out.ends_with("Config loaded from " + path +
                           "\n\nERROR: RefreshToken is not set in config file. Please set one "
                           "before continuing.\n\n"))
      << result;
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(ConfigTest, VerboseDebugReportShortensTokensAndListsEverySetting) {
  sn.WriteConfig(
      "refresh_token: abcdefghijklmnopqrstuvwxyz0123456789ABCD\naccess_token: 0123456789\n"
      "retries_max: abc\nextra:\n  nested: [1, 2]\n");
  const RunResult result = Sn({"-dV", "genres", "--", "frob"});
  ASSERT_TRUE(ExitedWith(result, 0));
  EXPECT_EQ(result.out, "Config loaded from " + sn.ConfigPath().string() +
                            "\n"
                            "↳ access_token: 012...789\n"
                            "↳ api_host: https://api.sonaris.io\n"
                            "↳ extra: {nested: [1, 2]}\n"
                            "↳ refresh_token: abcdefghijklm...123456789ABCD\n"
                            "↳ retries_delay_ms: 500\n"
                            "↳ retries_max: abc\n"
                            "\n");
}

TEST_F(ConfigTest, RewriteKeepsUnknownKeysInPlaceWithModeSixHundred) {
  sn.WriteConfig("zeta:\n  nested:\n    - 1\n    - two\nrefresh_token: \"\"\nalpha: 5\n",
                 fs::perms(0644));
  const RunResult result = Sn({"genres", "--", "frob"}, {.input = "tok\n"});
  ASSERT_TRUE(ExitedWith(result, 0));
  EXPECT_EQ(sn.ReadConfig(),
            "zeta:\n  nested:\n    - 1\n    - two\nrefresh_token: tok\nalpha: 5\n");
  EXPECT_EQ(sn.ConfigMode(), 0600u);
  // No temporary file is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(sn.Home()), fs::directory_iterator()), 1);
}

TEST_F(ConfigTest, RewriteGoesThroughASymbolicLink) {
  const fs::path real = sn.Home() / "real-config";
  std::ofstream(real) << "refresh_token: \"\"\n";
  fs::create_symlink(real, sn.ConfigPath());
  ASSERT_TRUE(ExitedWith(Sn({"genres", "--", "frob"}, {.input = "tok\n"}), 0));
  EXPECT_TRUE(fs::is_symlink(sn.ConfigPath()));
  EXPECT_EQ(sn.ReadConfig(), "refresh_token: tok\n");
}

// A carriage return inside a typed token once made every later run refuse
// the file it was written to.
TEST_F(ConfigTest, ATokenTypedWithACarriageReturnInsideReadsBackOnTheNextRun) {
  ASSERT_TRUE(ExitedWith(Sn({"genres", "--", "frob"}, {.input = "a\rb\n"}), 0));
  EXPECT_EQ(sn.ReadConfig(), DefaultsWith("\"a\\rb\""));
  const RunResult next = Sn({"genres", "--", "frob"});
  ASSERT_TRUE(ExitedWith(next, 0));
  EXPECT_EQ(next.out, "") << "no prompt: the token was read";
  EXPECT_EQ(next.err, "");
}

// A key "23" tagged as a text must not come back as the number 23.
TEST_F(ConfigTest, RewriteKeepsTagsAndQuotedNumbers) {
  sn.WriteConfig("!!str 23: !!bool false\n'42': \"7\"\nrefresh_token: \"\"\n");
  ASSERT_TRUE(ExitedWith(Sn({"genres", "--", "frob"}, {.input = "tok\n"}), 0));
  EXPECT_EQ(sn.ReadConfig(), "!!str 23: !!bool false\n'42': \"7\"\nrefresh_token: tok\n");
}

// The file is edited while the run waits for its access token, as another
// run or the user would; saving the token keeps the edit.
TEST_F(ConfigTest, AnEditMadeDuringTheRunIsKeptWhenTheTokenIsSaved) {
  UseServer({.access_token = ""});
  const std::string edited =
      ConfigYaml({.api_host = server.Origin(), .refresh_token = "edited", .access_token = ""}) +
      "added: 1\n";
  server.SetTokenResponder([&](const RecordedRequest&) {
    sn.WriteConfig(edited);
    return Answer{.body = R"({"token":"access-new"})"};
  });
  ASSERT_TRUE(ExitedWith(Sn({"genres", "get", "--id=7"}), 0));
  std::string expected = edited;
  expected.replace(0, std::string("access_token: \"\"").size(), "access_token: access-new");
  EXPECT_EQ(sn.ReadConfig(), expected);
}

TEST_F(ConfigTest, UnusableFilesStopWithoutPromptOrChange) {
  struct Case {
    std::string content;
    std::string reason;
  };
  for (const Case& c : {Case{"a: [1, 2\n", "Error reading config file "},
                        Case{"- just\n- a list\n", "does not hold a YAML mapping"},
                        Case{"plain text", "does not hold a YAML mapping"}}) {
    sn.WriteConfig(c.content);
    const RunResult result = Sn({"genres", "--", "frob"}, {.input = "tok\n"});
    EXPECT_TRUE(ExitedWith(result, 1));
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(sn.ConfigPath().string()), std::string::npos) << result;
    EXPECT_NE(result.err.find(c.reason), std::string::npos) << result;
    EXPECT_EQ(sn.ReadConfig(), c.content);
  }
}

TEST_F(ConfigTest, ConfigThatIsADirectoryIsReported) {
  fs::create_directory(sn.ConfigPath());
  const RunResult result = Sn({"genres", "--", "frob"});
  EXPECT_TRUE(ExitedWith(result, 1));
  EXPECT_NE(
      result.err.find("Error reading config file " + sn.ConfigPath().string() + ": Is a directory"),
      std::string::npos)
      << result;
}

TEST_F(ConfigTest, MissingHomeIsFatal) {
  const RunResult result = Sn({"genres", "--", "frob"}, {.env = {{"HOME", ""}}});
  EXPECT_TRUE(ExitedWith(result, 1));
  EXPECT_TRUE(result.err.ends_with(" Error getting home directory: $HOME is not defined\n"))
      << result;
  EXPECT_TRUE(result.err.starts_with("20")) << "date-and-time prefix";
}

// $HOME comes from the environment, which anyone may have set.
TEST_F(ConfigTest, AHomeWithControlCharactersIsShownEscaped) {
  const fs::path home = sn.Home() / "ho\x1b[2Jme";
  fs::create_directory(home);
  std::ofstream(home / ".sonaris") << ConfigYaml({.api_host = server.Origin()});
  fs::permissions(home / ".sonaris", fs::perms(0600));
  const RunResult result = Sn({"-d", "genres", "get", "--id=7"}, {.env = {{"HOME", home}}});
  EXPECT_TRUE(ExitedWith(result, 0));
  EXPECT_TRUE(result.out.starts_with("Config loaded from " + sn.Home().string() +
                                     "/ho\\u001b[2Jme/.sonaris\n"))
      << result;
  EXPECT_EQ(result.out.find('\x1b'), std::string::npos) << result;
}

TEST_F(ConfigTest, UnwritableDirectoryFailsTheFirstWriteClearly) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes through directory permissions";
  fs::permissions(sn.Home(), fs::perms(0500));
  const RunResult result = Sn({"genres", "--", "frob"}, {.input = "tok\n"});
  fs::permissions(sn.Home(), fs::perms(0700));
  EXPECT_TRUE(ExitedWith(result, 1));
  EXPECT_NE(result.err.find("↳ Error writing default config file: "), std::string::npos) << result;
}

}  // namespace
}  // namespace sntest
