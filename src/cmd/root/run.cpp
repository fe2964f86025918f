/*
 * RunState's hooks and sender. Initialize reads the debug and verbose flags, loads the config into
 * store_ and normalizes the API host. ApplyRefreshTokenOverride then swaps in the flag's refresh
 * token for this run only. Send builds a curl transport and a client context from the state and
 * performs the GET. The client calls SaveAccessToken to persist a new access token, which refuses
 * after an override or while no store exists.
 */
#include "cmd/root/run.h"

#include <chrono>
#include <cstdlib>

#include "cmd/root/config.h"
#include "cmd/root/log.h"
#include "lib/json/printer.h"
#include "lib/sonaris/api_host.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/http.h"
#include "lib/sonaris/settings.h"
#include "lib/text/terminal.h"
#include "lib/text/truncate.h"

namespace sn {

cli::Outcome RunState::Initialize(const cli::Invocation& inv) {
  // An absent flag counts as false.
  Debug = inv.flags.Bool("debug").value_or(false);
  Verbose = inv.flags.Bool("verbose").value_or(false);
  const LogFunction log = [this](std::string_view line) {
    LogMessage(terminal_.out, terminal_.err, line);
  };
  // Fills store_; any outcome that does not proceed, including the debug status 1, ends Initialize
  // here.
  cli::Outcome loaded = initConfig(store_, terminal_.in, inv.streams.out, log);
  if (!loaded.proceeds()) return loaded;
  // The host is normalized with the config path alongside, and the result replaces the stored
  // host.
  const Result<std::string> host = NormalizeApiHost(ApiConfig.ApiHost, store_->path().string());
  if (!host) return cli::Outcome::Failed(host.error().message, host.error().status);
  ApiConfig.ApiHost = *host;
  return cli::Outcome::Done();
}

cli::Outcome RunState::ApplyRefreshTokenOverride(const cli::Invocation& inv) {
  // Only a flag given on the command line overrides, even one given an empty value.
  if (!inv.flags.Changed("refresh_token")) return cli::Outcome::Done();
  ApiConfig.RefreshToken = *inv.flags.Text("refresh_token");
  // The stored access token goes with the file's refresh token, so it is dropped.
  ApiConfig.AccessToken.clear();
  // From here SaveAccessToken stores nothing for the rest of the run.
  tokens_for_this_run_only_ = true;
  if (Debug) {
    inv.streams.out << "↳ Refresh token overridden by command line flag: "
                    << TerminalSafe(TruncateMiddle(ApiConfig.RefreshToken)) << "\n";
  }
  return cli::Outcome::Done();
}

Result<bool> RunState::SaveAccessToken(const std::string& token) {
  // false means nothing was saved, which is not an error.
  if (tokens_for_this_run_only_ || !store_) return false;
  if (Status saved = store_->SetAndSave("access_token", token); !saved) return saved.error();
  return true;
}

cli::Outcome RunState::Send(const ApiCall& call, const cli::Invocation& inv) {
  // The CA trust is read from the environment on every send.
  const Result<CaTrust> cas =
      CaTrustFromEnvironment([](const char* name) { return std::getenv(name); });
  if (!cas) return cli::Outcome::Failed(cas.error().message, cas.error().status);
  CurlTransport transport(
      {.bounds = {.whole = std::chrono::milliseconds(TimeoutMs > 0 ? TimeoutMs : 0)}, .cas = *cas});
  ClientContext context{
      .api = ApiConfig,
      .retries_max = RetriesMax,
      .retries_delay_ms = RetriesDelayMs,
      .debug = Debug,
      .verbose = Verbose,
      .color = ColorEnabled(),
      .out = inv.streams.out,
      .log = [this](std::string_view line) { LogMessage(terminal_.out, terminal_.err, line); },
      .save_access_token = [this](const std::string& token) { return SaveAccessToken(token); },
      .config_path = store_ ? store_->path().string() : "",
      .transport = transport,
  };
  // Success is Done; a failure keeps the request's message and status.
  const Status sent = APIGetRequest(context, call.path, call.query);
  if (sent) return cli::Outcome::Done();
  return cli::Outcome::Failed(sent.error().message, sent.error().status);
}

}  // namespace sn
