// The configuration store: how its layers combine, and that a rewrite keeps
// the file's data and other runs' edits, and leaves no copies behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "lib/config/atomic_write.h"
#include "lib/config/location.h"
#include "lib/config/store.h"

namespace sn {
namespace {

namespace fs = std::filesystem;

// The lowest layer: every key a store reports even when the file lacks it. retries_max defaults to
// the text "3".
const ConfigStore::Values kDefaults = {
    {"access_token", ""}, {"refresh_token", ""}, {"retries_max", "3"}};

// Each test works in a fresh mkdtemp directory of its own, on a config path there that starts out
// missing.
class ConfigStoreTest : public ::testing::Test {
 protected:
  ConfigStoreTest() {
    std::string pattern = (fs::temp_directory_path() / "sn-config-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
    dir = pattern;
    path = dir / ".sonaris";
  }
  ~ConfigStoreTest() override { fs::remove_all(dir); }

  // Writes raw bytes without changing the mode, so the file keeps whatever mode it already had.
  void WriteFile(const std::string& content) const {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
  }
  std::string ReadFile() const {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
  }
  // A store that has read the file.
  ConfigStore Loaded() const {
    ConfigStore store(path, kDefaults);
    const Result<bool> found = store.Read();
    EXPECT_TRUE(found.ok()) << found.error().message;
    return store;
  }
  // Sorted, so that listings compare equal whatever order the directory yields. Tests use it to
  // show that no temporary or backup file was left behind.
  std::vector<std::string> FilesInDir() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir;
  fs::path path;
};

// A null in the file leaves the default in force. Text that is not a whole number reads as 0. A
// nested mapping gives no string. A Set value wins over the file.
TEST_F(ConfigStoreTest, LayersCombineOverridesFileAndDefaults) {
  WriteFile(
      "refresh_token: file\nretries_max: abc\nnested: {a: [1, 2]}\nempty:\naccess_token: ~\n");
  ConfigStore store = Loaded();
  EXPECT_EQ(store.GetString("refresh_token"), "file");
  EXPECT_EQ(store.GetString("access_token"), "");  // a null stands back for the default
  EXPECT_EQ(store.GetInt("retries_max"), 0);       // not a whole number
  EXPECT_EQ(store.GetString("nested"), "");
  store.Set("refresh_token", "set");
  EXPECT_EQ(store.GetString("refresh_token"), "set");
  using Settings = std::vector<std::pair<std::string, std::string>>;
  // Settings lists the keys of all layers sorted by name. Non-scalar values appear as their YAML
  // text, an empty file value as "~" and access_token as its default "".
  EXPECT_EQ(store.Settings(), (Settings{{"access_token", ""},
                                        {"empty", "~"},
                                        {"nested", "{a: [1, 2]}"},
                                        {"refresh_token", "set"},
                                        {"retries_max", "abc"}}));
}

// Read reports a missing file as ok(false). umask 0 shows that the 0600 comes from the store
// itself and not from the umask, which is set back to 022 afterwards. Create writes the defaults
// and the set value sorted by key, with the empty text quoted.
TEST_F(ConfigStoreTest, AMissingFileReadsAsNoneAndIsCreatedWithModeSixHundred) {
  ConfigStore store(path, kDefaults);
  const Result<bool> found = store.Read();
  ASSERT_TRUE(found.ok());
  EXPECT_FALSE(*found);
  ::umask(0);
  store.Set("refresh_token", "tok");
  const Status written = store.Create();
  ::umask(022);
  ASSERT_TRUE(written.ok()) << written.error().message;
  EXPECT_EQ(ReadFile(), "access_token: \"\"\nrefresh_token: tok\nretries_max: 3\n");
  EXPECT_EQ(fs::status(path).permissions(), fs::perms(0600));
  EXPECT_EQ(FilesInDir(), std::vector<std::string>{".sonaris"});
}

// A directory at the path fails the read with the system's text for EISDIR.
TEST_F(ConfigStoreTest, AFileThatCannotBeReadIsReportedAndTheStoreKept) {
  fs::create_directory(path);
  ConfigStore store(path, kDefaults);
  const Result<bool> found = store.Read();
  ASSERT_FALSE(found.ok());
  EXPECT_EQ(found.error().message, "Is a directory");
}

// Values that once came back changed, or made the next run refuse the file.
struct ValueCase {
  const char* name;
  std::string value;
};

// Cases show by name in the test list and in failures, not as bytes.
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

class ValueRoundTripTest : public ConfigStoreTest,
                           public ::testing::WithParamInterface<ValueCase> {};

// A fresh store must read back the exact value written, and it must agree with the writer on every
// setting.
TEST_P(ValueRoundTripTest, ReadsBackEqual) {
  WriteFile("refresh_token: abc\n");
  ConfigStore store = Loaded();
  const Status written = store.SetAndSave("access_token", GetParam().value);
  ASSERT_TRUE(written.ok()) << written.error().message;
  ConfigStore again(path, kDefaults);
  const Result<bool> found = again.Read();
  ASSERT_TRUE(found.ok()) << found.error().message << "\n" << ReadFile();
  EXPECT_EQ(again.GetString("access_token"), GetParam().value) << ReadFile();
  EXPECT_EQ(again.Settings(), store.Settings());
}

// Control and line-break characters, NUL, Unicode line separators, a byte order mark, text that
// YAML would otherwise take as a number, boolean, null, flow collection, comment or document
// marker, YAML indicator characters, backslashes, non-ASCII text and a 5000-byte value.
INSTANTIATE_TEST_SUITE_P(
    Values, ValueRoundTripTest,
    ::testing::Values(
        ValueCase{"CarriageReturn", "abc\rdef"}, ValueCase{"LoneReturn", "\r"},
        ValueCase{"Delete",
                  "abc\x7f"
                  "def"},
        ValueCase{"LineBreaks", "a\nb\r\nc\n"}, ValueCase{"Tab", "a\tb"},
        ValueCase{"Nul", std::string("a\0b", 3)}, ValueCase{"Escape", "\x1b[2J"},
        ValueCase{"NextLine", "a\u0085b"}, ValueCase{"LineSeparator", "a\u2028b\u2029"},
        ValueCase{"ByteOrderMark", "\uFEFFabc"}, ValueCase{"Empty", ""},
        ValueCase{"Blanks", "  a  "}, ValueCase{"Number", "23"}, ValueCase{"Octal", "0123"},
        ValueCase{"TruthValue", "yes"}, ValueCase{"Null", "null"}, ValueCase{"Tilde", "~"},
        ValueCase{"Indicators", "- ? : # & * ! | > ' \" % @ `"},
        ValueCase{"FlowText", "[a, {b: c}]"}, ValueCase{"Comment", "a #b"},
        ValueCase{"DocumentMarker", "---"}, ValueCase{"Backslash", "\\x41\\"},
        ValueCase{"NonAscii", "caf\u00e9 \u2615 \U0001F600"},
        ValueCase{"DeleteAndNonAscii", "\u00e9\x7f"}, ValueCase{"Long", std::string(5000, 'x')}),
    [](const auto& info) { return info.param.name; });

// yaml-cpp would write these back as other text (U+FFFD).
TEST_F(ConfigStoreTest, AValueYamlCannotHoldIsNotWrittenAtAll) {
  const std::string old = "refresh_token: abc\n";
  WriteFile(old);
  // Each value is refused before any write, with its own message, and the file keeps its old
  // bytes. Every round starts from a freshly loaded store.
  for (const auto& [value, message] : {
           std::pair{"caf\xe9", "the value of access_token is not UTF-8 text"},
           std::pair{"a\uFFFEb",
                     "the value of access_token holds U+FFFE or U+FFFF, which YAML forbids"},
           std::pair{"t: \uFFFF",
                     "the value of access_token holds U+FFFE or U+FFFF, which YAML forbids"},
       }) {
    ConfigStore store = Loaded();
    const Status written = store.SetAndSave("access_token", value);
    ASSERT_FALSE(written.ok()) << value;
    EXPECT_EQ(written.error().message, message);
    EXPECT_EQ(ReadFile(), old);
  }
}

// What YAML tells apart must stay apart: a text "23" is no number 23.
TEST_F(ConfigStoreTest, ARewriteKeepsTagsQuotingAndAliases) {
  // The file has explicit tags, quoted keys and values, and anchors with their aliases.
  // refresh_token carries an anchor, which an edit in place declines, so the file is written anew
  // as a whole.
  WriteFile(
      "!!str 23: !!bool false\n\"42\": '7'\nplain: 7\nrefresh_token: &t abc\nsame: *t\n"
      "list: &l [x, y]\nagain: *l\n");
  ConfigStore store = Loaded();
  ASSERT_TRUE(store.SetAndSave("refresh_token", "new").ok());
  // Keys come out sorted with the defaults added. Tags are in verbatim form, and '7' stays quoted,
  // as "7". The anchor moves to again, the first of the pair in sorted order, as &1. same keeps
  // abc as plain text, since refresh_token no longer holds the anchor.
  const std::string expected =
      "!<tag:yaml.org,2002:str> 23: !<tag:yaml.org,2002:bool> false\n\"42\": \"7\"\n"
      "access_token: \"\"\nagain: &1 [x, y]\nlist: *1\nplain: 7\nrefresh_token: new\nretries_max: "
      "3\n"
      "same: abc\n";
  EXPECT_EQ(ReadFile(), expected);
  ConfigStore again = Loaded();
  // Writing again from a fresh load gives the same bytes, so a rewrite of its own output is
  // stable.
  ASSERT_TRUE(again.Write().ok());
  EXPECT_EQ(ReadFile(), expected);
}

// The file is changed after the store read it. The save works on the current file: it keeps the
// edit and the added key, appends only the key set and not the defaults, and updates the store's
// view.
TEST_F(ConfigStoreTest, AnEditMadeSinceStartUpIsKept) {
  WriteFile("refresh_token: old\n");
  ConfigStore store = Loaded();
  WriteFile("refresh_token: edited\nadded: 1\n");
  ASSERT_TRUE(store.SetAndSave("access_token", "mine").ok());
  EXPECT_EQ(ReadFile(), "refresh_token: edited\nadded: 1\naccess_token: mine\n");
  EXPECT_EQ(store.GetString("refresh_token"), "edited");
}

// The file stopped being a mapping after the load. The save fails with the read error and leaves
// the other run's text in place.
TEST_F(ConfigStoreTest, AnEditThatMadeTheFileUnusableStopsTheWrite) {
  WriteFile("refresh_token: old\n");
  ConfigStore store = Loaded();
  WriteFile("- a list now\n");
  const Status written = store.SetAndSave("access_token", "mine");
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error().message,
            "read " + path.string() + ": the file does not hold a YAML mapping");
  EXPECT_EQ(ReadFile(), "- a list now\n");
}

// Another run holds the lock and replaces the file; the write waits for it
// and then works on the new file.
TEST_F(ConfigStoreTest, AWriteWaitsForTheLockAndKeepsWhatTheHolderWrote) {
  WriteFile("refresh_token: old\n");
  ConfigStore store = Loaded();
  // A separate descriptor takes an exclusive flock, standing in for another run.
  const int held = ::open(path.c_str(), O_RDONLY);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  std::atomic<bool> done = false;
  Status written = Success();
  std::thread writer([&] {
    written = store.SetAndSave("access_token", "mine");
    done = true;
  });
  // After 100 ms the writer must still be waiting; this check depends on timing.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(done) << "wrote while another run held the lock";
  // The file is replaced by rename, which gives a new inode, before the lock is released, so the
  // waiting writer must pick up the new file.
  std::ofstream(dir / "other", std::ios::binary) << "refresh_token: theirs\nadded: 1\n";
  fs::rename(dir / "other", path);
  ::close(held);
  // join makes the thread's write of written visible here before it is checked.
  writer.join();
  ASSERT_TRUE(written.ok()) << written.error().message;
  EXPECT_EQ(ReadFile(), "refresh_token: theirs\nadded: 1\naccess_token: mine\n");
}

// Eight stores in parallel each set a key of their own. All eight keys surviving shows that each
// save re-reads the file under the lock rather than writing its own stale copy.
TEST_F(ConfigStoreTest, ConcurrentWritersLoseNoEdit) {
  WriteFile("refresh_token: abc\n");
  std::vector<std::thread> writers;
  for (int i = 0; i < 8; ++i) {
    writers.emplace_back([this, i] {
      ConfigStore store(path, kDefaults);
      ASSERT_TRUE(store.Read().ok());
      // An ASSERT inside the thread leaves only the lambda; a failure is still recorded for the
      // test.
      ASSERT_TRUE(store.SetAndSave("key" + std::to_string(i), "v").ok());
    });
  }
  for (std::thread& writer : writers) writer.join();
  ConfigStore store = Loaded();
  for (int i = 0; i < 8; ++i) EXPECT_EQ(store.GetString("key" + std::to_string(i)), "v") << i;
  EXPECT_EQ(FilesInDir(), std::vector<std::string>{".sonaris"});
}

// Loading a store removes only regular files named ".sonaris.tmp-" plus exactly six letters or
// digits, here AbC123 and zzzzzz. Names with five or seven characters, a directory, another prefix
// and the backup stay.
TEST_F(ConfigStoreTest, StaleTemporaryFilesGoAndOtherFilesStay) {
  WriteFile("refresh_token: abc\n");
  for (const char* name : {".sonaris.tmp-AbC123", ".sonaris.tmp-zzzzzz", ".sonaris.tmp-AbC12",
                           ".sonaris.tmp-AbC1234", ".sonaris.backup", "other.tmp-AbC123"}) {
    std::ofstream(dir / name) << "refresh_token: secret\n";
  }
  fs::create_directory(dir / ".sonaris.tmp-Dir123");
  (void)Loaded();
  EXPECT_EQ(FilesInDir(), (std::vector<std::string>{".sonaris", ".sonaris.backup",
                                                    ".sonaris.tmp-AbC12", ".sonaris.tmp-AbC1234",
                                                    ".sonaris.tmp-Dir123", "other.tmp-AbC123"}));
}

// The named-temporary way replaces the bytes without parsing them, so "old\n" need not be YAML. It
// turns mode 0644 into 0600 and leaves no temporary behind.
TEST_F(ConfigStoreTest, TheNamedTemporaryWayWritesTheSameAndLeavesNothing) {
  WriteFile("old\n");
  fs::permissions(path, fs::perms(0644));
  const Result<ConfigTarget> where = FindConfigTarget(path);
  ASSERT_TRUE(where.ok()) << where.error().message;
  ASSERT_TRUE(ReplaceFileThroughNamedTemporary(*where, {.content = "new: 1\n"}).ok());
  EXPECT_EQ(ReadFile(), "new: 1\n");
  EXPECT_EQ(fs::status(path).permissions(), fs::perms(0600));
  EXPECT_EQ(FilesInDir(), std::vector<std::string>{".sonaris"});
  EXPECT_TRUE(IsTemporaryName(".sonaris", ".sonaris.tmp-a1B2c3"));
}

// A write that fails as on a full disk: no empty file is left where there
// was none, so the next run still sees a first use.
TEST_F(ConfigStoreTest, AFailedFirstWriteLeavesNoFile) {
  // The file size limit is set in a child process only, so it cannot affect the test runner.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // With the limit at zero, any write of data fails with EFBIG. Ignoring SIGXFSZ makes the write
    // return that error instead of killing the child.
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_FSIZE, &none);
    std::signal(SIGXFSZ, SIG_IGN);
    ConfigStore store(path, kDefaults);
    store.Set("refresh_token", "tok");
    const Status written = store.Create();
    const bool expected =
        !written.ok() && written.error().message == "write " + path.string() + ": File too large";
    ::_exit(expected && !fs::exists(path) && fs::is_empty(dir) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace sn
