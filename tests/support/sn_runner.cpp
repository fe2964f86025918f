/*
 * Starts a program as a child through fork and execve in a temporary home, connects its standard
 * streams to pipes or a pseudo-terminal, and collects what it prints. SnRunner::Start builds argv
 * and the environment and forks. It learns of a failed exec through a close-on-exec report pipe,
 * then moves the parent's pipe ends into a RunningChild::State. RunningChild::Finish calls Pump to
 * feed the input and drain both outputs until they close or the deadline passes. Reap then
 * collects the wait status and kills the process group once the deadline is gone. A RunningChild
 * dropped before Finish is reaped with an immediate deadline, so it is killed.
 */
#include "sn_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>

namespace sntest {

// Closes on destruction; the parent's ends of every pipe go through here. Outside the
// unnamed namespace, since RunningChild::State holds them.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  // The moved-from object is left at -1, so its destructor closes nothing.
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    Reset(std::exchange(other.fd_, -1));
    return *this;
  }
  ~Fd() { Reset(); }
  int get() const { return fd_; }
  // Closes the descriptor held, if any, and then takes ownership of fd; the default -1 leaves it
  // empty.
  void Reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_ = -1;
};

// Each end is owned on its own, so one end can be Reset or moved away while the other stays open.
struct Pipe {
  Fd read, write;
};

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

[[noreturn]] void ThrowErrno(const std::string& what) {
  throw std::system_error(errno, std::generic_category(), what);
}

Pipe MakePipe() {
  int fds[2];
  // O_CLOEXEC keeps these ends out of the child after execve; the child's copies on 0, 1 and 2
  // come from dup2, which clears the flag on the copy.
  if (::pipe2(fds, O_CLOEXEC) != 0) ThrowErrno("pipe2");
  return {Fd(fds[0]), Fd(fds[1])};
}

// A terminal that neither echoes input nor rewrites "\n" as "\r\n", so what the child
// writes arrives unchanged.
Pipe MakeTerminal() {
  // The terminal reports a 24 by 80 window to the child.
  int master = -1, slave = -1;
  winsize size{};
  size.ws_row = 24;
  size.ws_col = 80;
  if (::openpty(&master, &slave, nullptr, nullptr, &size) != 0) ThrowErrno("openpty");
  // read is the master, which the parent reads; write is the slave, which becomes the child's
  // standard output.
  Pipe pty{Fd(master), Fd(slave)};
  termios mode{};
  if (::tcgetattr(slave, &mode) != 0) ThrowErrno("tcgetattr");
  mode.c_lflag &= ~(ECHO | ECHONL);
  // Clearing OPOST turns off the output processing that would write each "\n" as "\r\n".
  mode.c_oflag &= ~OPOST;
  if (::tcsetattr(slave, TCSANOW, &mode) != 0) ThrowErrno("tcsetattr");
  ::fcntl(master, F_SETFD, FD_CLOEXEC);
  ::fcntl(slave, F_SETFD, FD_CLOEXEC);
  return pty;
}

