// The configuration file must be a small regular file of the user's own:
// what the store refuses to read or write, and what it reads with a warning.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "lib/config/file_trust.h"
#include "lib/config/store.h"

namespace sn {
namespace {

namespace fs = std::filesystem;

// A uid that is not the one running the tests, for files made as root.
constexpr uid_t kOtherUid = 65534;

// Writes the content as raw bytes, then sets the mode with chmod so the file gets exactly the mode
// under test, such as 0666 or 0620, whatever the umask removed when the stream created it.
void Write(const fs::path& file, const std::string& content, mode_t mode) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
  ::chmod(file.c_str(), mode);
}

// Each test gets a fresh directory of its own from mkdtemp; path names the config file inside it,
// which no test finds already there.
class ConfigTrustTest : public ::testing::Test {
 protected:
  ConfigTrustTest() {
    std::string pattern = (fs::temp_directory_path() / "sn-trust-XXXXXX").string();
    // mkdtemp replaces the six X's in the buffer in place. Failing here throws, so no test body
    // runs against a directory that was never made.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
    dir = pattern;
    path = dir / ".sonaris";
  }
  // remove_all also takes away the links, FIFOs and subdirectories the cases leave in the
  // directory.
  ~ConfigTrustTest() override { fs::remove_all(dir); }

  // Reads the whole file as bytes, through any symbolic link at that name.
  std::string ReadFile(const fs::path& file) const {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
  }

  fs::path dir;
  fs::path path;
};

// One way the config path can be unfit. make builds it inside the test directory before the store
// opens it. reason is the expected message, in which <dir> and <me> stand for the directory and
// the running uid.
struct RefusalCase {
  const char* name;
  bool needs_root;  // to give a file to another user
  std::function<void(const fs::path& dir, const fs::path& path)> make;
  std::string reason;  // with <dir> for the directory
};
// Makes gtest show a case by its name instead of dumping its bytes, which include a std::function.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class RefusedConfigTest : public ConfigTrustTest,
                          public ::testing::WithParamInterface<RefusalCase> {};

// Replaces every occurrence of from. The search goes on after the inserted text, so a replacement
// that itself holds from is never scanned again; for example, with <dir> as /tmp/d, "<dir>/x"
// becomes "/tmp/d/x".
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
  return text;
}

// Neither reading nor writing goes ahead, and whatever is there stays.
TEST_P(RefusedConfigTest, IsNeitherReadNorWritten) {
  // Only root may give a file or directory to another uid, so these cases are skipped for other
  // users.
  if (GetParam().needs_root && ::geteuid() != 0) GTEST_SKIP() << "needs root to chown";
  GetParam().make(dir, path);
  const std::string reason = Replace(Replace(GetParam().reason, "<dir>", dir.string()), "<me>",
                                     std::to_string(::geteuid()));
  // lstat, not stat, so a symbolic link is recorded as the link itself and not as what it names.
  struct stat before {};
  const bool existed = ::lstat(path.c_str(), &before) == 0;

  ConfigStore store(path, {{"access_token", ""}});
  const Result<bool> found = store.Read();
  ASSERT_FALSE(found.ok());
  EXPECT_EQ(found.error().message, reason);
  // The write error carries the path and ": " before the same reason the read gave.
  const Status written = store.SetAndSave("access_token", "tok");
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error().message, path.string() + ": " + reason);

  // The same inode, mode and size afterwards show that the file was not replaced by a rename, not
  // chmod-ed and not rewritten. A path that did not exist must still not exist.
  struct stat after {};
  EXPECT_EQ(::lstat(path.c_str(), &after) == 0, existed);
  if (existed) {
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_size, before.st_size);
  }
}

