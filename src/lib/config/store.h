// The configuration store: settings in three layers, from lowest to highest
// the defaults, the keys of the configuration file (unknown and nested ones
// kept) and the values set during this run.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.h"
#include "lib/config/file_lock.h"
#include "lib/config/file_settings.h"

namespace sn {

struct ConfigTarget;

class ConfigStore {
 public:
  // Setting names and values. Defaults are written as YAML reads them
  // unquoted ("3" is a number); values set during a run are texts.
  using Values = std::map<std::string, std::string>;

  // optional_keys are the settings of sn's own that have no default. A file
  // that holds none of these keys nor those of the defaults is no
  // configuration file; a store that knows no keys at all takes any mapping.
  ConfigStore(std::filesystem::path path, Values defaults,
              std::vector<std::string> optional_keys = {});

  const std::filesystem::path& path() const { return path_; }
  // Reads the file: false when it does not exist; the reason when it exists
  // but cannot be read or used, leaving the store as it was. The file must
  // be a regular file of the effective user's own (links too), not writable
  // by group or others, and at most 1 MiB, in a directory that passes the
  // checks of FindConfigTarget; where it does not exist, its directory must be
  // the user's own. A file that is not empty must be a configuration file: a
  // mapping that holds at least one of the store's keys.
  [[nodiscard]] Result<bool> Read();
  // Takes the file layer from the text of a configuration file; on failure
  // the reason, leaving the store as it was.
  [[nodiscard]] Status Parse(std::string_view content);

  std::string GetString(const std::string& key) const;
  // A value that is not a whole number reads as 0.
  long long GetInt(const std::string& key) const;
  // One line naming key and its value when GetInt reads that value as 0
  // although it is no whole number; none for a key that no layer holds.
  std::optional<std::string> IntWarning(const std::string& key) const;
  // Lines about the file that the last Read found usable but worth a word:
  // one that group or others can read.
  const std::vector<std::string>& warnings() const { return warnings_; }
  void Set(const std::string& key, const std::string& value);
  // Every key the store knows, in alphabetical order, with its value as
  // text (a collection in YAML flow style).
  std::vector<std::pair<std::string, std::string>> Settings() const;

  // Writes the values set during this run to the file, which must exist:
  // only a first run creates it (Create). Under an exclusive lock the file is
  // checked as Read does and read again, so that what other runs wrote
  // meanwhile is kept and only the values set during this run are laid over
  // it, each where it stands (EditInPlace); then it is replaced atomically
  // with mode 0600 and its group. A file that holds nothing yet, or whose
  // shape allows no such edit, is written anew with every setting the store
  // knows, defaults included, keys in order. Nothing is written when the
  // file's values of the keys of only_if are not those given, when the result
  // would be larger than kMaxConfigBytes, into a directory of another user's,
  // or when, at the last moment, the file's name no longer names the file
  // locked or another program changed it. The reason on failure, the file as
  // it was.
  [[nodiscard]] Status Write(const Values& only_if = {});
  // Write, creating the file when it does not exist.
  [[nodiscard]] Status Create();
  [[nodiscard]] Status SetAndSave(const std::string& key, const std::string& value,
                                  const Values& only_if = {});

  // How long a wait for another run's lock may last, and what it says.
  void SetLockWait(LockWait wait) { lock_wait_ = std::move(wait); }

  // Takes the file's lock and reads the file again under it, holding the lock
  // until Unlock: a run can then decide on what other runs wrote and write
  // its own, with no other run's write in between. Write uses the lock held
  // instead of waiting for one of its own. The reason when the lock cannot
  // be taken (also when the file no longer exists: Lock creates none); a file
  // that cannot be read again keeps what was read before.
  [[nodiscard]] Status Lock();
  void Unlock();
  // Whether the lock held was another run's when Lock asked for it.
  bool LockWaited() const { return held_ && held_->Waited(); }
  // The file's value of key as last read or written (its default when the
  // file has none), without the values set during this run.
  std::string StoredString(const std::string& key) const;

 private:
  // Whether a value of key was set, read from the file or given as a default.
  bool Holds(const std::string& key) const;
  // The new text of a file that holds text, parsed as file.
  [[nodiscard]] Result<std::string> Render(const FileSettings& file, std::string_view text) const;
  [[nodiscard]] Status WriteLocked(LockedFile& lock, const Values& only_if);
  [[nodiscard]] Status WriteCreating(LockedFile::Creation creation, const Values& only_if);
  // Refuses a file whose settings hold none of the store's keys.
  [[nodiscard]] Status CheckIsConfiguration(const FileSettings& file) const;
  // Where a write or the lock goes, once the file there has passed the checks.
  [[nodiscard]] Result<ConfigTarget> TrustedTarget() const;

  std::filesystem::path path_;
  Values defaults_;
  std::vector<std::string> optional_keys_;
  FileSettings file_;
  std::string file_text_;  // what file_ was parsed from
  Values overrides_;
  std::vector<std::string> warnings_;
  LockWait lock_wait_;
  std::optional<LockedFile> held_;  // between Lock and Unlock
};

}  // namespace sn
