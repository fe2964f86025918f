// Settings from the environment, for unattended runs: SONARIS_REFRESH_TOKEN,
// SONARIS_API_HOST and SONARIS_CONFIG, and `sn --version`, which needs none.
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "e2e/client_checks.h"
#include "support/sn_test.h"

namespace sntest {
namespace {

namespace fs = std::filesystem;

// The prompt printed on stderr when a refresh token has to be typed.
constexpr const char* kTokenQuestion = "Enter refresh token: ";

// Names come in directory order, unsorted; they are only compared with empty or one-entry lists,
// where order cannot matter.
std::vector<std::string> Entries(const fs::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

// EXPECT rather than ASSERT, so a failed stat is recorded and a zeroed struct comes back.
struct stat StatOf(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info;
}

class EnvironmentTest : public SnTest {
 protected:
  // The variables of a CI job that has no configuration file of its own.
  std::map<std::string, std::string> Unattended(const std::string& token = "env-refresh") const {
    // Host and token both come from the environment, so no file is needed to reach the server.
    return {{"SONARIS_REFRESH_TOKEN", token}, {"SONARIS_API_HOST", server.Origin()}};
  }

  // Exactly one exchange, of token, then one GET with the access token it brought.
  void ExpectOneExchangeOf(const std::string& token) const {
    // Exactly one exchange, whose JSON body carries the given token, and exactly one GET, which
    // carries access-1.
    const auto exchanges = server.TokenRequests();
    ASSERT_EQ(exchanges.size(), 1u);
    EXPECT_EQ(exchanges[0].body, R"({"refreshtoken":")" + token + "\"}");
    const auto gets = server.GetRequests();
    ASSERT_EQ(gets.size(), 1u);
    EXPECT_EQ(gets[0].Header("Authorization"), "Bearer access-1");
  }
};

TEST_F(EnvironmentTest, ACiJobWithNoFileGetsCleanJsonAndLeavesNothing) {
  // Input is there to be read: a run that prompted would take it.
  const RunResult r = Sn({"genres", "get", "--id=7"}, {.env = Unattended(), .input = "typed\n"});
  ASSERT_TRUE(ExitedWith(r, 0));
  EXPECT_EQ(r.out, kOkOutput);
  EXPECT_EQ(r.err, "");
  ExpectOneExchangeOf("env-refresh");
  // No configuration file or anything else is created in the home.
  EXPECT_EQ(Entries(sn.Home()), std::vector<std::string>{});
}

TEST_F(EnvironmentTest, AFileOfAnotherAccountIsRefusedAndLeftAsItWas) {
  // What another account keeps: its own service and tokens, which this run
  // must not send anywhere, and a file it must get back as it was.
  const std::string theirs = ConfigYaml({.api_host = "http://127.0.0.1:1",
                                         .refresh_token = "their-refresh",
                                         .access_token = "their-access"}) +
                             "# their comment\n";
  sn.WriteConfig(theirs);
  // Uid and gid 65534 are set together; this chown needs root.
  ASSERT_EQ(::chown(sn.ConfigPath().c_str(), 65534, 65534), 0);
  const struct stat before = StatOf(sn.ConfigPath());

  // Refused as ~/.sonaris of another account always is: a run with its token
  // in the environment still reads the file for its other settings.
  const RunResult r = Sn({"genres", "get", "--id=7"}, {.env = Unattended()});
  ASSERT_TRUE(ExitedWith(r, 1));
  EXPECT_EQ(r.out, "");
  EXPECT_THAT(r.err, ::testing::HasSubstr("it is owned by uid 65534, not by you"));
  // Not even the host given in the environment is contacted.
  EXPECT_TRUE(server.Requests().empty());

  EXPECT_EQ(sn.ReadConfig(), theirs);
  const struct stat after = StatOf(sn.ConfigPath());
  EXPECT_EQ(after.st_uid, 65534u);
  EXPECT_EQ(after.st_mode, before.st_mode);
  // A changed inode would show that the file had been replaced through a rename.
  EXPECT_EQ(after.st_ino, before.st_ino) << "not replaced by a copy";
  // The home holds only the original file: no temporary or backup is left behind.
  EXPECT_EQ(Entries(sn.Home()), std::vector<std::string>{".sonaris"});
}

// Each variable alone, over a file of the user's own that it must not change.
struct OverrideCase {
  // Also the gtest name suffix.
  const char* name;
  std::map<std::string, std::string> env;  // "ORIGIN" stands for the server's
  std::string file_host;                   // "ORIGIN" likewise
  std::string exchanged;                   // the refresh token posted
};

class OverrideTest : public EnvironmentTest, public ::testing::WithParamInterface<OverrideCase> {
 protected:
  // Only the exact text "ORIGIN" is replaced; anything else is returned unchanged.
  std::string Origin(const std::string& text) const {
    return text == "ORIGIN" ? server.Origin() : text;
  }
};

TEST_P(OverrideTest, TheStoredAccessTokenIsNotSentAndTheFileIsKept) {
  const std::string mine = ConfigYaml({.api_host = Origin(GetParam().file_host),
                                       .refresh_token = "file-refresh",
                                       .access_token = "file-access"});
  sn.WriteConfig(mine);
  std::map<std::string, std::string> env;
  // Substitution is applied per value, so the cases can name the server without knowing its port.
  for (const auto& [name, value] : GetParam().env) env[name] = Origin(value);
  const RunResult r = Sn({"genres", "get", "--id=7"}, {.env = env});
  ASSERT_TRUE(ExitedWith(r, 0));
  EXPECT_EQ(r.out, kOkOutput);
  EXPECT_EQ(r.err, "");
  // RefreshToken exchanges the variable's token at the file's own host; ApiHost sends the file's
  // refresh token to the server named by the variable. In both, the one GET carries the freshly
  // exchanged access-1, never file-access.
  ExpectOneExchangeOf(GetParam().exchanged);
  // Byte for byte the same: no access token was cached into it.
  EXPECT_EQ(sn.ReadConfig(), mine);
}

INSTANTIATE_TEST_SUITE_P(
    Variables, OverrideTest,
    ::testing::Values(
        OverrideCase{
            "RefreshToken", {{"SONARIS_REFRESH_TOKEN", "env-refresh"}}, "ORIGIN", "env-refresh"},
        // Another service: the file's access token is not sent to it, nor its token saved.
        OverrideCase{
            "ApiHost", {{"SONARIS_API_HOST", "ORIGIN"}}, "http://127.0.0.1:1", "file-refresh"}),
    [](const auto& info) { return std::string(info.param.name); });

// A variable naming the file's own host does not stop the access token from being cached.
TEST_F(EnvironmentTest, TheSameApiHostKeepsCachingTheAccessToken) {
  UseServer({.refresh_token = "file-refresh", .access_token = ""});
  ASSERT_TRUE(ExitedWith(
      Sn({"genres", "get", "--id=7"}, {.env = {{"SONARIS_API_HOST", server.Origin()}}}), 0));
  EXPECT_TRUE(Contains(sn.ReadConfig(), "access_token: access-1")) << sn.ReadConfig();
}

TEST_F(EnvironmentTest, TheFlagComesFirstThenTheEnvironmentThenTheFile) {
  UseServer({.refresh_token = "file-refresh"});
  // -r beats SONARIS_REFRESH_TOKEN, which in turn beats the file's refresh_token.
  const RunResult r = Sn({"-r", "flag-refresh", "genres", "get", "--id=7"}, {.env = Unattended()});
  ASSERT_TRUE(ExitedWith(r, 0));
  ExpectOneExchangeOf("flag-refresh");
}

TEST_F(EnvironmentTest, DebugOutputSaysWhereEachSettingCameFrom) {
  const fs::path config = sn.Home() / "elsewhere.yaml";
  // The file's host is overridden by SONARIS_API_HOST, so only the environment's values reach the
  // server.
  WriteServerConfig(sn, "http://127.0.0.1:1", {.refresh_token = "file-refresh"});
  fs::rename(sn.ConfigPath(), config);
  const RunResult r =
      Sn({"-d", "genres", "get", "--id=7"},
         {.env = {{"SONARIS_CONFIG", config.string()},
                  {"SONARIS_API_HOST", server.Origin()},
                  {"SONARIS_REFRESH_TOKEN", "abcdefghijklmnopqrstuvwxyz0123456789ABCD"}}});
  ASSERT_TRUE(ExitedWith(r, 0));
  // The 40-character token is shown as its first 13 and last 13 characters joined by "...":
  // "abcdefghijklm" and "123456789ABCD".
  EXPECT_TRUE(r.out.starts_with("Config loaded from " + config.string() +
                                "\n"
                                "↳ Config file named by SONARIS_CONFIG\n"
                                "↳ api_host from SONARIS_API_HOST: " +
                                server.Origin() +
                                "\n"
                                "↳ refresh_token from SONARIS_REFRESH_TOKEN: "
                                "abcdefghijklm...123456789ABCD\n"
                                "↳ The stored access token is not used, and none is saved\n\n"))
      << r;
  EXPECT_FALSE(Contains(r.out, "abcdefghijklmnopqrstuvwxyz0123456789ABCD")) << "shortened";
}

TEST_F(EnvironmentTest, NoFileAndADebugRunSaysNoneWasCreated) {
  const RunResult r = Sn({"-d", "genres", "get", "--id=7"}, {.env = Unattended()});
  ASSERT_TRUE(ExitedWith(r, 0));
  // A run with the token in the environment creates no file where none was.
  EXPECT_TRUE(r.out.starts_with("No config file at " + sn.ConfigPath().string() +
                                "; none created, as SONARIS_REFRESH_TOKEN is set\n"))
      << r;
  EXPECT_FALSE(sn.ConfigExists());
}

TEST_F(EnvironmentTest, SonarisConfigIsCreatedPromptedForAndCachedIntoAsTheHomeFileIs) {
  const fs::path config = sn.Home() / "ci" / "sonaris.yaml";
  fs::create_directory(config.parent_path());
  const std::map<std::string, std::string> env{{"SONARIS_CONFIG", config.string()}};
  // genres -- frob makes no request, yet it still prompts and creates the named file.
  const RunResult first = Sn({"genres", "--", "frob"}, {.env = env, .input = "typed-refresh\n"});
  ASSERT_TRUE(ExitedWith(first, 0));
  EXPECT_TRUE(Contains(first.err, kTokenQuestion));
  EXPECT_TRUE(Contains(first.err, "↳ Config file created at " + config.string())) << first;
  ASSERT_TRUE(fs::exists(config));
  EXPECT_FALSE(sn.ConfigExists()) << "~/.sonaris is left alone";
  // A newly created file gets mode 0600.
  EXPECT_EQ(fs::status(config).permissions(), fs::perms(0600));

  // The file now names the test's server; the next run caches its access token there.
  fs::rename(config, sn.ConfigPath());
  // UseServer works on the home file, so the file is moved there for it and then back.
  UseServer({.refresh_token = "typed-refresh", .access_token = ""});
  fs::rename(sn.ConfigPath(), config);
  ASSERT_TRUE(ExitedWith(Sn({"genres", "get", "--id=7"}, {.env = env}), 0));
  ExpectOneExchangeOf("typed-refresh");
  std::ifstream file(config);
  const std::string cached((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
  EXPECT_TRUE(Contains(cached, "access_token: access-1")) << cached;
}

// A variable setting the run must refuse, and the exact fatal line it must print.
struct RefusedCase {
  const char* name;
  std::map<std::string, std::string> env;
  std::string message;
};

class RefusedEnvironmentTest : public EnvironmentTest,
                               public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedEnvironmentTest, StopsBeforeAnyRequestNamingTheVariable) {
  const RunResult r = Sn({"genres", "get", "--id=7"}, {.env = GetParam().env});
  EXPECT_TRUE(ExitedWith(r, 1));
  EXPECT_TRUE(IsFatalLine(r.err, GetParam().message)) << r;
  // The refusal comes before any request and before any file is created.
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_FALSE(sn.ConfigExists());
}

INSTANTIATE_TEST_SUITE_P(
    Values, RefusedEnvironmentTest,
    ::testing::Values(
        RefusedCase{"NotAnOrigin",
                    {{"SONARIS_REFRESH_TOKEN", "t"}, {"SONARIS_API_HOST", "ftp://example"}},
                    "Invalid SONARIS_API_HOST: \"ftp://example\" is not an http or https URL"},
        RefusedCase{"APassword",
                    {{"SONARIS_REFRESH_TOKEN", "t"}, {"SONARIS_API_HOST", "https://u:pw@h"}},
                    "Invalid SONARIS_API_HOST: it holds user information"},
        RefusedCase{"EmptyConfigPath",
                    {{"SONARIS_REFRESH_TOKEN", "t"}, {"SONARIS_CONFIG", ""}},
                    "Error reading config file: SONARIS_CONFIG is set but empty"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnvironmentTest, VersionNeedsNoHomeNoInputAndNoConfiguration) {
  // Standard input is closed, so any attempt to prompt would fail.
  const RunResult r = Sn({"--version"}, {.close_stdin = true});
  ASSERT_TRUE(ExitedWith(r, 0));
  EXPECT_EQ(r.err, "");
  std::vector<std::string> lines;
  // Splits on newlines, with no empty entry after a final newline. For "a\nb\n", ends at 1 and 3
  // give "a" and "b", then at reaches 4, the size, and the loop stops; a last line without a
  // newline is kept whole.
  for (std::size_t at = 0; at < r.out.size();) {
    const std::size_t end = r.out.find('\n', at);
    lines.push_back(r.out.substr(at, end - at));
    at = end == std::string::npos ? r.out.size() : end + 1;
  }
  // The program's own line, then libcurl, simdjson 3.x and yaml-cpp 0.x, in that order.
  ASSERT_EQ(lines.size(), 4u) << r;
  EXPECT_TRUE(lines[0].starts_with("sn ")) << r;
  EXPECT_TRUE(lines[1].starts_with("libcurl ")) << r;
  EXPECT_TRUE(lines[2].starts_with("simdjson 3.")) << r;
  EXPECT_TRUE(lines[3].starts_with("yaml-cpp 0.")) << r;
  // Nothing is created in the home.
  EXPECT_EQ(Entries(sn.Home()), std::vector<std::string>{});
}

}  // namespace
}  // namespace sntest