// 18 bytes, which the size case below adds to.
const std::string kSettings = "access_token: old\n";

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedConfigTest,
    ::testing::Values(
        RefusalCase{"WritableByOthers", false,
                    [](const fs::path&, const fs::path& p) { Write(p, kSettings, 0666); },
                    "it is writable by group or others (mode 0666); fix it with: chmod 600 "
                    "<dir>/.sonaris"},
        RefusalCase{"WritableByGroup", false,
                    [](const fs::path&, const fs::path& p) { Write(p, kSettings, 0620); },
                    "it is writable by group or others (mode 0620); fix it with: chmod 600 "
                    "<dir>/.sonaris"},
        RefusalCase{"LargerThanOneMebibyte", false,
                    [](const fs::path&, const fs::path& p) {
                      // 18 + 3 + 1048576 + 1 = 1048598 bytes, the size the message names: 22 bytes
                      // over one MiB.
                      Write(p, kSettings + "x: " + std::string(1 << 20, 'x') + "\n", 0600);
                    },
                    "it is larger than 1 MiB (1048598 bytes)"},
        RefusalCase{"Fifo", false,
                    [](const fs::path&, const fs::path& p) { ::mkfifo(p.c_str(), 0600); },
                    "it is a FIFO, not a regular file"},
        RefusalCase{"LinkToZero", false,
                    [](const fs::path&, const fs::path& p) { fs::create_symlink("/dev/zero", p); },
                    "it is a symbolic link to /dev/zero, which is a character device, not a "
                    "regular file"},
        RefusalCase{
            "LinkToNothing", false,
            [](const fs::path& d, const fs::path& p) { fs::create_symlink(d / "missing", p); },
            "it is a symbolic link to <dir>/missing, which does not exist"},
        RefusalCase{"LinkToADirectory", false,
                    [](const fs::path& d, const fs::path& p) {
                      // A relative link target, resolved against the link's directory; the message
                      // names the resolved path, <dir>/sub, not the text "sub".
                      fs::create_directory(d / "sub");
                      fs::create_symlink("sub", p);
                    },
                    "it is a symbolic link to <dir>/sub, which is a directory, not a regular "
                    "file"},
        RefusalCase{"SomeoneElsesFile", true,
                    [](const fs::path&, const fs::path& p) {
                      // Made as root with mode 0600 and then given away, so only the owner differs
                      // from an acceptable file.
                      Write(p, kSettings, 0600);
                      (void)::chown(p.c_str(), kOtherUid, kOtherUid);
                    },
                    "it is owned by uid 65534, not by you (uid <me>)"},
        RefusalCase{"SomeoneElsesLinkToMyFile", true,
                    [](const fs::path& d, const fs::path& p) {
                      // The target is the user's own file. lchown gives only the link itself to
                      // the other uid, so the refusal comes from the link's owner alone.
                      Write(d / "mine", kSettings, 0600);
                      fs::create_symlink(d / "mine", p);
                      (void)::lchown(p.c_str(), kOtherUid, kOtherUid);
                    },
                    "it is a symbolic link owned by uid 65534, not by you (uid <me>)"},
        RefusalCase{"MyLinkToSomeoneElsesFile", true,
                    [](const fs::path& d, const fs::path& p) {
                      // The reverse case: the link is the user's own and the file it names belongs
                      // to the other uid.
                      Write(d / "theirs", kSettings, 0600);
                      (void)::chown((d / "theirs").c_str(), kOtherUid, kOtherUid);
                      fs::create_symlink(d / "theirs", p);
                    },
                    "it is a symbolic link to <dir>/theirs, which is owned by uid 65534, not by "
                    "you (uid <me>)"},
        RefusalCase{"NoFileInSomeoneElsesDirectory", true,
                    [](const fs::path& d,
                       const fs::path&) { (void)::chown(d.c_str(), kOtherUid, kOtherUid); },
                    "it does not exist, and sn creates it only in a directory of your own: <dir> "
                    "is owned by uid 65534, not by you (uid <me>)"}),
    [](const auto& info) { return info.param.name; });

// Mode 0644 is readable by others but writable only by the owner. Reading goes ahead with one
// warning. The next write makes the file 0600, and a fresh store then reads it with no warning.
TEST_F(ConfigTrustTest, AFileOthersCanReadIsUsedWithAWarningAndTightenedWhenWritten) {
  Write(path, kSettings, 0644);
  ConfigStore store(path, {});
  ASSERT_TRUE(store.Read().ok());
  EXPECT_EQ(store.GetString("access_token"), "old");
  ASSERT_EQ(store.warnings().size(), 1u);
  EXPECT_EQ(store.warnings()[0], "Warning: config file " + path.string() +
                                     " is readable by group or others (mode 0644); sn makes it "
                                     "0600 at its next write, or run: chmod 600 " +
                                     path.string());
  ASSERT_TRUE(store.SetAndSave("access_token", "new").ok());
  // fs::status follows links and gives the permission bits alone, so this checks for exactly 0600.
  EXPECT_EQ(fs::status(path).permissions(), fs::perms(0600));
  ConfigStore again(path, {});
  ASSERT_TRUE(again.Read().ok());
  EXPECT_TRUE(again.warnings().empty());
}

// A link of the user's own to a file of the user's own keeps working, and
// the write goes to the file it names.
TEST_F(ConfigTrustTest, AChainOfOwnLinksIsFollowedAndWrittenThrough) {
  // path is an absolute link to middle, which is a relative link to real.
  Write(dir / "real", kSettings, 0600);
  fs::create_symlink("real", dir / "middle");
  fs::create_symlink(dir / "middle", path);
  ConfigStore store(path, {});
  ASSERT_TRUE(store.Read().ok());
  ASSERT_TRUE(store.SetAndSave("access_token", "new").ok());
  // The write neither replaces either link with a regular file nor cuts the chain: both stay links
  // and the new text lands in real.
  EXPECT_TRUE(fs::is_symlink(path));
  EXPECT_TRUE(fs::is_symlink(dir / "middle"));
  EXPECT_EQ(ReadFile(dir / "real"), "access_token: new\n");
}

TEST_F(ConfigTrustTest, AFileOfExactlyOneMebibyteIsRead) {
  const std::string head = "a: ";
  // 3 + (kMaxConfigBytes − 3 − 1) + 1 bytes, exactly kMaxConfigBytes. Together with the
  // 1048598-byte refusal, this shows that the limit is inclusive.
  Write(path, head + std::string(kMaxConfigBytes - head.size() - 1, 'x') + "\n", 0600);
  ConfigStore store(path, {});
  const Result<bool> found = store.Read();
  // error() is only streamed, and so only read, when the result is not ok.
  EXPECT_TRUE(found.ok()) << found.error().message;
}

TEST_F(ConfigTrustTest, NotAWholeNumberIsNamedWithItsValue) {
  // "1e9" is a number in YAML but not a whole number. retries_delay_ms is a whole number and has
  // no default.
  Write(path, "retries_max: 1e9\nretries_delay_ms: 20\n", 0600);
  ConfigStore store(path, {{"retries_max", "3"}});
  ASSERT_TRUE(store.Read().ok());
  // The file's bad value counts as 0; the default "3" does not take its place.
  EXPECT_EQ(store.GetInt("retries_max"), 0);
  EXPECT_EQ(store.IntWarning("retries_max"), "Warning: retries_max in config file " +
                                                 path.string() +
                                                 " is \"1e9\", not a whole number; it counts as 0");
  EXPECT_EQ(store.IntWarning("retries_delay_ms"), std::nullopt);
}

}  // namespace
}  // namespace sn
