// Hostile surroundings: configuration files that cannot be used or written,
// a missing home, and standard output that is closed or stops reading. Runs
// that need a shell around the program (limits, closed descriptors, pipes)
// go through bash, with the program as "$0".
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/client_checks.h"
#include "support/sn_test.h"

namespace sntest {
namespace {

namespace fs = std::filesystem;

class FaultConfigTest : public SnTest {
 protected:
  FaultConfigTest() : shell("/bin/bash") {}

  // Runs script in bash inside the shell runner's home, with "$0" naming sn.
  RunResult Shell(const std::string& script, const RunOptions& options = {}) const {
    return shell.Run({"-c", script, SN_BINARY}, options);
  }

  std::size_t FilesIn(const fs::path& directory) const {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(directory), fs::directory_iterator()));
  }

  SnRunner shell;
};

// A write that fails half-way, as on a full disk: the file size limit is 0 and
// the signal it raises is ignored, so write() itself fails. This works for
// root too, for whom permissions do not bite.
constexpr const char* kNoRoomToWrite = "trap '' XFSZ; ulimit -f 0; ";

TEST_F(FaultConfigTest, AFailedRewriteKeepsTheOldFileWhole) {
  const std::string old = "refresh_token: \"\"\nzeta: [1, 2]  # a comment the rewrite would lose\n";
  shell.WriteConfig(old);
  const RunResult r =
      Shell(std::string(kNoRoomToWrite) + "exec \"$0\" genres frob", {.input = "tok\n"});
  EXPECT_TRUE(ExitedWith(r, 1));
  const std::string path = shell.ConfigPath().string();
  EXPECT_TRUE(IsFatalLine(r.err, "↳ Error saving config file: write " + path + ": File too large"))
      << r;
  EXPECT_EQ(shell.ReadConfig(), old);
  EXPECT_EQ(shell.ConfigMode(), 0600u);
  EXPECT_EQ(FilesIn(shell.Home()), 1u) << "the temporary file is removed";
}

// The token exchange cannot save its token: the run goes on with it.
TEST_F(FaultConfigTest, AnAccessTokenThatCannotBeSavedStillServesTheRun) {
  WriteServerConfig(shell, server.Origin(), {.access_token = ""});
  const std::string old = shell.ReadConfig();
  const RunResult r = Shell(std::string(kNoRoomToWrite) + "exec \"$0\" genres get --id=7");
  ASSERT_TRUE(ExitedWith(r, 0));
  EXPECT_EQ(r.out, kOkOutput);
  EXPECT_TRUE(IsFatalLine(r.err, "Could not save the new access token: write " +
                                     shell.ConfigPath().string() + ": File too large"))
      << r;
  ASSERT_EQ(server.GetRequests().size(), 1u);
  EXPECT_EQ(server.GetRequests()[0].Header("Authorization"), "Bearer access-1");
  EXPECT_EQ(shell.ReadConfig(), old);
  EXPECT_EQ(FilesIn(shell.Home()), 1u);
}

TEST_F(FaultConfigTest, AReadOnlyFileInAReadOnlyDirectoryIsKept) {
  if (::geteuid() == 0)
    GTEST_SKIP() << "root writes through permissions; see AFailedRewriteKeepsTheOldFileWhole";
  const std::string old = "refresh_token: \"\"\n";
  sn.WriteConfig(old, fs::perms(0400));
  fs::permissions(sn.Home(), fs::perms(0500));
  const RunResult r = Sn({"genres", "frob"}, {.input = "tok\n"});
  fs::permissions(sn.Home(), fs::perms(0700));
  EXPECT_TRUE(ExitedWith(r, 1));
  EXPECT_TRUE(IsFatalLine(r.err, "↳ Error saving config file: open " + sn.ConfigPath().string() +
                                     ": Permission denied"))
      << r;
  EXPECT_EQ(sn.ReadConfig(), old);
}

