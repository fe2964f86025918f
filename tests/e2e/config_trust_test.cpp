// The configuration file is a small regular file of the user's own: real
// files, modes, owners, devices and FIFOs that a run refuses before any
// request, touching nothing; and what it still uses, with a word.
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "e2e/client_checks.h"
#include "support/sn_test.h"

namespace sntest {
namespace {

namespace fs = std::filesystem;

// Another user, for files made as root (CI runs as root).
constexpr uid_t kOtherUid = 65534;

// One refusal case: a setup that places something at the configuration path, and the exact reason
// the run must print. Cases with needs_root are skipped unless the effective uid is 0.
struct Refusal {
  // Also the gtest name suffix, through the naming lambda of the instantiation, and what PrintTo
  // shows.
  const char* name;
  bool needs_root;  // to chown, or to make a device node
  // Puts something at .sonaris, given the home and a working configuration.
  std::function<void(const SnRunner& sn, const std::string& config)> make;
  // Besides "<home>", the test replaces "<me>" with the effective uid, after "<home>" has been
  // replaced.
  std::string reason;  // "<home>" stands for the home directory
};
// Lets gtest print a failing parameter by its name instead of a byte dump of the struct.
void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

// Every case runs the same body; only the Refusal parameter differs.
class ConfigTrustTest : public SnTest, public ::testing::WithParamInterface<Refusal> {
 protected:
  // What lies at a path, without following a link: kind, owner, mode, size.
  static std::string Describe(const fs::path& path) {
    // The fingerprint holds mode (kind and permission bits), owner uid, size and device number, so
    // a chmod, chown, rewrite or change of kind between two calls makes the strings differ.
    struct stat info {};
    // A missing path gives "nothing", so a case with no file still compares equal before and
    // after, and a file created by the run would show.
    if (::lstat(path.c_str(), &info) != 0) return "nothing";
    return std::to_string(info.st_mode) + " " + std::to_string(info.st_uid) + " " +
           std::to_string(info.st_size) + " " + std::to_string(info.st_rdev);
  }
};

// Replaces every non-overlapping match, left to right. For example, Replace("aa", "a", "aa") first
// gives "aaa" with the search resuming at 2, then "aaaa" at 4, then stops.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
    text.replace(at, from.size(), to);
    // Skipping past the inserted text keeps a replacement that contains `from` from being matched
    // again.
    at += to.size();
  }
  return text;
}

TEST_P(ConfigTrustTest, StopsBeforeAnyRequestAndTouchesNothing) {
  // Skipped rather than failed, so unprivileged runs still cover the cases that need no chown or
  // mknod.
  if (GetParam().needs_root && ::geteuid() != 0) GTEST_SKIP() << "needs root";
  // With no access token cached, a run that went past the checks would have to exchange the
  // refresh token, and the empty TokenRequests check below would catch that.
  UseServer({.access_token = ""});
  // Read before the removal, so each make lambda can write the working configuration back in its
  // own form.
  const std::string config = sn.ReadConfig();
  // A free path is needed: creating a link, FIFO or node fails on a name that already exists.
  fs::remove(sn.ConfigPath());
  // Any setup failure throws, which fails the test before the run.
  GetParam().make(sn, config);
  // A link target is joined onto the home: a relative target such as "gone" becomes <home>/gone,
  // while an absolute one such as /dev/zero replaces the left side and stays as it is.
  const fs::path target = fs::is_symlink(sn.ConfigPath())
                              ? fs::absolute(sn.Home() / fs::read_symlink(sn.ConfigPath()))
                              : sn.ConfigPath();
  // Both the link and whatever it points at are fingerprinted, so writing through the link and
  // replacing the link are both caught.
  const std::string link_before = Describe(sn.ConfigPath());
  const std::string target_before = Describe(target);

  // The input line would answer a token prompt; a refused run must neither take it nor reach the
  // server.
  const RunResult r = Sn({"genres", "get", "--id=7"}, {.input = "tok\n"});
  EXPECT_TRUE(ExitedWith(r, 1));
  EXPECT_EQ(r.out, "");
  // "<home>" is substituted here and "<me>" inside the expected line, so each expected reason is
  // written once for any home and uid.
  const std::string reason = Replace(GetParam().reason, "<home>", sn.Home().string());
  EXPECT_TRUE(IsFatalLine(r.err, "Error reading config file " + sn.ConfigPath().string() + ": " +
                                     Replace(reason, "<me>", std::to_string(::geteuid()))))
      << r;
  // Neither a token exchange nor a GET may have happened.
  EXPECT_TRUE(server.TokenRequests().empty());
  EXPECT_TRUE(server.GetRequests().empty());
  // Same kind, mode, owner, size and device as before the run.
  EXPECT_EQ(Describe(sn.ConfigPath()), link_before);
  EXPECT_EQ(Describe(target), target_before);
}

