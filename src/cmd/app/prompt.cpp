#include "cmd/app/prompt.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "cmd/app/descriptor_input.h"

namespace sn {
namespace {

constexpr char kQuestion[] = "Enter refresh token: ";

// The terminal's state before echo was turned off, for the signal handlers
// that put it back: a handler can reach nothing else.
struct termios saved_terminal;
volatile sig_atomic_t echo_off_fd = -1;
// Where the question is asked again after Ctrl-Z and fg.
volatile sig_atomic_t question_fd = STDOUT_FILENO;

// Echo off, but the line break that ends the answer still shows.
struct termios Quiet(const struct termios& mode) {
  struct termios quiet = mode;
  quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  quiet.c_lflag |= ECHONL;
  return quiet;
}

void RestoreTerminal() {
  if (echo_off_fd >= 0) {
    ::tcsetattr(echo_off_fd, TCSANOW, &saved_terminal);
    echo_off_fd = -1;
  }
}

void RestoreAndReraise(int signal_number) {
  RestoreTerminal();
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

// Ctrl-Z: stopped, the process leaves the terminal as it found it to the
// shell; resumed, it turns echo off again over whatever state the shell left,
// and asks again, since the shell has written its own lines after the
// question. Only async-signal-safe calls.
void SuspendAndResume(int signal_number) {
  const int saved_errno = errno;
  const int fd = echo_off_fd;
  RestoreTerminal();
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);  // pending until unblocked: the handler blocks its own signal
  sigset_t own;
  ::sigemptyset(&own);
  ::sigaddset(&own, signal_number);
  ::sigprocmask(SIG_UNBLOCK, &own, nullptr);  // stops here until continued
  ::signal(signal_number, SuspendAndResume);
  if (fd >= 0 && ::tcgetattr(fd, &saved_terminal) == 0) {
    const struct termios quiet = Quiet(saved_terminal);
    if (::tcsetattr(fd, TCSANOW, &quiet) == 0) echo_off_fd = fd;
    [[maybe_unused]] const ssize_t shown = ::write(question_fd, kQuestion, sizeof kQuestion - 1);
  }
  errno = saved_errno;
}

struct SignalAction {
  int signal_number;
  void (*handler)(int);
};

constexpr SignalAction kSignals[] = {{SIGINT, RestoreAndReraise},
                                     {SIGTERM, RestoreAndReraise},
                                     {SIGHUP, RestoreAndReraise},
                                     {SIGQUIT, RestoreAndReraise},
                                     {SIGTSTP, SuspendAndResume}};

// Hides the typed token when the user types it at a terminal.
class HiddenInput {
 public:
  explicit HiddenInput(int fd) {
    if (fd < 0 || !::isatty(fd) || ::tcgetattr(fd, &saved_terminal) != 0) return;
    const struct termios quiet = Quiet(saved_terminal);
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
      previous_[i] = ::signal(kSignals[i].signal_number, kSignals[i].handler);
    }
    if (::tcsetattr(fd, TCSANOW, &quiet) == 0) echo_off_fd = fd;
    active_ = true;
  }
  ~HiddenInput() {
    if (!active_) return;
    RestoreTerminal();
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
      ::signal(kSignals[i].signal_number, previous_[i]);
    }
  }
  HiddenInput(const HiddenInput&) = delete;
  HiddenInput& operator=(const HiddenInput&) = delete;
  // Whether the input is a terminal, which shows the line break that ends the answer.
  bool active() const { return active_; }

 private:
  bool active_ = false;
  sighandler_t previous_[std::size(kSignals)] = {};
};

int DescriptorOf(const std::istream& in) {
  if (const auto* input = dynamic_cast<const DescriptorInput*>(in.rdbuf())) return input->fd();
  return in.rdbuf() == std::cin.rdbuf() ? STDIN_FILENO : -1;
}

std::string Trim(const std::string& text) {
  const char* blanks = " \t\r\n\v\f";
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Reads one line, including its line break; "" and a reason when the input
// ends before a line break or cannot be read.
std::string ReadLine(std::istream& in, std::string& reason) {
  std::string line;
  std::streambuf* buffer = in.rdbuf();
  while (buffer != nullptr) {
    errno = 0;
    const std::streambuf::int_type c = buffer->sbumpc();
    if (c == std::streambuf::traits_type::eof()) break;
    line.push_back(std::streambuf::traits_type::to_char_type(c));
    if (line.back() == '\n') return line;
  }
  // A read error leaves its errno behind; the end of the input leaves none.
  reason = errno != 0 ? std::strerror(errno) : "EOF";
  return "";
}

}  // namespace

std::optional<std::string> enterRefreshToken(std::istream& in, std::ostream& out, int out_fd,
                                             const LogFunction& log) {
  question_fd = out_fd;
  std::string reason;
  std::string line;
  {
    // Echo goes off before the question shows, so that nothing typed after
    // it is shown, and a Ctrl-Z from then on finds the handler that asks again.
    HiddenInput hidden(DescriptorOf(in));
    out << "You will need a valid Sonaris API Refresh Token to continue.\n" << kQuestion;
    out.flush();
    line = ReadLine(in, reason);
    // An answer that does not come from a terminal shows no line break; the
    // question's line is ended here when it went to standard error, so that
    // what follows starts a line of its own. Standard output keeps its text.
    if (!hidden.active() && out_fd != STDOUT_FILENO) out << "\n" << std::flush;
  }
  if (line.empty()) {
    log("↳ Failed to read refresh token from input: " + reason +
        "\n↳ You may add a refresh token later by editing the config file.\n");
    return std::nullopt;
  }
  return Trim(line);
}

}  // namespace sn
