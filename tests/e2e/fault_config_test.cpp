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
#include <thread>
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
      Shell(std::string(kNoRoomToWrite) + "exec \"$0\" genres -- frob", {.input = "tok\n"});
  EXPECT_TRUE(ExitedWith(r, 1));
  const std::string path = shell.ConfigPath().string();
  EXPECT_TRUE(IsFatalLine(AfterTokenPrompt(r.err),
                          "↳ Error saving config file: write " + path + ": File too large"))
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
  const RunResult r = Sn({"genres", "--", "frob"}, {.input = "tok\n"});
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
  const RunResult r = Sn({"genres", "--", "frob"}, {.input = "tok\n", .timeout = kBigFileTimeout});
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
  const RunResult r = Sn({"genres", "--", "frob"}, {.input = "tok\n", .timeout = kBigFileTimeout});
  EXPECT_TRUE(ExitedWith(r, 1));
  EXPECT_TRUE(IsFatalLine(r.err, "Error reading config file " + sn.ConfigPath().string() +
                                     ": the file nests collections more than 64 levels deep"))
      << r.err.substr(0, 300);
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(sn.ReadConfig() == junk);
}

// Runs killed by a signal at the moments that matter leave no copy of the file
// (and its secrets) beside it, and the file itself whole, old or new. Saving the
// token stops at the point SN_TEST_PAUSE names and takes the signal there: once the
// new content is in a file with no name yet, and once that file has a name beside
// the old one. A run also takes it while waiting for a slow answer, the token saved.
struct KillMoment {
  const char* name;
  const char* pause;  // the writer's point; none: once the server has the request
  bool named;         // a temporary file has a name beside the old one
  bool saved;         // the new file is in place before the signal comes
};

constexpr KillMoment kKillMoments[] = {
    {"filled, unnamed", "filled", false, false},
    {"named, not yet renamed", "named", true, false},
    {"waiting for the answer", nullptr, false, true},
};

class KilledRunTest : public FaultConfigTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    UseServer({.access_token = ""});
    // Under the configuration file's size limit of 1 MiB.
    sn.WriteConfig(sn.ReadConfig() + "filler: " + std::string(1000 * 1000, 'f') + "\n");
    old = sn.ReadConfig();
  }

  // Runs sn on the file as it was and sends it the signal at the moment; continues a
  // stopped run so that a signal held back can arrive.
  RunResult KillAt(const KillMoment& moment, int signal_number) {
    sn.WriteConfig(old);
    const std::size_t answered = server.GetRequests().size();
    RunOptions options;
    if (moment.pause != nullptr) {
      options.env["SN_TEST_PAUSE"] = moment.pause;
    } else {
      server.QueueGet({.delay = std::chrono::seconds(30)});  // outlasts the wait below
    }
    RunningChild run = sn.Start({"genres", "get", "--id=7"}, options);
    if (moment.pause != nullptr) {
      EXPECT_TRUE(run.WaitUntilStopped()) << "the writer never stopped at its point";
    } else {
      EXPECT_TRUE(HasRequestsBeyond(answered)) << "the request never came";
    }
    run.Signal(signal_number);
    run.Signal(SIGCONT);
    return run.Finish();
  }

  bool HasRequestsBeyond(std::size_t count) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (server.GetRequests().size() <= count) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  std::vector<std::string> TemporaryFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(sn.Home())) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with(".sonaris.")) names.push_back(name);
    }
    return names;
  }

  std::string old;
};

TEST_P(KilledRunTest, LeavesNoTemporaryFile) {
  const int signal_number = GetParam();
  // The writer holds back every other signal while the temporary has a name, until the
  // new file is in place.
  const bool held = signal_number != SIGKILL;
  for (const KillMoment& moment : kKillMoments) {
    SCOPED_TRACE(moment.name);
    const RunResult r = KillAt(moment, signal_number);
    EXPECT_EQ(r.signal, signal_number) << "the run ended at its signal: " << r;
    if (moment.named && !held) {
      EXPECT_EQ(TemporaryFiles().size(), 1u) << "killed while the temporary has a name";
      EXPECT_TRUE(ExitedWith(Sn({"genres", "--", "frob"}), 0)) << "the next run tidies up";
    }
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
    const bool saved = moment.saved || (moment.named && held);
    const std::string config = sn.ReadConfig();
    if (saved) {
      EXPECT_TRUE(Contains(config, "access_token: access-")) << "the new file, whole";
      EXPECT_TRUE(Contains(config, "\nfiller: " + std::string(1000 * 1000, 'f') + "\n"));
    } else {
      EXPECT_TRUE(config == old) << "the old file, whole";
    }
    const RunResult next = Sn({"genres", "get", "--id=7"});
    EXPECT_TRUE(ExitedWith(next, 0));
    EXPECT_EQ(next.out, kOkOutput);
  }
}

INSTANTIATE_TEST_SUITE_P(Signals, KilledRunTest,
                         ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGKILL),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

TEST_F(FaultConfigTest, TemporaryFilesOfAKilledRunAreRemovedByTheNext) {
  WriteServerConfig(shell, server.Origin());
  for (const char* name : {".sonaris.tmp-Ab12Cd", ".sonaris.backup"}) {
    std::ofstream(shell.Home() / name) << "refresh_token: secret\n";
  }
  ASSERT_TRUE(ExitedWith(Shell("exec \"$0\" genres -- frob"), 0));
  EXPECT_FALSE(fs::exists(shell.Home() / ".sonaris.tmp-Ab12Cd"));
  EXPECT_TRUE(fs::exists(shell.Home() / ".sonaris.backup")) << "a file of the user's own";
}

struct HomeCase {
  const char* name;
  std::string script;  // run with the token "tok" on standard input
  std::string message;
};

// Cases show by name in the test list and in failures, not as bytes.
void PrintTo(const HomeCase& c, std::ostream* os) { *os << c.name; }

class HomeTest : public FaultConfigTest, public ::testing::WithParamInterface<HomeCase> {};

TEST_P(HomeTest, AHomeThatCannotHoldTheFileIsFatal) {
  const RunResult r = Shell(GetParam().script, {.input = "tok\n"});
  EXPECT_TRUE(ExitedWith(r, 1));
  EXPECT_TRUE(IsFatalLine(AfterTokenPrompt(r.err), GetParam().message)) << r;
}

INSTANTIATE_TEST_SUITE_P(
    Homes, HomeTest,
    ::testing::Values(
        HomeCase{"Unset", "unset HOME; exec \"$0\" genres -- frob",
                 "Error getting home directory: "},
        HomeCase{"Nowhere", "HOME=/nonexistent/sn-home exec \"$0\" genres -- frob",
                 "↳ Error writing default config file: open /nonexistent/sn-home/.sonaris: No such "
                 "file or directory"},
        HomeCase{"ARegularFile", "touch plain; HOME=$PWD/plain exec \"$0\" genres -- frob",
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