// Writes, then sets the mode, then chowns only when the owner differs from the effective uid.
// Cases passing their own uid therefore never call chown, and a failed chown throws so no case
// runs with the wrong owner.
void WriteFile(const fs::path& path, const std::string& content, mode_t mode, uid_t owner) {
  std::ofstream(path, std::ios::binary) << content;
  ::chmod(path.c_str(), mode);
  // chown sets the group to the same number as the owner.
  if (owner != ::geteuid() && ::chown(path.c_str(), owner, owner) != 0) {
    throw std::runtime_error("chown " + path.string());
  }
}

// The naming lambda makes each case's name the test suffix, such as
// Files/ConfigTrustTest.StopsBeforeAnyRequestAndTouchesNothing/Fifo.
INSTANTIATE_TEST_SUITE_P(
    Files, ConfigTrustTest,
    ::testing::Values(
        Refusal{"WritableByEveryone", false,
                [](const SnRunner& sn, const std::string& config) {
                  // The user's own file with valid content; only the mode 0666 is at fault.
                  WriteFile(sn.ConfigPath(), config, 0666, ::geteuid());
                },
                "it is writable by group or others (mode 0666); fix it with: chmod 600 "
                "<home>/.sonaris"},
        // /dev/null became a regular file holding the token when the rewrite
        // was renamed over it; this node is one of the test's own.
        Refusal{"LinkToANullDevice", true,
                [](const SnRunner& sn, const std::string&) {
                  // A character device node made inside the home, so the reason can name
                  // <home>/null.
                  const fs::path node = sn.Home() / "null";
                  if (::mknod(node.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0) {
                    throw std::runtime_error("mknod");
                  }
                  // Only the link sits at the configuration path; the node is its target.
                  fs::create_symlink(node, sn.ConfigPath());
                },
                "it is a symbolic link to <home>/null, which is a character device, not a "
                "regular file"},
        Refusal{"LinkToZero", false,
                [](const SnRunner& sn, const std::string&) {
                  // Only a link is created, so no root is needed even though the target is a
                  // device.
                  fs::create_symlink("/dev/zero", sn.ConfigPath());
                },
                "it is a symbolic link to /dev/zero, which is a character device, not a regular "
                "file"},
        Refusal{"Fifo", false,
                [](const SnRunner& sn, const std::string&) {
                  // A FIFO opened for reading blocks until a writer comes, so a run that opened it
                  // would hang instead of exiting.
                  if (::mkfifo(sn.ConfigPath().c_str(), 0600) != 0) {
                    throw std::runtime_error("mkfifo");
                  }
                },
                "it is a FIFO, not a regular file"},
        Refusal{"LinkToNothing", false,
                [](const SnRunner& sn, const std::string&) {
                  // A dangling link: its target is never created.
                  fs::create_symlink(sn.Home() / "gone", sn.ConfigPath());
                },
                "it is a symbolic link to <home>/gone, which does not exist"},
        Refusal{"LargerThanOneMebibyte", false,
                [](const SnRunner& sn, const std::string& config) {
                  // The padding is a YAML comment of 1 << 20 = 1048576 dots, so the content stays
                  // valid and the file exceeds 1 MiB by the configuration's size plus the "# " and
                  // the newline.
                  WriteFile(sn.ConfigPath(), config + "# " + std::string(1 << 20, '.') + "\n", 0600,
                            ::geteuid());
                },
                "it is larger than 1 MiB"},
        // Root with another user's HOME: that user's file, that user's link
        // into a place of root's, or that user's directory.
        Refusal{"AnotherUsersFile", true,
                [](const SnRunner& sn, const std::string& config) {
                  // Valid content at mode 0600; the only fault is the owner.
                  WriteFile(sn.ConfigPath(), config, 0600, kOtherUid);
                },
                "it is owned by uid 65534, not by you (uid <me>)"},
        Refusal{"AnotherUsersLink", true,
                [](const SnRunner& sn, const std::string& config) {
                  // The target belongs to the running user (root here), and only the link itself
                  // is given away below.
                  WriteFile(sn.Home() / "roots", config, 0600, ::geteuid());
                  fs::create_symlink(sn.Home() / "roots", sn.ConfigPath());
                  // lchown changes the link, not the file it points at.
                  if (::lchown(sn.ConfigPath().c_str(), kOtherUid, kOtherUid) != 0) {
                    throw std::runtime_error("lchown");
                  }
                },
                "it is a symbolic link owned by uid 65534, not by you (uid <me>)"},
        // Read as YAML, each line is a key with no value: a mapping, but no configuration.
        Refusal{"ShadowLike", true,
                [](const SnRunner& sn, const std::string&) {
                  // The owner stays root, who runs the case, so ownership passes and the refusal
                  // has to come from the content.
                  WriteFile(sn.ConfigPath(),
                            "root:*:19000:0:99999:7:::\ndaemon:*:19000:0:99999:7:::\n", 0640,
                            ::geteuid());
                  if (::chown(sn.ConfigPath().c_str(), 0, kOtherUid) != 0) {
                    throw std::runtime_error("chown");
                  }
                },
                "it is no configuration file of sn's: it holds none of the settings "
                "access_token, api_host, refresh_token, retries_delay_ms, retries_max, timeout_ms"},
        Refusal{"AList", false,
                [](const SnRunner& sn, const std::string&) {
                  // A YAML sequence, so the check on the document's kind fires rather than the one
                  // on its settings.
                  WriteFile(sn.ConfigPath(), "- api_host\n- refresh_token\n", 0600, ::geteuid());
                },
                "the file does not hold a YAML mapping"},
        Refusal{"InADirectoryOthersMayWrite", false,
                [](const SnRunner& sn, const std::string& config) {
                  WriteFile(sn.ConfigPath(), config, 0600, ::geteuid());
                  // 0777 without the sticky bit; the sticky 01777 home in
                  // AStickyDirectoryServesAndARewriteKeepsTheGroup is accepted.
                  fs::permissions(sn.Home(), fs::perms(0777));
                },
                "its directory <home> is writable by group or others (mode 0777)"},
        Refusal{"InAnotherUsersDirectory", true,
                [](const SnRunner& sn, const std::string& config) {
                  // The file passes on its own; only the directory's owner is at fault.
                  WriteFile(sn.ConfigPath(), config, 0600, ::geteuid());
                  if (::chown(sn.Home().c_str(), kOtherUid, kOtherUid) != 0) {
                    throw std::runtime_error("chown");
                  }
                },
                "its directory <home> is owned by uid 65534, not by you (uid <me>)"},
        Refusal{"AnotherUsersHome", true,
                [](const SnRunner& sn, const std::string&) {
                  // Nothing is written, so the path stays absent after the removal above; the run
                  // would have to create the file in a home owned by someone else.
                  if (::chown(sn.Home().c_str(), kOtherUid, kOtherUid) != 0) {
                    throw std::runtime_error("chown");
                  }
                },
                "it does not exist, and sn creates it only in a directory of your own: <home> "
                "is owned by uid 65534, not by you (uid <me>)"}),
    [](const auto& info) { return info.param.name; });

using ConfigUseTest = SnTest;

// Mode 0644 warns, the run still succeeds, and caching the new access token counts as the next
// write that tightens the mode.
TEST_F(ConfigUseTest, AFileOthersCanReadIsUsedWithOneWarningAndTightenedAtTheNextWrite) {
  UseServer({.access_token = ""});
  // Applied after UseServer has written the file, so only the mode differs from a normal run.
  fs::permissions(sn.ConfigPath(), fs::perms(0644));
  const RunResult r = Sn({"genres", "get", "--id=7"});
  ASSERT_TRUE(ExitedWith(r, 0));
  EXPECT_EQ(r.out, kOkOutput);
  const std::string path = sn.ConfigPath().string();
  EXPECT_TRUE(IsFatalLine(r.err, "Warning: config file " + path +
                                     " is readable by group or others (mode 0644); sn makes it "
                                     "0600 at its next write, or run: chmod 600 " +
                                     path))
      << r;
  // The mode read after the run shows the rewrite dropped the group and other read bits.
  EXPECT_EQ(sn.ConfigMode(), 0600u);
}

// A HOME that is a link: fine when it is the user's own, refused when another
// user could point it anywhere, before anything is created through it.
TEST_F(ConfigUseTest, AHomeThatIsALinkMustBeYoursOrRoots) {
  // HOME is set to a link to a real directory, both made inside the test's own home.
  const fs::path real = sn.Home() / "real";
  const fs::path home = sn.Home() / "home";
  fs::create_directory(real);
  // 0700 so the real directory itself passes the directory checks.
  fs::permissions(real, fs::perms(0700));
  fs::create_symlink(real, home);
  // The configuration is written at the default path and then moved, so it is reachable only
  // through the link.
  WriteServerConfig(sn, server.Origin());
  fs::rename(sn.ConfigPath(), real / ".sonaris");
  // Here the link belongs to the running user and is accepted.
  const RunResult mine = Sn({"genres", "get", "--id=7"}, {.env = {{"HOME", home}}});
  EXPECT_TRUE(ExitedWith(mine, 0));
  EXPECT_EQ(mine.out, kOkOutput);

  // The part above also runs without root; only giving the link away needs root.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the link away";
  // Only the link changes owner; the real directory stays the running user's.
  ASSERT_EQ(::lchown(home.c_str(), kOtherUid, kOtherUid), 0);
  // With no file left, the run would want to create one through the link; the is_empty check
  // proves it did not.
  fs::remove(real / ".sonaris");
  const RunResult theirs =
      Sn({"genres", "get", "--id=7"}, {.env = {{"HOME", home}}, .input = "tok\n"});
  EXPECT_TRUE(ExitedWith(theirs, 1));
  EXPECT_TRUE(IsFatalLine(theirs.err, "Error reading config file " + (home / ".sonaris").string() +
                                          ": the symbolic link " + home.string() +
                                          " on its way is owned by uid 65534, not by you (uid 0)"))
      << theirs;
  EXPECT_TRUE(fs::is_empty(real)) << "nothing created through the link";
}

// A sticky directory that others may write in cannot have the file taken
// from under its owner; a rewrite keeps the group the file had.
TEST_F(ConfigUseTest, AStickyDirectoryServesAndARewriteKeepsTheGroup) {
  UseServer({.access_token = ""});
  // Others may write in the home, but with the sticky bit they cannot remove or rename the user's
  // file.
  fs::permissions(sn.Home(), fs::perms(01777));
  const bool root = ::geteuid() == 0;
  if (root) {
    // The owner stays root and the group becomes kOtherUid, so the check below can see whether the
    // rewrite kept that group.
    ASSERT_EQ(::chown(sn.ConfigPath().c_str(), 0, kOtherUid), 0);
  }
  const RunResult r = Sn({"genres", "get", "--id=7"});
  // Restored before any ASSERT can return early, so the home is back at 0700 even when the test
  // fails.
  fs::permissions(sn.Home(), fs::perms(0700));
  ASSERT_TRUE(ExitedWith(r, 0));
  EXPECT_EQ(r.err, "");
  // The cached token shows the run rewrote the file.
  EXPECT_TRUE(Contains(sn.ReadConfig(), "access_token: access-1")) << sn.ReadConfig();
  struct stat info {};
  ASSERT_EQ(::stat(sn.ConfigPath().c_str(), &info), 0);
  // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the file
  // type bits.
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  if (root) {
    // kOtherUid is used as a gid here, as set on the file before the run.
    EXPECT_EQ(info.st_gid, kOtherUid);
  }
}

TEST_F(ConfigUseTest, CommentsSurviveATokenRefreshByteForByte) {
  // Comments, blank lines, quoted values and a trailing comment on one line: all must come through
  // the rewrite unchanged.
  const std::string head =
      "# Sonaris, for the studio machine\n\n"
      "api_host: '" +
      server.Origin() +
      "'   # the local stand-in\n"
      "refresh_token: \"refresh-test\"\n\n"
      "# cached by sn:\n";
  const std::string tail =
      "   # replaced on refresh\n"
      "retries_max: 3\n"
      "retries_delay_ms: 0\n"
      "# the end\n";
  sn.WriteConfig(head + "access_token: \"access-0\"" + tail);
  // Only access-1 is accepted. The stored access-0 gets a 401, so the run has to exchange the
  // refresh token and retry with the new one.
  server.SetGetResponder([](const RecordedRequest& request) {
    return request.Header("Authorization") == "Bearer access-1" ? Answer{} : Answer{.status = 401};
  });
  const RunResult r = Sn({"genres", "get", "--id=7"});
  ASSERT_TRUE(ExitedWith(r, 0)) << r;
  EXPECT_EQ(r.err, "");
  // Only the token value changes: quoted "access-0" becomes unquoted access-1, and the comment
  // after it on the same line stays.
  EXPECT_EQ(sn.ReadConfig(), head + "access_token: access-1" + tail);
}

// Neither value is accepted as a whole number, both count as 0, and the run still succeeds with
// one warning each.
TEST_F(ConfigUseTest, RetrySettingsThatAreNoWholeNumbersAreNamed) {
  UseServer();
  std::string config = sn.ReadConfig();
  // Both edits rely on the exact lines that UseServer wrote; if a pattern is absent, Replace
  // leaves the text unchanged.
  config = Replace(config, "retries_max: 3", "retries_max: 1e9");
  config = Replace(config, "retries_delay_ms: 0", "retries_delay_ms: soon");
  sn.WriteConfig(config);
  const RunResult r = Sn({"genres", "get", "--id=7"});
  ASSERT_TRUE(ExitedWith(r, 0));
  const std::string path = sn.ConfigPath().string();
  // The warnings are expected in this order, retries_max first.
  EXPECT_EQ(LogMessages(r.err),
            (std::vector<std::string>{"Warning: retries_max in config file " + path +
                                          " is \"1e9\", not a whole number; it counts as 0",
                                      "Warning: retries_delay_ms in config file " + path +
                                          " is \"soon\", not a whole number; it counts as 0"}))
      << r;
}

}  // namespace
}  // namespace sntest
