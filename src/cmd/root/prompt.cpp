#include "cmd/root/prompt.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lib/helpers/fatal.h"

namespace sn {
namespace {

// Saved terminal state, restored by the interrupt handler as well.
struct termios saved_terminal;
volatile sig_atomic_t echo_disabled = 0;

void RestoreTerminal() {
  if (echo_disabled) {
    ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_terminal);
    echo_disabled = 0;
  }
}

void RestoreAndReraise(int signal_number) {
  RestoreTerminal();
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

// Hides the typed token when the user types it at a terminal.
class HiddenInput {
 public:
  HiddenInput() {
    if (!::isatty(STDIN_FILENO) || ::tcgetattr(STDIN_FILENO, &saved_terminal) != 0) return;
    struct termios quiet = saved_terminal;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    quiet.c_lflag |= ECHONL;
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP}) {
      previous_[index_++] = ::signal(signal_number, RestoreAndReraise);
    }
    if (::tcsetattr(STDIN_FILENO, TCSANOW, &quiet) == 0) echo_disabled = 1;
    active_ = true;
  }
  ~HiddenInput() {
    if (!active_) return;
    RestoreTerminal();
    index_ = 0;
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP}) {
      ::signal(signal_number, previous_[index_++]);
    }
  }
  HiddenInput(const HiddenInput&) = delete;
  HiddenInput& operator=(const HiddenInput&) = delete;

 private:
  bool active_ = false;
  sighandler_t previous_[5] = {};
  int index_ = 0;
};

std::string Trim(const std::string& text) {
  const char* blanks = " \t\r\n\v\f";
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Reads one line, including its line break; "" and a reason when the input
// ends before a line break or cannot be read.
std::string ReadLine(std::string& reason) {
  std::string line;
  while (true) {
    char c = 0;
    const ssize_t n = ::read(STDIN_FILENO, &c, 1);  // unbuffered: later readers see the rest
    if (n == 1) {
      line.push_back(c);
      if (c == '\n') return line;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    reason = n == 0 ? "EOF" : std::strerror(errno);
    return "";
  }
}

}  // namespace

std::string enterRefreshToken() {
  std::fputs("You will need a valid Sonaris API Refresh Token to continue.\nEnter refresh token: ", stdout);
  std::fflush(stdout);
  std::string reason;
  std::string line;
  {
    HiddenInput hidden;
    line = ReadLine(reason);
  }
  if (line.empty()) {
    LogLine("↳ Failed to read refresh token from input: " + reason +
            "\n↳ You may add a refresh token later by editing the config file.\n");
    return "";
  }
  return Trim(line);
}

}  // namespace sn
