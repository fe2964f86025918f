// The state of one run that the root's hooks and the leaf commands share: the
// settings, the configuration store, and whether this run's tokens may be saved.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "base/result.h"
#include "cli/command.h"
#include "cmd/app/environment.h"
#include "cmd/app/process_streams.h"
#include "cmd/leaf.h"
#include "lib/config/store.h"
#include "lib/json/answer_writer.h"
#include "lib/sonaris/context.h"
#include "lib/sonaris/settings.h"

namespace sn {

class CurlTransport;

class RunState {
 public:
  RunState(const ProcessStreams& process, EnvironmentSettings env)
      : process_(process), env_(std::move(env)) {}

  // The start-up hook: reads the global flags and loads or creates the
  // configuration file, under the environment's settings.
  cli::Outcome Initialize(const cli::Invocation& inv);
  // The root's pre-run hook: a refresh token given on the command line
  // serves this run only.
  cli::Outcome ApplyRefreshTokenOverride(const cli::Invocation& inv);
  // Sends a leaf command's request and shows the answer.
  cli::Outcome Send(const ApiCall& call, const cli::Invocation& inv);
  // Runs work with this run's client: its settings, tokens and a transport,
  // and the options that further transports of the run take.
  cli::Outcome WithClient(const cli::Invocation& inv, const ClientWork& work);

 private:
  [[nodiscard]] Result<bool> SaveAccessToken(const std::string& token);
  [[nodiscard]] Status ShareExchange(const ExchangeStep& step);

  const ProcessStreams& process_;
  const EnvironmentSettings env_;
  Settings settings_;
  OutputOptions output_;  // --format and --fields, and colour
  std::optional<ConfigStore> store_;
  // With a refresh token from the flag or the environment, or another API
  // host, the stored access token belongs to another account or service,
  // and the one this run obtains must not replace it in the file.
  bool tokens_for_this_run_only_ = false;
  // The access token the file held when this run last read or wrote it; a
  // different one there was saved by another run.
  std::string known_access_token_;
  // The file's api_host as this run read it: the host that issues its tokens.
  std::string issuing_host_;
  // The transport of the client at work, whose attempts a wait for another
  // run's exchange shortens.
  CurlTransport* transport_ = nullptr;
};

}  // namespace sn
