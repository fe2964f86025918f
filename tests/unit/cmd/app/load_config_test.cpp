// The start-up hook and its prompt, on streams in place of the terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "cmd/app/descriptor_input.h"
#include "cmd/app/load_config.h"
#include "cmd/app/prompt.h"
#include "lib/sonaris/settings.h"

namespace sn {
namespace {

namespace fs = std::filesystem;

// The exact text shown each time the prompt appears. Expected stdout is built by joining it with
// the config notes.
constexpr const char* kPrompt =
    "You will need a valid Sonaris API Refresh Token to continue.\nEnter refresh token: ";
// The text the log callback receives when the prompt meets end of input: one string holding two
// lines.
constexpr const char* kReadFailure =
    "↳ Failed to read refresh token from input: EOF\n"
    "↳ You may add a refresh token later by editing the config file.\n";

// Each test gets a fresh temporary directory as home through env.home, so the config file starts
// absent unless WriteConfig puts one there. The destructor removes the directory and everything in
// it.
class ConfigHookTest : public ::testing::Test {
 protected:
  ConfigHookTest() {
    // mkdtemp overwrites the trailing XXXXXX in place, so it needs the writable buffer of a
    // std::string. A null result means no directory was made, and throwing fails the test.
    std::string pattern = (fs::temp_directory_path() / "sn-home-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
    home = pattern;
    env.home = home.string();
  }
  ~ConfigHookTest() override { fs::remove_all(home); }

  // Runs initConfig on the given input text. Output and notes share one stream, so prompts and
  // notes interleave in out as a user would see them, and log lines collect in logged. store is a
  // member and outlives each call, so a test resets it before a second Init.
  Result<Settings> Init(const std::string& input, Settings flags = {}) {
    std::istringstream in(input);
    // As on a terminal: the prompt and the notes go with the output.
    const ProcessStreams process{
        .in = in, .out = out, .err = err, .notes = out, .notes_fd = STDOUT_FILENO};
    return initConfig(std::move(flags), env, store, process,
                      [this](std::string_view line) { logged.emplace_back(line); });
  }
  std::string Path() const { return (home / ".sonaris").string(); }
  // Binary mode keeps carriage returns in the file unchanged.
  std::string ReadConfig() const {
    std::ifstream in(home / ".sonaris", std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
  }
  void WriteConfig(const std::string& content) const {
    std::ofstream(home / ".sonaris", std::ios::binary) << content;
  }

  fs::path home;
  EnvironmentSettings env;
  std::optional<ConfigStore> store;
  std::ostringstream out;
  std::ostringstream err;
  std::vector<std::string> logged;
};

// The file written by default, with its keys in alphabetical order. The argument is the token
// exactly as it appears in the YAML, e.g. "\"\"" for an empty token.
std::string DefaultsWith(const std::string& refresh_token) {
  return "access_token: \"\"\napi_host: https://api.sonaris.io\nrefresh_token: " + refresh_token +
         "\nretries_delay_ms: 500\nretries_max: 3\n";
}

// Empty input is end of file at the prompt. The prompt shows once and the failure goes to the log
// callback, not to out. The defaults are written with an empty token, and the run still succeeds
// with the default settings.
TEST_F(ConfigHookTest, FirstRunWithClosedInputPromptsOnceAndCarriesOn) {
  const Result<Settings> settings = Init("");
  ASSERT_TRUE(settings.ok()) << settings.error().message;
  EXPECT_EQ(out.str(), std::string(kPrompt) + "↳ Config file created at " + Path() + "\n\n");
  EXPECT_EQ(logged, (std::vector<std::string>{kReadFailure}));
  EXPECT_EQ(ReadConfig(), DefaultsWith("\"\""));
  EXPECT_EQ(settings->ApiConfig.ApiHost, "https://api.sonaris.io");
  EXPECT_EQ(settings->ApiConfig.RefreshToken, "");
  EXPECT_EQ(settings->RetriesMax, 3);
  EXPECT_EQ(settings->RetriesDelayMs, 500);
  EXPECT_FALSE(settings->Debug);
}

TEST_F(ConfigHookTest, ATokenTypedWithACarriageReturnInsideIsKeptAndReadBack) {
  // Around the token are spaces, a carriage return inside it and one before the newline. The
  // surrounding whitespace, including the final \r, is dropped and the inner \r is kept, written
  // escaped inside quotes. A second Init with a fresh store reads it back from the file.
  const Result<Settings> typed = Init("  a\rb \r\n");
  ASSERT_TRUE(typed.ok());
  EXPECT_EQ(ReadConfig(), DefaultsWith("\"a\\rb\""));
  EXPECT_EQ(typed->ApiConfig.RefreshToken, "a\rb");
  store.reset();
  const Result<Settings> next = Init("");
  ASSERT_TRUE(next.ok()) << "the next run reads the file";
  EXPECT_EQ(next->ApiConfig.RefreshToken, "a\rb");
}

TEST_F(ConfigHookTest, ASecondAnswerIsSaved) {
  // A blank first answer still creates the file. The prompt then shows again, and the second
  // answer updates the file, so out holds both prompts, each followed by its created or updated
  // note.
  const Result<Settings> settings = Init("   \nsecond\n");
  ASSERT_TRUE(settings.ok());
  EXPECT_EQ(out.str(), std::string(kPrompt) + "↳ Config file created at " + Path() + "\n\n" +
                           kPrompt + "↳ Config file updated at " + Path() + "\n\n");
  EXPECT_EQ(ReadConfig(), DefaultsWith("second"));
  EXPECT_EQ(settings->ApiConfig.RefreshToken, "second");
}

TEST_F(ConfigHookTest, TheFileCompletesTheSettingsOfTheGlobalFlags) {
  // Keys the file lacks, such as retries_delay_ms, take defaults, while Debug comes from the flags
  // passed in. Because a token is present, no prompt is shown.
  WriteConfig("refresh_token: tok\nretries_max: 7\napi_host: http://127.0.0.1:9\n");
  const Result<Settings> settings = Init("", {.Debug = true});
  ASSERT_TRUE(settings.ok()) << settings.error().message;
  EXPECT_TRUE(settings->Debug);
  EXPECT_FALSE(settings->Verbose);
  EXPECT_EQ(settings->ApiConfig.RefreshToken, "tok");
  EXPECT_EQ(settings->ApiConfig.ApiHost, "http://127.0.0.1:9");
  EXPECT_EQ(settings->RetriesMax, 7);
  EXPECT_EQ(settings->RetriesDelayMs, 500);
  EXPECT_EQ(out.str(), "Config loaded from " + Path() + "\n\n");
}

TEST_F(ConfigHookTest, DebugModeReportsAndStopsWithoutAToken) {
  // An empty token in the file brings up the prompt, which meets end of input. With Debug and
  // Verbose on, the settings are printed with sorted keys and the access token cut to its first
  // and last three characters, "012...789". The error is printed to out and returned with an empty
  // message and status 1.
  WriteConfig("refresh_token: \"\"\naccess_token: 0123456789\n");
  const Result<Settings> settings = Init("", {.Debug = true, .Verbose = true});
  ASSERT_FALSE(settings.ok());
  EXPECT_EQ(settings.error().message, "") << "reported already";
  EXPECT_EQ(settings.error().status, 1);
  EXPECT_EQ(out.str(), std::string(kPrompt) + "Config loaded from " + Path() +
                           "\n↳ access_token: 012...789\n↳ api_host: https://api.sonaris.io\n"
                           "↳ refresh_token: \n↳ retries_delay_ms: 500\n↳ retries_max: 3\n\n"
                           "ERROR: RefreshToken is not set in config file. Please set one before "
                           "continuing.\n\n");
}

TEST_F(ConfigHookTest, UnusableFilesFailWithoutPromptOrChange) {
  // The file parses, but as a YAML sequence rather than a mapping. This fails before any prompt
  // and leaves the file as it was, even though a token waits on input.
  WriteConfig("- a list\n");
  const Result<Settings> settings = Init("tok\n");
  ASSERT_FALSE(settings.ok());
  EXPECT_EQ(settings.error().message,
            "Error reading config file " + Path() + ": the file does not hold a YAML mapping");
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(ReadConfig(), "- a list\n");
}

TEST_F(ConfigHookTest, AMissingHomeFails) {
  // An empty home counts as not defined.
  env.home = "";
  const Result<Settings> settings = Init("");
  ASSERT_FALSE(settings.ok());
  EXPECT_EQ(settings.error().message, "Error getting home directory: $HOME is not defined");
}

TEST_F(ConfigHookTest, AFailedFirstWriteFails) {
  // The parent directory does not exist, so writing the default file fails, and the error carries
  // the open failure's text.
  env.home = "/nonexistent/sn-home";
  const Result<Settings> settings = Init("tok\n");
  ASSERT_FALSE(settings.ok());
  EXPECT_EQ(settings.error().message,
            "↳ Error writing default config file: open "
            "/nonexistent/sn-home/.sonaris: No such file or directory");
}

// The write end is closed first, so no read can block. After the prompt returns "tok", the four
// bytes "rest" must still be in the pipe for a direct read, which shows DescriptorInput read no
// further than the newline.
TEST(Prompt, LeavesWhatFollowsTheLineInTheDescriptor) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ASSERT_EQ(::write(fds[1], "tok\nrest", 8), 8);
  ::close(fds[1]);
  DescriptorInput buffer(fds[0]);
  std::istream in(&buffer);
  std::ostringstream out;
  EXPECT_EQ(enterRefreshToken(in, out, STDOUT_FILENO, [](std::string_view) {}),
            std::optional<std::string>("tok"));
  char rest[8] = {};
  EXPECT_EQ(::read(fds[0], rest, sizeof rest), 4);
  EXPECT_EQ(std::string(rest), "rest");
  ::close(fds[0]);
}

TEST(Prompt, NamesTheReasonAReadFailed) {
  // A directory opened read-only gives a descriptor on which read fails with "Is a directory". The
  // prompt reports that text instead of EOF and returns nullopt.
  DescriptorInput buffer(::open("/", O_RDONLY | O_DIRECTORY));
  std::istream in(&buffer);
  std::ostringstream out;
  std::string message;
  EXPECT_EQ(enterRefreshToken(in, out, STDOUT_FILENO, [&](std::string_view m) { message = m; }),
            std::nullopt);
  EXPECT_EQ(message,
            "↳ Failed to read refresh token from input: Is a directory\n"
            "↳ You may add a refresh token later by editing the config file.\n");
  ::close(buffer.fd());
}

// Typed only once echo is off, as a person types after the prompt shows.
TEST(Prompt, ATokenTypedAtATerminalIsNotEchoed) {
  // openpty gives a pair in which the slave acts as the terminal. The typist thread polls the
  // slave until the prompt has turned echo off, or until 60 seconds pass, and only then writes the
  // line, so the token cannot be echoed early.
  int master = -1;
  int slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  std::thread typist([&] {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    termios mode{};
    while (::tcgetattr(slave, &mode) == 0 && (mode.c_lflag & ECHO) &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    (void)::write(master, "secret\n", 7);
  });
  DescriptorInput buffer(slave);
  std::istream in(&buffer);
  std::ostringstream out;
  EXPECT_EQ(enterRefreshToken(in, out, STDOUT_FILENO, [](std::string_view) {}),
            std::optional<std::string>("secret"));
  typist.join();
  // After the prompt returns, echo must be on again, and nothing the terminal sent back to the
  // master may contain the token. poll with a zero timeout drains only what is already waiting, so
  // the loop never blocks.
  termios mode{};
  ASSERT_EQ(::tcgetattr(slave, &mode), 0);
  EXPECT_TRUE(mode.c_lflag & ECHO) << "echo is back on";
  std::string echoed;
  char chunk[64];
  pollfd ready{master, POLLIN, 0};
  while (::poll(&ready, 1, 0) > 0) {
    const ssize_t n = ::read(master, chunk, sizeof chunk);
    if (n <= 0) break;
    echoed.append(chunk, static_cast<std::size_t>(n));
  }
  EXPECT_EQ(echoed.find("secret"), std::string::npos) << echoed;
  ::close(master);
  ::close(slave);
}

}  // namespace
}  // namespace sn
