// The configuration file ~/.sonaris and the refresh-token prompt.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <yaml-cpp/yaml.h>

namespace sn {

// The settings of the configuration file: defaults, keys read from the file
// (unknown ones kept, nested ones too) and values set during this run.
class ConfigStore {
 public:
  explicit ConfigStore(std::filesystem::path path);

  const std::filesystem::path& path() const { return path_; }
  // Reads the file. Returns false when it does not exist; ends the process
  // through the fatal log when it exists but cannot be read or understood.
  bool Read();
  // Takes the settings from the text of a configuration file; returns why it
  // cannot ("" on success), leaving the store as it was on failure.
  std::string Parse(const std::string& content);
  std::string GetString(const std::string& key) const;
  long long GetInt(const std::string& key) const;
  void Set(const std::string& key, const std::string& value);
  // Every key the store knows, in alphabetical order, as "key" and display text.
  std::vector<std::pair<std::string, std::string>> Settings() const;
  // Replaces the file atomically with mode 0600; returns an error message or "".
  std::string Write() const;

 private:
  std::optional<YAML::Node> Lookup(const std::string& key) const;
  YAML::Node Merged() const;

  std::filesystem::path path_;
  YAML::Node defaults_ = YAML::Node(YAML::NodeType::Map);
  YAML::Node file_ = YAML::Node(YAML::NodeType::Map);
  YAML::Node overrides_ = YAML::Node(YAML::NodeType::Map);
};

// The default API origin.
inline constexpr const char* kDefaultApiHost = "https://api.sonaris.io";

// Loads or creates the configuration and fills the process-wide settings.
void initConfig();

}  // namespace sn
