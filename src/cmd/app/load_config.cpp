/*
 * Finds the configuration file, loads it into a ConfigStore in the caller's slot, and builds the
 * run's Settings from it. If the file is missing and no token came from the environment, it asks
 * for a refresh token and creates the file. Values from the environment are applied after the
 * file's. The access token is dropped when the tokens serve this run only. If the refresh token is
 * still empty, it asks once more and saves the answer. In debug mode it reports where each setting
 * came from and fails on an empty refresh token.
 */
#include "cmd/app/load_config.h"

#include <charconv>
#include <filesystem>
#include <string>

#include "cmd/app/prompt.h"
#include "lib/text/terminal.h"
#include "lib/text/truncate.h"

namespace sn {

// These keys and values are what a newly created file holds.
ConfigStore::Values DefaultSettings() {
  return {{"access_token", ""},
          {"api_host", kDefaultApiHost},
          {"refresh_token", ""},
          {"retries_delay_ms", "500"},
          {"retries_max", "3"}};
}

// timeout_ms may be absent from the file; TimeoutFrom falls back to kDefaultTimeoutMs.
std::vector<std::string> OptionalSettings() { return {"timeout_ms"}; }

namespace {

// Where the configuration file is, or why there is none.
Result<std::filesystem::path> ConfigPath(const EnvironmentSettings& env) {
  // SONARIS_CONFIG takes precedence over HOME. Set but empty, it is an error rather than a
  // fallback to ~/.sonaris.
  if (env.config_path) {
    if (env.config_path->empty()) {
      return Error{std::string("Error reading config file: ") + kConfigVariable +
                   " is set but empty; name the file in it, or unset it to use ~/.sonaris"};
    }
    return std::filesystem::path(*env.config_path);
  }
  // An empty HOME is treated like an unset one.
  if (!env.home || env.home->empty()) {
    return Error{"Error getting home directory: $HOME is not defined"};
  }
  return std::filesystem::path(*env.home) / ".sonaris";
}

void ReportSettings(const ConfigStore& store, bool found, bool verbose, std::ostream& out) {
  if (found) {
    out << "Config loaded from " << TerminalSafe(store.path().string()) << "\n";
  } else {
    out << "No config file at " << TerminalSafe(store.path().string()) << "; none created, as "
        << kRefreshTokenVariable << " is set\n";
  }
  if (verbose) {
    for (const auto& [key, value] : store.Settings()) {
      // Any key containing "_token", such as access_token or refresh_token, has its value
      // shortened by TruncateMiddle.
      const bool secret = key.find("_token") != std::string::npos;
      // Keys and values are the file's, which anyone may have written.
      out << "↳ " << TerminalSafe(key) << ": "
          << TerminalSafe(secret ? TruncateMiddle(value) : value) << "\n";
    }
  }
}

// The settings that came from the environment rather than the file.
void ReportEnvironment(const EnvironmentSettings& env, const ConfigStore& store,
                       std::ostream& out) {
  if (env.config_path) out << "↳ Config file named by " << kConfigVariable << "\n";
  if (env.api_host) {
    out << "↳ api_host from " << kApiHostVariable << ": " << TerminalSafe(*env.api_host) << "\n";
  }
  if (env.refresh_token) {
    out << "↳ refresh_token from " << kRefreshTokenVariable << ": "
        << TerminalSafe(TruncateMiddle(*env.refresh_token)) << "\n";
  }
  if (TokensForThisRunOnly(env, store)) {
    out << "↳ The stored access token is not used, and none is saved\n";
  }
}

// The bound of each whole attempt: timeout_ms when it is a whole number from
// 0 up (0: none), else kDefaultTimeoutMs, which a file created here implies.
long long TimeoutFrom(const ConfigStore& store, const LogFunction& log) {
  const std::string text = store.GetString("timeout_ms");
  // The whole text must parse, with nothing left over. "1500" gives 1500, while "12ms", "-5" and
  // "1.5" fall through to the warning.
  if (long long value = 0; !text.empty()) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc() && end == text.data() + text.size() && value >= 0) return value;
  }
  // The loop finds timeout_ms among the raw settings only to show its value in the warning.
  for (const auto& [key, shown] : store.Settings()) {
    // Absent or null, as in a file created here, it asks for nothing.
    if (key != "timeout_ms" || (text.empty() && (shown.empty() || shown == "~"))) continue;
    log(TerminalSafe("Warning: timeout_ms in config file " + store.path().string() + " is \"" +
                     shown + "\", not a whole number of milliseconds from 0 up; the default of " +
                     std::to_string(kDefaultTimeoutMs) + " ms applies"));
  }
  return kDefaultTimeoutMs;
}

}  // namespace

