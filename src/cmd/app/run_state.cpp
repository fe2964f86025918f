#include "cmd/app/run_state.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "cmd/app/load_config.h"
#include "cmd/app/log.h"
#include "cmd/app/output_choice.h"
#include "lib/sonaris/api_host.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/http.h"
#include "lib/text/terminal.h"
#include "lib/text/truncate.h"

namespace sn {
cli::Outcome RunState::Initialize(const cli::Invocation& inv) {
  // Before the configuration, so that a mistyped format costs no prompt.
  Result<OutputOptions> output = ChooseOutput(inv.flags, ProcessWantsColor());
  if (!output) return cli::Outcome::Error(output.error().message);
  output_ = std::move(*output);
  // Only the coloured printer escapes all that could drive a terminal; csv
  // cells hold decoded text, and the other formats keep the service's bytes.
  const bool self_guarded = output_.format == OutputFormat::kPretty && output_.color;
  if (process_.guard_terminal_output && !self_guarded) process_.guard_terminal_output();
  Settings flags;
  flags.Debug = inv.flags.Bool("debug").value_or(false);
  flags.Verbose = inv.flags.Bool("verbose").value_or(false);
  const LogFunction log = [this](std::string_view line) {
    LogMessage(process_.out, process_.err, line);
  };
  Result<Settings> loaded = initConfig(std::move(flags), env_, store_, process_, log);
  if (!loaded) return cli::OutcomeOf(loaded.error());
  settings_ = std::move(loaded).value();
  const std::string subject = env_.api_host ? std::string(kApiHostVariable)
                                            : "api_host in config file " + store_->path().string();
  const Result<std::string> host = NormalizeApiHost(settings_.ApiConfig.ApiHost, subject);
  if (!host) return cli::OutcomeOf(host.error());
  settings_.ApiConfig.ApiHost = *host;
  tokens_for_this_run_only_ = TokensForThisRunOnly(env_, *store_);
  known_access_token_ = store_->StoredString("access_token");
  issuing_host_ = store_->StoredString("api_host");
  // Waiting for another run's exchange is part of this run's time, and is said.
  const std::string path = store_->path().string();
  store_->SetLockWait({.bound = std::chrono::milliseconds(std::max(settings_.TimeoutMs, 0LL)),
                       .notice = [this, path] {
                         LogMessage(process_.out, process_.err,
                                    "Waiting for another run's token exchange (it holds " +
                                        TerminalSafe(path) + ")");
                       }});
  return cli::Outcome::Done();
}

cli::Outcome RunState::ApplyRefreshTokenOverride(const cli::Invocation& inv) {
  if (!inv.flags.Changed("refresh_token")) return cli::Outcome::Done();
  settings_.ApiConfig.RefreshToken = *inv.flags.Text("refresh_token");
  settings_.ApiConfig.AccessToken.clear();
  tokens_for_this_run_only_ = true;
  if (settings_.Debug) {
    inv.streams.out << "↳ Refresh token overridden by command line flag: "
                    << TerminalSafe(TruncateMiddle(settings_.ApiConfig.RefreshToken)) << "\n";
  }
  return cli::Outcome::Done();
}

Result<bool> RunState::SaveAccessToken(const std::string& token) {
  if (tokens_for_this_run_only_ || !store_) return false;
  // A token belongs to the host that issued it: a file that names another
  // host by now would send it there.
  if (Status saved = store_->SetAndSave("access_token", token, {{"api_host", issuing_host_}});
      !saved) {
    return saved.error();
  }
  known_access_token_ = token;
  return true;
}

Status RunState::ShareExchange(const ExchangeStep& step) {
  // A file that cannot be locked leaves the run to exchange as if alone; a
  // wait that outlasted the run's bound ends it.
  const auto waiting_since = std::chrono::steady_clock::now();
  if (Status locked = store_->Lock(); !locked) {
    if (locked.error().error_number == kLockWaitExpired)
      return Error{TerminalSafe(locked.error().message)};
    return step(std::nullopt);
  }
  // The wait is the run's time: the exchange that follows gets what is left
  // of the bound, so that runs stalled one behind another never add up.
  if (transport_ != nullptr && store_->LockWaited() && settings_.TimeoutMs > 0) {
    transport_->EndAttemptsBy(waiting_since + std::chrono::milliseconds(settings_.TimeoutMs));
  }
  std::optional<std::string> renewed;
  if (std::string stored = store_->StoredString("access_token"); stored != known_access_token_) {
    known_access_token_ = stored;
    renewed = std::move(stored);
  }
  const Status done = step(renewed);
  if (transport_ != nullptr) transport_->EndAttemptsBy(std::nullopt);
  store_->Unlock();
  return done;
}

cli::Outcome RunState::WithClient(const cli::Invocation& inv, const ClientWork& work) {
  const Result<CaTrust> cas =
      CaTrustFromEnvironment([](const char* name) { return std::getenv(name); });
  if (!cas) return cli::OutcomeOf(cas.error());
  const TransportOptions options{
      .bounds = {.whole = std::chrono::milliseconds(std::max(settings_.TimeoutMs, 0LL))},
      .cas = *cas};
  CurlTransport transport(options);
  transport_ = &transport;
  const struct Forget {
    CurlTransport*& transport;
    ~Forget() { transport = nullptr; }
  } forget{transport_};
  ClientContext context{
      .api = settings_.ApiConfig,
      .retries_max = settings_.RetriesMax,
      .retries_delay_ms = settings_.RetriesDelayMs,
      .debug = settings_.Debug,
      .verbose = settings_.Verbose,
      .output = output_,
      .out = inv.streams.out,
      .notes = &process_.notes,
      .log = [this](std::string_view line) { LogMessage(process_.out, process_.err, line); },
      .save_access_token = [this](const std::string& token) { return SaveAccessToken(token); },
      .share_exchange = tokens_for_this_run_only_ || !store_
                            ? std::function<Status(const ExchangeStep&)>()
                            : [this](const ExchangeStep& step) { return ShareExchange(step); },
      .config_path = store_ ? store_->path().string() : "",
      .transport = transport,
  };
  return work(context, options);
}

cli::Outcome RunState::Send(const ApiCall& call, const cli::Invocation& inv) {
  return WithClient(inv, [&call](ClientContext& context, const TransportOptions&) {
    if (call.pages) {
      return cli::OutcomeOf(APIGetAllPages(context, call.path, call.query, *call.pages));
    }
    return cli::OutcomeOf(APIGetRequest(context, call.path, call.query));
  });
}

}  // namespace sn
