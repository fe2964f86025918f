// What happens to the configuration file while a run holds it: another
// program swaps it for a link, replaces it, edits it or deletes it in the
// middle of the run's exchange or GET. The test server does it while it
// answers, so the moment is the run's own, not a guess. The run goes on with
// its new token, says in one line why it saved nothing, and nothing but the
// file it checked is ever written.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>

#include "e2e/client_checks.h"
#include "support/sn_test.h"

namespace sntest {
namespace {

namespace fs = std::filesystem;

std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void PutFile(const fs::path& path, const std::string& content, fs::perms mode) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
  fs::permissions(path, mode);
}

// What lies at a path without following a link, and what a file holds.
std::string Snapshot(const fs::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return "nothing";
  return std::to_string(info.st_ino) + " " + std::to_string(info.st_mode) + " " +
         std::to_string(info.st_uid) + ":" + std::to_string(info.st_gid) + " " +
         (S_ISLNK(info.st_mode) ? fs::read_symlink(path).string() : FileText(path));
}

const std::string kVictim = "name: victim\nlist: [1, 2]\n";
const std::string kEdit = "# edited by hand meanwhile\n";

struct MidRunCase {
  const char* name;
  // Done to the file (at home/.sonaris) by another program during the exchange.
  std::function<void(const fs::path& home, const fs::path& config)> act;
  std::string message;  // of the one line on standard error; <path> for the file, <origin>
};
void PrintTo(const MidRunCase& c, std::ostream* os) { *os << c.name; }

class ConfigChangedMidExchangeTest : public SnTest,
                                     public ::testing::WithParamInterface<MidRunCase> {};

TEST_P(ConfigChangedMidExchangeTest, SavesNothingSaysWhyAndGoesOn) {
  UseServer({.access_token = ""});
  PutFile(sn.Home() / "victim", kVictim, fs::perms(0640));
  std::string after;  // what lies there once the other program is done
  server.SetTokenResponder([&](const RecordedRequest&) {
    GetParam().act(sn.Home(), sn.ConfigPath());
    after = Snapshot(sn.ConfigPath());
    return Answer{.body = R"({"token":"access-new"})"};
  });
  const std::string victim = Snapshot(sn.Home() / "victim");

  const RunResult r = Sn({"genres", "get", "--id=7"});
  ASSERT_TRUE(ExitedWith(r, 0));
  EXPECT_EQ(r.out, kOkOutput);
  std::string message = GetParam().message;
  message.replace(message.find("<path>"), 6, sn.ConfigPath().string());
  if (const std::size_t at = message.find("<origin>"); at != std::string::npos) {
    message.replace(at, 8, server.Origin());
  }
  EXPECT_EQ(LogMessages(r.err),
            std::vector<std::string>{"Could not save the new access token: " + message})
      << r;
  ASSERT_EQ(server.GetRequests().size(), 1u);
  EXPECT_EQ(server.GetRequests()[0].Header("Authorization"), "Bearer access-new");
  EXPECT_EQ(Snapshot(sn.ConfigPath()), after);
  EXPECT_EQ(Snapshot(sn.Home() / "victim"), victim);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ConfigChangedMidExchangeTest,
    ::testing::Values(
        MidRunCase{"SwappedForALink",
                   [](const fs::path& home, const fs::path& config) {
                     fs::create_symlink("victim", home / "l");
                     fs::rename(home / "l", config);  // as mv -T: the name changes at once
                   },
                   "<path>: it was replaced or removed while this run held it; nothing written"},
        MidRunCase{"ReplacedByAnEditor",  // as sed -i: a new file takes the name
                   [](const fs::path& home, const fs::path& config) {
                     PutFile(home / "edited", FileText(config) + kEdit, fs::perms(0600));
                     fs::rename(home / "edited", config);
                   },
                   "<path>: it was replaced or removed while this run held it; nothing written"},
        MidRunCase{"PointedAtAnotherHost",
                   [](const fs::path&, const fs::path& config) {
                     PutFile(config,
                             ConfigYaml({.api_host = "http://127.0.0.1:9", .access_token = ""}),
                             fs::perms(0600));
                   },
                   "<path>: its api_host is now \"http://127.0.0.1:9\", not \"<origin>\" as this "
                   "run read it; nothing written"},
        MidRunCase{"Deleted", [](const fs::path&, const fs::path& config) { fs::remove(config); },
                   "<path>: it was replaced or removed while this run held it; nothing written"}),
    [](const auto& info) { return std::string(info.param.name); });

class ConfigDeletedTest : public SnTest {
 protected:
  // The run served its answer with the new token, and said in one line why
  // the file did not get it.
  void ExpectServedUnsaved(const RunResult& r, const std::string& reason) const {
    ASSERT_TRUE(ExitedWith(r, 0));
    EXPECT_EQ(r.out, kOkOutput);
    EXPECT_EQ(LogMessages(r.err),
              std::vector<std::string>{"Could not save the new access token: " +
                                       sn.ConfigPath().string() + ": " + reason})
        << r;
  }
};

// The last moment: the new file is complete and named, and only the rename is
// left, when another program edits the file in place.
TEST_F(ConfigDeletedTest, AnEditJustBeforeTheRenameIsKept) {
  UseServer({.access_token = ""});
  RunningChild run = sn.Start({"genres", "get", "--id=7"}, {.env = {{"SN_TEST_PAUSE", "named"}}});
  ASSERT_TRUE(run.WaitUntilStopped());
  const std::string edited = sn.ReadConfig() + kEdit;
  PutFile(sn.ConfigPath(), edited, fs::perms(0600));
  run.Signal(SIGCONT);
  ExpectServedUnsaved(run.Finish(), "another program changed it meanwhile; nothing written");
  EXPECT_EQ(sn.ReadConfig(), edited);
  EXPECT_EQ(std::distance(fs::directory_iterator(sn.Home()), fs::directory_iterator()), 1)
      << "no temporary file is left";
}

// A file deleted before the exchange is not made again: it would hold the
// default api_host and the token of the host that issued it.
TEST_F(ConfigDeletedTest, DuringTheGetIsNotCreatedAgain) {
  UseServer({.access_token = "expired"});
  server.SetGetResponder([&](const RecordedRequest& request) {
    if (request.Header("Authorization") == "Bearer access-1") return Answer{};
    fs::remove(sn.ConfigPath());
    return Answer{.status = 401};
  });
  ExpectServedUnsaved(Sn({"genres", "get", "--id=7"}),
                      "it no longer exists, and sn creates it only on a first run; nothing "
                      "written");
  EXPECT_TRUE(fs::is_empty(sn.Home())) << "neither the file nor a temporary one";
}

// No save makes the file larger than any run would read.
TEST_F(ConfigDeletedTest, ASaveThatWouldPassTheSizeLimitIsRefused) {
  UseServer({.access_token = ""});
  std::string config = sn.ReadConfig() + "# ";
  config += std::string((1u << 20) - config.size() - 1, '.') + "\n";
  sn.WriteConfig(config);
  const std::string token(200, 't');
  server.SetTokenResponder(
      [&](const RecordedRequest&) { return Answer{.body = R"({"token":")" + token + "\"}"}; });
  ExpectServedUnsaved(Sn({"genres", "get", "--id=7"}),
                      "written, it would be 1048774 bytes, larger than the 1 MiB a config file "
                      "may hold; nothing written");
  EXPECT_EQ(sn.ReadConfig(), config);
}

}  // namespace
}  // namespace sntest
