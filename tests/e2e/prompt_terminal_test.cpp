// The token prompt at a real terminal: an interactive bash with job control on
// a pseudo-terminal of its own runs sn, and the test types as a person would
// (Ctrl-C, Ctrl-Z and fg, Ctrl-D), then asks stty whether echo is on.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/sn_test.h"

namespace sntest {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// bash on a new pseudo-terminal, which is its controlling terminal, so that
// Ctrl-Z stops the foreground job and fg resumes it. Line editing is off, so
// what the terminal echoes is the terminal's own doing.
class TerminalShell {
 public:
  explicit TerminalShell(const fs::path& home) {
    std::vector<std::string> env{"HOME=" + home.string(), "PATH=/usr/bin:/bin", "PS1=$ ",
                                 "TERM=dumb"};
    std::vector<char*> envp;
    for (std::string& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    const char* argv[] = {"/bin/bash", "--norc", "--noprofile", "--noediting", "-i", nullptr};
    winsize size{.ws_row = 24, .ws_col = 200, .ws_xpixel = 0, .ws_ypixel = 0};
    pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      if (::chdir(home.c_str()) == 0) {
        ::execve(argv[0], const_cast<char* const*>(argv), envp.data());
      }
      ::_exit(127);
    }
    ::fcntl(master_, F_SETFL, O_NONBLOCK);
  }
  ~TerminalShell() {
    if (pid_ > 0) {
      ::kill(-pid_, SIGKILL);
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
  }
  TerminalShell(const TerminalShell&) = delete;
  TerminalShell& operator=(const TerminalShell&) = delete;

  void Type(std::string_view keys) const {
    while (!keys.empty()) {
      const ssize_t n = ::write(master_, keys.data(), keys.size());
      if (n > 0) keys.remove_prefix(static_cast<std::size_t>(n));
    }
  }

  // Reads until text shows after what earlier waits consumed, and returns what
  // showed up to and including it; what it read fails the test when the
  // generous deadline passes first.
  std::string WaitFor(std::string_view text) {
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (true) {
      if (const std::size_t at = screen_.find(text, read_); at != std::string::npos) {
        std::string seen = screen_.substr(read_, at + text.size() - read_);
        read_ = at + text.size();
        return seen;
      }
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) {
        ADD_FAILURE() << "never showed: " << text << "\nscreen:\n" << screen_.substr(read_);
        return screen_.substr(read_);
      }
      pollfd fd{master_, POLLIN, 0};
      ::poll(&fd, 1, static_cast<int>(left.count()));
      char buffer[4096];
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n > 0) screen_.append(buffer, static_cast<std::size_t>(n));
    }
  }

  // Whether the terminal echoes now, by stty, once the shell's prompt is back.
  // The command as typed (echoed or not) does not hold the mark it prints.
  bool Echoes() {
    Type("stty -a | tr ' ;' '\\n\\n' | grep -x -e echo -e -echo | sed 's/^/MO''DE=/'\n");
    WaitFor("MODE=");
    const bool on = WaitFor("\n").starts_with("echo");
    WaitFor("$ ");
    return on;
  }

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  std::string screen_;
  std::size_t read_ = 0;
};

class PromptTerminalTest : public SnTest {
 protected:
  PromptTerminalTest() : shell(sn.Home()) { shell.WaitFor("$ "); }

  void StartSn() {
    shell.Type(std::string(SN_BINARY) + " genres -- frob\n");
    shell.WaitFor("Enter refresh token: ");
  }

  TerminalShell shell;
};

TEST_F(PromptTerminalTest, CtrlZAndFgTurnEchoOffAgainAndAskAgain) {
  StartSn();
  shell.Type("\x1a");  // Ctrl-Z
  shell.WaitFor("Stopped");
  shell.WaitFor("$ ");
  EXPECT_TRUE(shell.Echoes()) << "the shell gets the terminal as it was";

  shell.Type("fg\n");
  shell.WaitFor("Enter refresh token: ");
  shell.Type("typed-secret\n");
  const std::string after = shell.WaitFor("$ ");
  EXPECT_EQ(after.find("typed-secret"), std::string::npos) << after;
  EXPECT_NE(after.find("Config file created"), std::string::npos) << after;
  EXPECT_TRUE(shell.Echoes());
  EXPECT_NE(sn.ReadConfig().find("refresh_token: typed-secret"), std::string::npos);
}

struct EndCase {
  const char* name;
  std::string keys;  // typed at each prompt sn shows
  int prompts;       // how many it shows
};

class PromptEndTest : public PromptTerminalTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(PromptEndTest, LeavesEchoOn) {
  StartSn();
  for (int prompt = 1; prompt <= GetParam().prompts; ++prompt) {
    if (prompt > 1) shell.WaitFor("Enter refresh token: ");
    shell.Type(GetParam().keys);
  }
  shell.WaitFor("$ ");
  EXPECT_TRUE(shell.Echoes());
}

INSTANTIATE_TEST_SUITE_P(Ends, PromptEndTest,
                         ::testing::Values(EndCase{"CtrlC", "\x03", 1},
                                           EndCase{"EndOfInput", "\x04", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sntest