// The pointers point into strings, so that vector must outlive the result and must not change
// size; the trailing null ends the list as execve expects.
std::vector<char*> CStrings(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Only async-signal-safe calls here: the parent may run server threads.
[[noreturn]] void ExecChild(const RunOptions& options, int in, int out, int err, int report,
                            const char* dir, char* const* argv, char* const* envp) {
  // With a terminal the child starts a new session and makes the pty slave on out its controlling
  // terminal; otherwise it leads a new process group. In both cases its pid is also its group id,
  // which the kill(-pid) in Reap relies on.
  if (options.terminal) {
    ::setsid();
    ::ioctl(out, TIOCSCTTY, 0);
  } else {
    ::setpgid(0, 0);
  }
  if (options.close_stdin) {
    ::close(0);
  } else {
    ::dup2(in, 0);
  }
  ::dup2(out, 1);
  ::dup2(err, 2);
  ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
  // Start sets SIGPIPE to ignored in the parent, and an ignored disposition survives execve, so it
  // is reset here; the inherited signal mask is emptied for the same reason.
  std::signal(SIGPIPE, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  // execve takes argv[0] as a path and does not search PATH. close_range marked report
  // close-on-exec, so a successful exec closes it and the parent reads end of file.
  if (::chdir(dir) == 0) ::execve(argv[0], argv, envp);
  // A failed chdir or execve sends its errno whole through report, and the child exits with 127.
  int error = errno;
  [[maybe_unused]] ssize_t n = ::write(report, &error, sizeof error);
  ::_exit(127);
}

// Moves bytes between the parent's pipe ends and the child until both outputs are
// closed or the deadline passes. Returns false on the deadline.
bool Pump(Fd& in, const std::string& input, Fd& out, Fd& err, std::string& out_text,
          std::string& err_text, Clock::time_point deadline) {
  std::size_t written = 0;
  // Non-blocking input makes a full pipe return EAGAIN instead of stalling the loop while the
  // outputs wait to be read.
  if (in.get() >= 0) ::fcntl(in.get(), F_SETFL, O_NONBLOCK);
  while (out.get() >= 0 || err.get() >= 0) {
    // Once all input is written, the parent's end is closed so the child sees end of file; an
    // empty input is closed on the first pass.
    if (in.get() >= 0 && written == input.size()) in.Reset();
    // A closed Fd is -1, which poll skips, so the three slots keep their places as ends go away.
    pollfd fds[3] = {{out.get(), POLLIN, 0}, {err.get(), POLLIN, 0}, {in.get(), POLLOUT, 0}};
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // The count is truncated to milliseconds, so less than one millisecond left counts as the
    // deadline.
    if (left <= 0) return false;
    // An interrupted poll leaves every revents at 0, and the loop goes round again.
    if (::poll(fds, 3, static_cast<int>(left)) < 0 && errno != EINTR) ThrowErrno("poll");
    Fd* outputs[2] = {&out, &err};
    std::string* texts[2] = {&out_text, &err_text};
    for (int i = 0; i < 2; ++i) {
      // POLLHUP alone still leads to a read, which returns 0 and closes that output.
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buffer[65536];
      ssize_t n = ::read(outputs[i]->get(), buffer, sizeof buffer);
      if (n > 0) {
        texts[i]->append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        outputs[i]->Reset();  // a terminal reports EIO, not end of file, once the child is gone
      }
    }
    if (fds[2].revents & (POLLOUT | POLLERR | POLLHUP)) {
      // SIGPIPE is ignored in this process, so writing to a child that closed its input fails with
      // EPIPE and goes to the Reset below.
      ssize_t n = ::write(in.get(), input.data() + written, input.size() - written);
      if (n > 0) {
        written += static_cast<std::size_t>(n);
      } else if (errno != EAGAIN && errno != EINTR) {
        in.Reset();  // the child closed its input; the rest is not wanted
      }
    }
  }
  return true;
}

// Reaps the child unless already done; one still running past the deadline is killed
// with its process group.
void Reap(pid_t pid, Clock::time_point deadline, std::optional<int> ended, RunResult& result) {
  // A status already stored by WaitUntilStopped skips the loop; otherwise waitpid fills status.
  int status = ended.value_or(0);
  while (!ended) {
    // After the deadline every pass kills the group and the child and then waits blocking, so the
    // loop ends when the child dies.
    if (Clock::now() >= deadline) result.timed_out = true;
    if (result.timed_out) {
      ::kill(-pid, SIGKILL);
      ::kill(pid, SIGKILL);
    }
    // Before the deadline the wait does not block, and the loop sleeps one millisecond between
    // checks.
    pid_t done = ::waitpid(pid, &status, result.timed_out ? 0 : WNOHANG);
    if (done == pid) break;
    if (done < 0 && errno != EINTR) ThrowErrno("waitpid");
    if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // A killed child sets signal and leaves exit_code at -1.
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
}

// Produces a YAML double-quoted scalar: the text a" followed by a newline comes out as "a\"\x0a".
std::string YamlText(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned char>(c));
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace

// mkdtemp fills in the XXXXXX in place and creates the directory; a failure throws.
SnRunner::SnRunner(std::string program) : program_(std::move(program)) {
  std::string pattern = (fs::temp_directory_path() / "sn-home-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) ThrowErrno("mkdtemp");
  home_ = pattern;
}

// Errors are ignored so the destructor does not throw; everything the runs wrote into the home
// goes with it.
SnRunner::~SnRunner() {
  std::error_code ignored;
  fs::remove_all(home_, ignored);
}

// A later call with the same name replaces the earlier value.
void SnRunner::SetEnv(const std::string& name, const std::string& value) { env_[name] = value; }

struct RunningChild::State {
  pid_t pid = -1;
  Fd in, out, err;  // the parent's ends
  std::string input;
  Clock::time_point deadline;
  std::optional<int> ended;  // the wait status, once reaped
  // Set by Finish, so the destructor leaves a child that was already reaped alone.
  bool finished = false;
};

RunningChild::RunningChild(std::unique_ptr<State> state) : state_(std::move(state)) {}

RunningChild::RunningChild(RunningChild&& other) noexcept = default;

// Setting the deadline to now makes Reap kill the child and its group at once; output still in the
// pipes is not read.
RunningChild::~RunningChild() {
  if (!state_ || state_->finished) return;
  state_->deadline = Clock::now();
  RunResult ignored;
  Reap(state_->pid, state_->deadline, state_->ended, ignored);
}

// WUNTRACED makes waitpid report a stop as well as an end. An end is stored in ended, so later
// Reap calls use that status instead of waiting on a pid already reaped.
bool RunningChild::WaitUntilStopped() {
  while (!state_->ended) {
    int status = 0;
    const pid_t done = ::waitpid(state_->pid, &status, WNOHANG | WUNTRACED);
    if (done == state_->pid && WIFSTOPPED(status)) return true;
    if (done == state_->pid) state_->ended = status;
    if (done < 0 && errno != EINTR) ThrowErrno("waitpid");
    // The run's deadline also bounds this wait; the child is not killed here.
    if (Clock::now() >= state_->deadline) return false;
    if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

void RunningChild::Signal(int signal_number) const { ::kill(state_->pid, signal_number); }

// Pump runs first so output is read while the child runs; its false means the deadline passed, and
// Reap then kills and reaps the child.
RunResult RunningChild::Finish() {
  RunResult result;
  result.timed_out = !Pump(state_->in, state_->input, state_->out, state_->err, result.out,
                           result.err, state_->deadline);
  Reap(state_->pid, state_->deadline, state_->ended, result);
  state_->finished = true;
  return result;
}

RunResult SnRunner::Run(const std::vector<std::string>& args, const RunOptions& options) const {
  return Start(args, options).Finish();
}

RunningChild SnRunner::Start(const std::vector<std::string>& args,
                             const RunOptions& options) const {
  // Ignored in the caller, so a child that closes its input early makes writes fail with EPIPE
  // instead of raising a signal.
  std::signal(SIGPIPE, SIG_IGN);
  std::vector<std::string> argv_strings{program_};
  argv_strings.insert(argv_strings.end(), args.begin(), args.end());
  // HOME and PATH come first, then the runner's extras, then this run's; each later entry replaces
  // one of the same name. The map orders the NAME=value strings by name.
  std::map<std::string, std::string> env{{"HOME", home_.string()},
                                         {"PATH", "/usr/local/bin:/usr/bin:/bin"}};
  for (const auto& extra : {env_, options.env}) {
    for (const auto& [name, value] : extra) env[name] = value;
  }
  std::vector<std::string> env_strings;
  for (const auto& [name, value] : env) env_strings.push_back(name + "=" + value);
  std::vector<char*> argv = CStrings(argv_strings), envp = CStrings(env_strings);
  // Prepared before fork, so the child only reads memory set up in advance.
  std::string dir = home_.string();

  Pipe in;
  if (options.input) {
    in = MakePipe();
  } else {
    // Without input the child reads /dev/null, and in.write stays empty, so Pump has nothing to
    // send.
    in.read = Fd(::open("/dev/null", O_RDONLY | O_CLOEXEC));
  }
  Pipe out = options.terminal ? MakeTerminal() : MakePipe();  // a terminal reads at its master
  Pipe err = MakePipe();
  Pipe report = MakePipe();

  auto state = std::make_unique<RunningChild::State>();
  state->deadline = Clock::now() + options.timeout;
  state->pid = ::fork();
  if (state->pid < 0) ThrowErrno("fork");
  if (state->pid == 0) {
    ExecChild(options, in.read.get(), out.write.get(), err.write.get(), report.write.get(),
              dir.c_str(), argv.data(), envp.data());
  }
  // The parent drops the child's ends. Otherwise the outputs would never reach end of file, and
  // Pump would run until the deadline.
  in.read.Reset();
  out.write.Reset();
  err.write.Reset();
  report.write.Reset();

  int exec_error = 0;
  // Reading a whole int means the child's chdir or execve failed; the child has already exited
  // with 127 and is reaped before the throw. A successful exec makes this read return 0.
  if (::read(report.read.get(), &exec_error, sizeof exec_error) == sizeof exec_error) {
    RunResult ignored;
    Reap(state->pid, state->deadline, std::nullopt, ignored);
    throw std::system_error(exec_error, std::generic_category(), "cannot run " + program_);
  }
  state->in = std::move(in.write);
  state->out = std::move(out.read);
  state->err = std::move(err.read);
  state->input = options.input.value_or("");
  return RunningChild(std::move(state));
}

fs::path SnRunner::ConfigPath() const { return home_ / ".sonaris"; }

bool SnRunner::ConfigExists() const { return fs::exists(ConfigPath()); }

void SnRunner::WriteConfig(std::string_view content, fs::perms mode) const {
  {
    std::ofstream file(ConfigPath(), std::ios::binary | std::ios::trunc);
    file << content;
    if (!file) throw std::runtime_error("cannot write " + ConfigPath().string());
  }
  // The stream is closed at the end of the block above, before the mode is set.
  fs::permissions(ConfigPath(), mode);
}

std::string SnRunner::ReadConfig() const {
  std::ifstream file(ConfigPath(), std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + ConfigPath().string());
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

unsigned SnRunner::ConfigMode() const {
  struct stat info {};
  if (::stat(ConfigPath().c_str(), &info) != 0) ThrowErrno("stat " + ConfigPath().string());
  // 07777 keeps the permission bits together with setuid, setgid and sticky, and drops the file
  // type bits.
  return info.st_mode & 07777;
}

// Numbers are written unquoted; with the default ConfigValues the last two lines are
// retries_delay_ms: 0 and retries_max: 3.
std::string ConfigYaml(const ConfigValues& values) {
  return "access_token: " + YamlText(values.access_token) +
         "\napi_host: " + YamlText(values.api_host) +
         "\nrefresh_token: " + YamlText(values.refresh_token) +
         "\nretries_delay_ms: " + std::to_string(values.retries_delay_ms) +
         "\nretries_max: " + std::to_string(values.retries_max) + "\n";
}

// values is taken by copy, so setting api_host does not touch the caller's struct.
void WriteServerConfig(const SnRunner& runner, const std::string& origin, ConfigValues values) {
  values.api_host = origin;
  runner.WriteConfig(ConfigYaml(values));
}

}  // namespace sntest