// Aliases make a small file stand for a huge tree; nothing may expand it.
TEST_F(FaultConfigTest, AYamlAliasBombIsNeitherExpandedNorLost) {
  std::string bomb = "a0: &a0 [x, x, x, x, x, x, x, x, x, x]\n";
  for (int level = 1; level <= 9; ++level) {
    const std::string prior = "*a" + std::to_string(level - 1);
    bomb.append("a").append(std::to_string(level)).append(": &a");
    bomb.append(std::to_string(level)).append(" [").append(prior);
    for (int k = 1; k < 10; ++k) bomb += ", " + prior;
    bomb += "]\n";
  }
  UseServer({.access_token = ""});
  const std::string config = sn.ReadConfig() + bomb;
  sn.WriteConfig(config);
  const RunResult r = Sn({"-dV", "genres", "get", "--id=7"});
  ASSERT_TRUE(ExitedWith(r, 0)) << r.err;
  EXPECT_LT(r.out.size(), 64u * 1024) << "the report shows the aliases, not their expansion";
  const std::string rewritten = sn.ReadConfig();
  EXPECT_TRUE(Contains(rewritten, "access_token: access-1")) << rewritten;
  EXPECT_LT(rewritten.size(), 4 * config.size()) << "the rewrite keeps the aliases";
  EXPECT_TRUE(Contains(rewritten, "a9: ")) << rewritten;
}

// Big files take seconds under the sanitizers on a loaded machine: the runs
// get a time limit far above that, which only a hang reaches.
constexpr std::chrono::seconds kBigFileTimeout{100};

TEST_F(FaultConfigTest, ATenMegabyteFileIsRefusedUnread) {
  const std::string big = "big: " + std::string(10 << 20, 'z') + "\nrefresh_token: \"\"\n";
  sn.WriteConfig(big);
  const RunResult r = Sn({"genres", "frob"}, {.input = "tok\n", .timeout = kBigFileTimeout});
  EXPECT_TRUE(ExitedWith(r, 1));
  EXPECT_TRUE(IsFatalLine(r.err, "Error reading config file " + sn.ConfigPath().string() +
                                     ": it is larger than 1 MiB (10485784 bytes)"))
      << r.err.substr(0, 300);
  EXPECT_TRUE(sn.ReadConfig() == big);
}

// The YAML parser took 18 seconds to refuse ten megabytes of this; the largest
// file read is refused before it is parsed.
TEST_F(FaultConfigTest, AMebibyteOfNonsenseStopsWithoutAChange) {
  const std::string junk(1 << 20, '[');
  sn.WriteConfig(junk);
  const RunResult r = Sn({"genres", "frob"}, {.input = "tok\n", .timeout = kBigFileTimeout});
  EXPECT_TRUE(ExitedWith(r, 1));
  EXPECT_TRUE(IsFatalLine(r.err, "Error reading config file " + sn.ConfigPath().string() +
                                     ": the file nests collections more than 64 levels deep"))
      << r.err.substr(0, 300);
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(sn.ReadConfig() == junk);
}

// Runs killed by a signal at moments spread over their whole course, from
// start-up through reading the file, the token exchange and saving the token
// to waiting for a slow answer, leave no copy of the file (and its secrets)
// beside it. A megabyte of other settings makes reading and writing take a
// while. The loop is bounded and every run ends at its signal.
class KilledRunTest : public FaultConfigTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    WriteServerConfig(shell, server.Origin(), {.access_token = ""});
    shell.WriteConfig(shell.ReadConfig() + "filler: " + std::string(1000 * 1000, 'f') + "\n");
    server.SetGetFallback({.delay = std::chrono::seconds(8)});  // outlasts every delay below
  }

  // Starts sn in the background once per delay, with the file as it was, and
  // sends it the signal after the delay; prints each run's status.
  RunResult KillAtIntervals(int signal_number) const {
    constexpr const char* kScript =
        "set -m; exec 2>/dev/null; cp .sonaris base\n"
        "for delay in 0 0.002 0.005 0.01 0.02 0.05 0.1 0.2 0.3 0.5 0.8 1.2 1.6 2.5 4; do\n"
        "  cp base .sonaris; \"$0\" genres get --id=7 >/dev/null & pid=$!\n"
        "  sleep $delay; kill -$SIGNAL $pid; wait $pid; echo \"status $?\"\n"
        "done; rm base\n";
    return Shell(kScript, {.env = {{"SIGNAL", std::to_string(signal_number)}},
                           .timeout = std::chrono::seconds(100)});
  }

  std::vector<std::string> TemporaryFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(shell.Home())) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with(".sonaris.")) names.push_back(name);
    }
    return names;
  }
};

TEST_P(KilledRunTest, LeavesNoTemporaryFile) {
  const int signal_number = GetParam();
  const RunResult r = KillAtIntervals(signal_number);
  ASSERT_TRUE(ExitedWith(r, 0));
  const std::string status = "status " + std::to_string(128 + signal_number) + "\n";
  std::string expected;
  for (int run = 0; run < 15; ++run) expected += status;
  EXPECT_EQ(r.out, expected) << "every run ended at its signal";
  EXPECT_FALSE(server.TokenRequests().empty()) << "no run got as far as saving a token";
  if (signal_number == SIGKILL) {
    EXPECT_TRUE(ExitedWith(Shell("exec \"$0\" genres frob"), 0)) << "the next run tidies up";
  }
  EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
  // What is left is the old file or the new one, whole.
  const RunResult next =
      Shell("exec \"$0\" genres get --id=7", {.timeout = std::chrono::seconds(100)});
  EXPECT_TRUE(ExitedWith(next, 0));
  EXPECT_TRUE(Contains(shell.ReadConfig(), "filler: fff"));
}

