#include "cmd/root/config.h"

#include <fcntl.h>
#include <simdjson.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

#include "cmd/root/prompt.h"
#include "lib/helpers/fatal.h"
#include "lib/helpers/truncate.h"
#include "lib/sonaris/settings.h"

namespace sn {
namespace {

namespace fs = std::filesystem;

std::string ErrnoText() { return std::strerror(errno); }

// Follows symbolic links so that a write replaces the target and keeps the link.
fs::path ResolveLinks(fs::path path) {
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(path, error))) break;
    const fs::path target = fs::read_symlink(path, error);
    if (error) break;
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return path;
}

std::string ScalarText(const YAML::Node& node) {
  if (node.IsScalar()) return node.Scalar();
  YAML::Emitter emitter;
  emitter.SetMapFormat(YAML::Flow);
  emitter.SetSeqFormat(YAML::Flow);
  emitter << node;
  return emitter.c_str();
}

bool WriteAll(int fd, const std::string& text) {
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    written += static_cast<std::size_t>(n);
  }
  return true;
}

std::optional<ConfigStore>& Store() {
  static std::optional<ConfigStore> store;
  return store;
}

}  // namespace

ConfigStore::ConfigStore(fs::path path) : path_(std::move(path)) {
  defaults_["access_token"] = "";
  defaults_["api_host"] = kDefaultApiHost;
  defaults_["refresh_token"] = "";
  defaults_["retries_delay_ms"] = 500;
  defaults_["retries_max"] = 3;
}

bool ConfigStore::Read() {
  const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return false;
    Fatal("Error reading config file " + path_.string() + ": " + ErrnoText());
  }
  std::string content;
  char buffer[65536];
  while (true) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      const std::string reason = ErrnoText();
      ::close(fd);
      Fatal("Error reading config file " + path_.string() + ": " + reason);
    }
    content.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (const std::string reason = Parse(content); !reason.empty()) {
    Fatal("Error reading config file " + path_.string() + ": " + reason);
  }
  return true;
}

std::string ConfigStore::Parse(const std::string& content) {
  // YAML is printable Unicode text. yaml-cpp reads other bytes leniently but
  // writes them back changed (U+FFFD, mangled control characters), which
  // would silently alter the keys and values a rewrite is meant to keep.
  if (!simdjson::validate_utf8(content.data(), content.size())) return "the file is not UTF-8 text";
  // A carriage return counts only as part of a CR LF line end: yaml-cpp reads
  // a lone one as text, and writes it back where it breaks the line.
  for (std::size_t i = 0; i < content.size(); ++i) {
    const char c = content[i];
    const bool line_end = c == '\n' || (c == '\r' && i + 1 < content.size() && content[i + 1] == '\n');
    if ((c >= 0 && c < 0x20 && c != '\t' && !line_end) || c == 0x7F) return "the file holds control characters";
  }
  YAML::Node document;
  try {
    document = YAML::Load(content);
  } catch (const YAML::Exception& error) {
    return error.what();
  }
  if (document.IsNull()) return "";  // an empty file holds no settings
  if (!document.IsMap()) return "the file does not hold a YAML mapping";
  // Settings are looked up, listed and written back by name.
  for (const auto& entry : document) {
    if (!entry.first.IsScalar()) return "a key of the mapping is not a plain name";
  }
  file_ = document;
  return "";
}

std::optional<YAML::Node> ConfigStore::Lookup(const std::string& key) const {
  for (const YAML::Node* layer : {&overrides_, &file_, &defaults_}) {
    const YAML::Node value = (*layer)[key];
    if (value && !value.IsNull()) return value;
  }
  return std::nullopt;
}

std::string ConfigStore::GetString(const std::string& key) const {
  const std::optional<YAML::Node> value = Lookup(key);
  return value && value->IsScalar() ? value->Scalar() : "";
}

long long ConfigStore::GetInt(const std::string& key) const {
  const std::string text = GetString(key);
  long long result = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
  return error == std::errc() && end == text.data() + text.size() ? result : 0;
}

