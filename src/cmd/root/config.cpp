#include "cmd/root/config.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "lib/sonaris/settings.h"
#include "lib/text/terminal.h"
#include "lib/text/truncate.h"

namespace sn {

ConfigStore::Values DefaultSettings() {
  return {{"access_token", ""},
          {"api_host", kDefaultApiHost},
          {"refresh_token", ""},
          {"retries_delay_ms", "500"},
          {"retries_max", "3"}};
}

namespace {

void ReportSettings(const ConfigStore& store, std::ostream& out) {
  out << "Config loaded from " << TerminalSafe(store.path().string()) << "\n";
  if (Verbose) {
    for (const auto& [key, value] : store.Settings()) {
      const bool secret = key.find("_token") != std::string::npos;
      // Keys and values are the file's, which anyone may have written.
      out << "↳ " << TerminalSafe(key) << ": "
          << TerminalSafe(secret ? TruncateMiddle(value) : value) << "\n";
    }
  }
  out << "\n";
}

}  // namespace

cli::Outcome initConfig(std::optional<ConfigStore>& slot, std::istream& in, std::ostream& out,
                        const LogFunction& log) {
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') {
    return cli::Outcome::Failed("Error getting home directory: $HOME is not defined");
  }
  ConfigStore& store = slot.emplace(std::filesystem::path(home) / ".sonaris", DefaultSettings());
  const std::string path = TerminalSafe(store.path().string());  // $HOME may hold anything

  const Result<bool> found = store.Read();
  if (!found) {
    return cli::Outcome::Failed("Error reading config file " + path + ": " + found.error().message);
  }
  if (!*found) {
    store.Set("refresh_token", enterRefreshToken(in, out, log));
    if (const Status written = store.Write(); !written) {
      return cli::Outcome::Failed("↳ Error writing default config file: " +
                                  written.error().message);
    }
    out << "↳ Config file created at " << path << "\n\n";
  }

  ApiConfig.ApiHost = store.GetString("api_host");
  ApiConfig.RefreshToken = store.GetString("refresh_token");
  ApiConfig.AccessToken = store.GetString("access_token");
  RetriesMax = store.GetInt("retries_max");
  RetriesDelayMs = store.GetInt("retries_delay_ms");
  TimeoutMs = store.GetInt("timeout_ms");  // optional: absent from a file created here

  if (ApiConfig.RefreshToken.empty()) {
    if (const std::string token = enterRefreshToken(in, out, log); !token.empty()) {
      ApiConfig.RefreshToken = token;
      if (const Status written = store.SetAndSave("refresh_token", token); !written) {
        return cli::Outcome::Failed("↳ Error saving config file: " + written.error().message);
      }
      out << "↳ Config file updated at " << path << "\n\n";
    }
  }

  if (!Debug) return cli::Outcome::Done(0);
  ReportSettings(store, out);
  if (ApiConfig.RefreshToken.empty()) {
    out << "ERROR: RefreshToken is not set in config file. Please set one before continuing.\n\n";
    return cli::Outcome::Done(1);
  }
  return cli::Outcome::Done(0);
}

}  // namespace sn
