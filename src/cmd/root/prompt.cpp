#include "cmd/root/prompt.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "cmd/root/descriptor_input.h"

namespace sn {
namespace {

// The terminal's state before echo was turned off, for the signal handler
// that puts it back: a handler can reach nothing else.
struct termios saved_terminal;
volatile sig_atomic_t echo_off_fd = -1;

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

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP};

// Hides the typed token when the user types it at a terminal.
class HiddenInput {
 public:
  explicit HiddenInput(int fd) {
    if (fd < 0 || !::isatty(fd) || ::tcgetattr(fd, &saved_terminal) != 0) return;
    struct termios quiet = saved_terminal;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    quiet.c_lflag |= ECHONL;
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
      previous_[i] = ::signal(kSignals[i], RestoreAndReraise);
    }
    if (::tcsetattr(fd, TCSANOW, &quiet) == 0) echo_off_fd = fd;
    active_ = true;
  }
  ~HiddenInput() {
    if (!active_) return;
    RestoreTerminal();
    for (std::size_t i = 0; i < std::size(kSignals); ++i) ::signal(kSignals[i], previous_[i]);
  }
  HiddenInput(const HiddenInput&) = delete;
  HiddenInput& operator=(const HiddenInput&) = delete;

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

std::string enterRefreshToken(std::istream& in, std::ostream& out, const LogFunction& log) {
  out << "You will need a valid Sonaris API Refresh Token to continue.\nEnter refresh token: ";
  out.flush();
  std::string reason;
  std::string line;
  {
    HiddenInput hidden(DescriptorOf(in));
    line = ReadLine(in, reason);
  }
  if (line.empty()) {
    log("↳ Failed to read refresh token from input: " + reason +
        "\n↳ You may add a refresh token later by editing the config file.\n");
    return "";
  }
  return Trim(line);
}

}  // namespace sn