// An environment api_host equal to the file's api_host does not count, so the stored access token
// is still used for that host.
bool TokensForThisRunOnly(const EnvironmentSettings& env, const ConfigStore& store) {
  return env.refresh_token || (env.api_host && *env.api_host != store.GetString("api_host"));
}

Result<Settings> initConfig(Settings flags, const EnvironmentSettings& env,
                            std::optional<ConfigStore>& slot, const ProcessStreams& process,
                            const LogFunction& log) {
  std::ostream& out = process.out;
  Result<std::filesystem::path> config_path = ConfigPath(env);
  if (!config_path) return config_path.error();
  // The store lives in the caller's slot, replacing anything there, so it outlives this call.
  ConfigStore& store =
      slot.emplace(std::move(config_path).value(), DefaultSettings(), OptionalSettings());
  const std::string path = TerminalSafe(store.path().string());  // $HOME may hold anything

  // After the end of the input, whatever is typed next is meant for the shell,
  // not for a second prompt.
  bool input_ended = false;
  // Once enterRefreshToken returns nullopt, input_ended stays true and the answer counts as empty.
  const auto ask = [&] {
    std::optional<std::string> token =
        enterRefreshToken(process.in, process.notes, process.notes_fd, log);
    input_ended = input_ended || !token;
    return token.value_or("");
  };

  // found is false when there is no file, and the result is an error only when reading fails.
  const Result<bool> found = store.Read();
  if (!found) return Error{"Error reading config file " + path + ": " + found.error().message};
  for (const std::string& warning : store.warnings()) log(TerminalSafe(warning));
  // A run given its token by the environment is unattended: it neither asks
  // nor leaves a file behind.
  if (!*found && !env.refresh_token) {
    // The file is created even when the answer is empty.
    store.Set("refresh_token", ask());
    if (const Status written = store.Create(); !written) {
      return Error{"↳ Error writing default config file: " + written.error().message};
    }
    process.notes << "↳ Config file created at " << path << "\n\n";
  }

  // The flags are moved in first, and the file's values then overwrite the API and retry fields.
  Settings settings = std::move(flags);
  settings.ApiConfig.ApiHost = store.GetString("api_host");
  settings.ApiConfig.RefreshToken = store.GetString("refresh_token");
  settings.ApiConfig.AccessToken = store.GetString("access_token");
  settings.RetriesMax = store.GetInt("retries_max");
  settings.RetriesDelayMs = store.GetInt("retries_delay_ms");
  settings.TimeoutMs = TimeoutFrom(store, log);
  for (const char* key : {"retries_max", "retries_delay_ms"}) {
    if (const std::optional<std::string> warning = store.IntWarning(key)) {
      log(TerminalSafe(*warning));
    }
  }
  // Environment values are applied after the file's, so they win for this run.
  if (env.api_host) settings.ApiConfig.ApiHost = *env.api_host;
  if (env.refresh_token) settings.ApiConfig.RefreshToken = *env.refresh_token;
  if (TokensForThisRunOnly(env, store)) settings.ApiConfig.AccessToken.clear();

  // The prompt runs again only when the token is still empty, did not come from the environment,
  // and input has not ended. A new file whose first answer was empty is therefore asked once more.
  // An existing file with no token is asked once.
  if (settings.ApiConfig.RefreshToken.empty() && !env.refresh_token && !input_ended) {
    if (const std::string token = ask(); !token.empty()) {
      settings.ApiConfig.RefreshToken = token;
      // The new token is written to the file as well as used for this run.
      if (const Status written = store.SetAndSave("refresh_token", token); !written) {
        return Error{"↳ Error saving config file: " + written.error().message};
      }
      process.notes << "↳ Config file updated at " << path << "\n\n";
    }
  }

  // Outside debug mode an empty refresh token is not checked here.
  if (!settings.Debug) return settings;
  // A missing file with no environment token has just been created, so it is reported as loaded.
  ReportSettings(store, *found || !env.refresh_token, settings.Verbose, out);
  ReportEnvironment(env, store, out);
  out << "\n";
  if (settings.ApiConfig.RefreshToken.empty()) {
    out << "ERROR: RefreshToken is not set in config file. Please set one before continuing.\n\n";
    // The message is empty because the reason has already been written to out; status 1 becomes
    // the exit status.
    return Error{.message = "", .status = 1};
  }
  return settings;
}

}  // namespace sn
