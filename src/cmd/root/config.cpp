/*
 * Loads the ~/.sonaris configuration into a ConfigStore that the caller's optional keeps, starting
 * from DefaultSettings. When no file exists, initConfig prompts for a refresh token and writes the
 * file. It then fills the flag settings with the file's API and retry values, and prompts again
 * and saves if the refresh token is still empty. The store must be read before any value is
 * copied. Warnings from reading and from the integer retry values are logged through log. In debug
 * mode, ReportSettings prints what was loaded, and a missing token then ends the run.
 */
#include "cmd/root/config.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "cmd/root/prompt.h"
#include "lib/text/terminal.h"
#include "lib/text/truncate.h"

namespace sn {

// Retries start at retries_max 3 with a delay of 500 ms; both tokens start empty, so the prompts
// below decide the refresh token.
ConfigStore::Values DefaultSettings() {
  return {{"access_token", ""},
          {"api_host", kDefaultApiHost},
          {"refresh_token", ""},
          {"retries_delay_ms", "500"},
          {"retries_max", "3"}};
}

namespace {

// Prints the config path. With verbose it also prints every setting, and any value whose key holds
// _token goes through TruncateMiddle first.
void ReportSettings(const ConfigStore& store, bool verbose, std::ostream& out) {
  out << "Config loaded from " << TerminalSafe(store.path().string()) << "\n";
  if (verbose) {
    for (const auto& [key, value] : store.Settings()) {
      // Matches access_token and refresh_token, and any other key containing _token.
      const bool secret = key.find("_token") != std::string::npos;
      // Keys and values are the file's, which anyone may have written.
      out << "↳ " << TerminalSafe(key) << ": "
          << TerminalSafe(secret ? TruncateMiddle(value) : value) << "\n";
    }
  }
  out << "\n";
}

}  // namespace

Result<Settings> initConfig(Settings flags, std::optional<ConfigStore>& slot, std::istream& in,
                            std::ostream& out, const LogFunction& log) {
  // An unset or empty $HOME fails before emplace, so slot stays as it was.
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') {
    return Error{"Error getting home directory: $HOME is not defined"};
  }
  // emplace replaces any store slot held before; the store outlives this call in the caller's
  // optional.
  ConfigStore& store = slot.emplace(std::filesystem::path(home) / ".sonaris", DefaultSettings());
  const std::string path = TerminalSafe(store.path().string());  // $HOME may hold anything

  // The bool says whether a file was found; only an error value fails here.
  const Result<bool> found = store.Read();
  if (!found) return Error{"Error reading config file " + path + ": " + found.error().message};
  for (const std::string& warning : store.warnings()) log(TerminalSafe(warning));
  // No file yet: prompt, then write the defaults with the answer, which may be empty.
  if (!*found) {
    store.Set("refresh_token", enterRefreshToken(in, out, log));
    if (const Status written = store.Write(); !written) {
      return Error{"↳ Error writing default config file: " + written.error().message};
    }
    out << "↳ Config file created at " << path << "\n\n";
  }

  // Flag settings are kept, and the file's values overwrite the API and retry fields.
  Settings settings = std::move(flags);
  settings.ApiConfig.ApiHost = store.GetString("api_host");
  settings.ApiConfig.RefreshToken = store.GetString("refresh_token");
  settings.ApiConfig.AccessToken = store.GetString("access_token");
  settings.RetriesMax = store.GetInt("retries_max");
  settings.RetriesDelayMs = store.GetInt("retries_delay_ms");
  settings.TimeoutMs = store.GetInt("timeout_ms");  // optional: absent from a file created here
  for (const char* key : {"retries_max", "retries_delay_ms"}) {
    if (const std::optional<std::string> warning = store.IntWarning(key)) {
      log(TerminalSafe(*warning));
    }
  }

  // Also reached right after creating a file when the first answer was empty, so a new user is
  // asked twice; an empty second answer saves nothing.
  if (settings.ApiConfig.RefreshToken.empty()) {
    if (const std::string token = enterRefreshToken(in, out, log); !token.empty()) {
      settings.ApiConfig.RefreshToken = token;
      if (const Status written = store.SetAndSave("refresh_token", token); !written) {
        return Error{"↳ Error saving config file: " + written.error().message};
      }
      out << "↳ Config file updated at " << path << "\n\n";
    }
  }

  // Outside debug mode an empty token is not an error here.
  if (!settings.Debug) return settings;
  ReportSettings(store, settings.Verbose, out);
  if (settings.ApiConfig.RefreshToken.empty()) {
    out << "ERROR: RefreshToken is not set in config file. Please set one before continuing.\n\n";
    // Status 1 with an empty message: the line above has said why, and Execute logs only non-empty
    // messages.
    return Error{.message = "", .status = 1};
  }
  return settings;
}

}  // namespace sn