INSTANTIATE_TEST_SUITE_P(Signals, KilledRunTest,
                         ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGKILL),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

TEST_F(FaultConfigTest, TemporaryFilesOfAKilledRunAreRemovedByTheNext) {
  WriteServerConfig(shell, server.Origin());
  for (const char* name : {".sonaris.tmp-Ab12Cd", ".sonaris.backup"}) {
    std::ofstream(shell.Home() / name) << "refresh_token: secret\n";
  }
  ASSERT_TRUE(ExitedWith(Shell("exec \"$0\" genres frob"), 0));
  EXPECT_FALSE(fs::exists(shell.Home() / ".sonaris.tmp-Ab12Cd"));
  EXPECT_TRUE(fs::exists(shell.Home() / ".sonaris.backup")) << "a file of the user's own";
}

struct HomeCase {
  const char* name;
  std::string script;  // run with the token "tok" on standard input
  std::string message;
};

class HomeTest : public FaultConfigTest, public ::testing::WithParamInterface<HomeCase> {};

TEST_P(HomeTest, AHomeThatCannotHoldTheFileIsFatal) {
  const RunResult r = Shell(GetParam().script, {.input = "tok\n"});
  EXPECT_TRUE(ExitedWith(r, 1));
  EXPECT_TRUE(IsFatalLine(r.err, GetParam().message)) << r;
}

INSTANTIATE_TEST_SUITE_P(
    Homes, HomeTest,
    ::testing::Values(
        HomeCase{"Unset", "unset HOME; exec \"$0\" genres frob", "Error getting home directory: "},
        HomeCase{"Nowhere", "HOME=/nonexistent/sn-home exec \"$0\" genres frob",
                 "↳ Error writing default config file: open /nonexistent/sn-home/.sonaris: No such "
                 "file or directory"},
        HomeCase{"ARegularFile", "touch plain; HOME=$PWD/plain exec \"$0\" genres frob",
                 "Error reading config file "}),
    [](const auto& info) { return info.param.name; });

// Output that nobody reads is no error: nothing on standard error, no hang.
// The answer is larger than a pipe holds, so the program is still writing
// when the reader goes.
class ClosedOutputTest : public FaultConfigTest {
 protected:
  void SetUp() override {
    WriteServerConfig(shell, server.Origin());
    std::string body = "{\"items\":[0";
    for (int i = 1; i < 200000; ++i) body.append(",").append(std::to_string(i));
    server.SetGetFallback({.body = body + "]}"});
  }
};

TEST_F(ClosedOutputTest, APipeClosedEarlyEndsTheProgramQuietly) {
  const RunResult r =
      Shell("\"$0\" genres get --id=7 | head -n 1; echo \"status ${PIPESTATUS[0]}\"");
  ASSERT_TRUE(ExitedWith(r, 0));
  EXPECT_EQ(r.out, "{\nstatus " + std::to_string(128 + SIGPIPE) + "\n");
  EXPECT_EQ(r.err, "");
}

// With SIGPIPE ignored, as some parents leave it, writes fail instead; they
// are ignored.
TEST_F(ClosedOutputTest, APipeClosedEarlyWithSigpipeIgnoredIsNoError) {
  const RunResult r =
      Shell("trap '' PIPE; \"$0\" genres get --id=7 | head -n 1; echo \"status ${PIPESTATUS[0]}\"");
  ASSERT_TRUE(ExitedWith(r, 0));
  EXPECT_EQ(r.out, "{\nstatus 0\n");
  EXPECT_EQ(r.err, "");
}

TEST_F(ClosedOutputTest, AClosedStandardOutputIsNoError) {
  for (const std::string command : {"\"$0\" genres get --id=7", "\"$0\" --help", "\"$0\" genres"}) {
    const RunResult r = Shell(command + " >&-; echo \"status $?\"");
    ASSERT_TRUE(ExitedWith(r, 0));
    EXPECT_EQ(r.out, "status 0\n") << command;
    EXPECT_EQ(r.err, "") << command;
  }
}

}  // namespace
}  // namespace sntest