void ConfigStore::Set(const std::string& key, const std::string& value) { overrides_[key] = value; }

YAML::Node ConfigStore::Merged() const {
  std::set<std::string> keys;
  for (const YAML::Node* layer : {&defaults_, &file_, &overrides_}) {
    for (const auto& entry : *layer) keys.insert(entry.first.as<std::string>());
  }
  YAML::Node merged(YAML::NodeType::Map);
  for (const std::string& key : keys) {
    const std::optional<YAML::Node> value = Lookup(key);
    merged[key] = value ? *value : file_[key];
  }
  return merged;
}

std::vector<std::pair<std::string, std::string>> ConfigStore::Settings() const {
  std::vector<std::pair<std::string, std::string>> settings;
  for (const auto& entry : Merged()) {
    settings.emplace_back(entry.first.as<std::string>(), ScalarText(entry.second));
  }
  return settings;
}

std::string ConfigStore::Write() const {
  YAML::Emitter emitter;
  emitter << Merged();
  if (!emitter.good()) return emitter.GetLastError();
  const std::string content = std::string(emitter.c_str()) + "\n";

  // A temporary file beside the target, renamed over it, so that a failed
  // write never leaves a truncated configuration behind.
  const fs::path target = ResolveLinks(path_);
  std::string temp = (target.parent_path() / (target.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(temp.data());  // created with mode 0600
  if (fd < 0) return "open " + target.string() + ": " + ErrnoText();
  if (!WriteAll(fd, content) || ::fsync(fd) != 0) {
    const std::string reason = "write " + target.string() + ": " + ErrnoText();
    ::close(fd);
    ::unlink(temp.c_str());
    return reason;
  }
  ::close(fd);
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    const std::string reason = "rename " + target.string() + ": " + ErrnoText();
    ::unlink(temp.c_str());
    return reason;
  }
  if (const int dir = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return "";
}

void SaveAccessToken(const std::string& token) {
  if (!Store()) return;
  Store()->Set("access_token", token);
  (void)Store()->Write();  // the token still serves this run when it cannot be kept
}

void initConfig() {
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') Fatal("Error getting home directory: $HOME is not defined");
  ConfigStore& store = Store().emplace(fs::path(home) / ".sonaris");
  const std::string path = store.path().string();

  if (!store.Read()) {
    store.Set("refresh_token", enterRefreshToken());
    if (std::string error = store.Write(); !error.empty()) {
      Fatal("↳ Error writing default config file: " + error);
    }
    std::printf("↳ Config file created at %s\n\n", path.c_str());
  }

  ApiConfig.ApiHost = store.GetString("api_host");
  ApiConfig.RefreshToken = store.GetString("refresh_token");
  ApiConfig.AccessToken = store.GetString("access_token");
  RetriesMax = store.GetInt("retries_max");
  RetriesDelayMs = store.GetInt("retries_delay_ms");

  if (ApiConfig.RefreshToken.empty()) {
    if (const std::string token = enterRefreshToken(); !token.empty()) {
      store.Set("refresh_token", token);
      ApiConfig.RefreshToken = token;
      if (std::string error = store.Write(); !error.empty()) {
        Fatal("↳ Error saving config file: " + error);
      }
      std::printf("↳ Config file updated at %s\n\n", path.c_str());
    }
  }

  if (!Debug) return;
  std::printf("Config loaded from %s\n", path.c_str());
  if (Verbose) {
    for (const auto& [key, value] : store.Settings()) {
      const std::string shown = key.find("_token") != std::string::npos ? TruncateMiddle(value) : value;
      std::printf("↳ %s: %s\n", key.c_str(), shown.c_str());
    }
  }
  std::printf("\n");
  if (ApiConfig.RefreshToken.empty()) {
    std::printf("ERROR: RefreshToken is not set in config file. Please set one before continuing.\n\n");
    std::fflush(stdout);
    std::exit(1);
  }
}

}  // namespace sn
