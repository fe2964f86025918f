// Runs a program (normally the built sn) as a child process in a throwaway home directory
// with a minimal environment, and captures what it prints. Knows nothing of any test
// framework. Running ignores SIGPIPE in the calling process (the child gets the default
// back), so a child that exits without reading its input cannot kill the caller.
#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sntest {

struct RunOptions {
  // Extra environment for this run, on top of HOME, PATH and the runner's own extras.
  std::map<std::string, std::string> env;
  // Standard input: this text through a pipe that closes after it; /dev/null when unset.
  std::optional<std::string> input;
  bool close_stdin = false;  // start the child with file descriptor 0 closed instead
  // Standard output is a pseudo-terminal instead of a pipe, so the program sees a terminal
  // there (colour). Standard input and standard error stay as without it, so stderr is
  // still captured apart. The terminal is set to neither echo nor translate line
  // breaks: stdout holds the exact bytes written.
  bool terminal = false;
  // Safety net against a hanging child, not a measure of speed: past it the child's
  // process group is killed and RunResult::timed_out is set.
  std::chrono::milliseconds timeout{30000};
};

struct RunResult {
  std::string out;
  std::string err;
  int exit_code = -1;  // -1 when the child did not exit by itself
  int signal = 0;      // the signal that ended it, if one did
  bool timed_out = false;
};

// A child started by SnRunner::Start, for a test that acts on it while it runs. Its input
// is written and its output read only by Finish, so it suits runs that print little (less
// than a pipe holds) before then. A child not finished is killed when this goes.
class RunningChild {
 public:
  ~RunningChild();
  RunningChild(RunningChild&& other) noexcept;
  RunningChild& operator=(RunningChild&&) = delete;

  // Waits, within the run's timeout, until the child stops (as by raise(SIGSTOP)); false
  // when it ends or the time runs out first.
  bool WaitUntilStopped();
  void Signal(int signal_number) const;
  // Feeds the input, collects the output and reaps the child, as SnRunner::Run does.
  RunResult Finish();

 private:
  friend class SnRunner;
  struct State;
  explicit RunningChild(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

// Owns a fresh home directory under /tmp for its lifetime and removes it afterwards.
// The child's working directory is that home too.
class SnRunner {
 public:
  explicit SnRunner(std::string program);
  ~SnRunner();
  SnRunner(const SnRunner&) = delete;
  SnRunner& operator=(const SnRunner&) = delete;

  RunResult Run(const std::vector<std::string>& args, const RunOptions& options = {}) const;
  // Run in two halves, with the test acting on the child in between.
  RunningChild Start(const std::vector<std::string>& args, const RunOptions& options = {}) const;

  // Applies to every later run; RunOptions::env wins on a clash.
  void SetEnv(const std::string& name, const std::string& value);

  const std::filesystem::path& Home() const { return home_; }
  const std::string& Program() const { return program_; }

  // $HOME/.sonaris
  std::filesystem::path ConfigPath() const;
  bool ConfigExists() const;
  void WriteConfig(std::string_view content,
                   std::filesystem::perms mode = std::filesystem::perms(0600)) const;
  std::string ReadConfig() const;
  // Permission bits (e.g. 0600) of the file; throws when it does not exist.
  unsigned ConfigMode() const;

 private:
  std::string program_;
  std::filesystem::path home_;
  std::map<std::string, std::string> env_;
};

// The settings the program reads from .sonaris, with values suited to fast tests.
struct ConfigValues {
  std::string api_host;
  std::string refresh_token = "refresh-test";
  std::string access_token = "access-0";
  int retries_max = 3;
  int retries_delay_ms = 0;
};

// YAML for .sonaris, keys in alphabetical order, texts double-quoted and escaped.
std::string ConfigYaml(const ConfigValues& values);

// Points the runner's configuration at a server origin such as TestServer::Origin().
void WriteServerConfig(const SnRunner& runner, const std::string& origin, ConfigValues values = {});

}  // namespace sntest
