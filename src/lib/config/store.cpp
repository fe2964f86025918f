/*
 * ConfigStore answers lookups from three layers: overrides_ first, then file_ (parsed from
 * file_text_), then defaults_. Read and Parse fill the file layer only after the text passes
 * FileSettings::Parse and CheckIsConfiguration. Write and Create go through WriteCreating, which
 * resolves and checks the path with TrustedTarget and takes a LockedFile, or uses the one Lock
 * left in held_. WriteLocked then checks and reads the file again under that lock, compares
 * only_if, renders through EditInPlace or a full rewrite, and hands the text to ReplaceFile. After
 * a successful write, file_ and file_text_ hold the text read under the lock, and overrides_ stay
 * set.
 */
#include "lib/config/store.h"

#include <yaml-cpp/emitter.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <set>

#include "lib/config/atomic_write.h"
#include "lib/config/file_lock.h"
#include "lib/config/file_trust.h"
#include "lib/config/in_place_edit.h"
#include "lib/config/test_pause.h"
#include "lib/config/text_check.h"
#include "lib/config/yaml_writer.h"

namespace sn {

namespace fs = std::filesystem;

ConfigStore::ConfigStore(fs::path path, Values defaults, std::vector<std::string> optional_keys)
    : path_(std::move(path)),
      defaults_(std::move(defaults)),
      optional_keys_(std::move(optional_keys)) {}

// A missing file gives false. A failed parse returns before warnings_ or the file layer change, so
// the store keeps what it held.
Result<bool> ConfigStore::Read() {
  Result<ConfigFileContent> content = ReadConfigFile(path_);
  if (!content) return content.error();
  if (!content->text) return false;
  if (Status parsed = Parse(*content->text); !parsed) return parsed.error();
  warnings_ = std::move(content->warnings);
  // A run killed while writing may have left a copy of the file; with the
  // lock held no write is under way, so every temporary file is such a copy.
  if (const std::optional<LockedFile> lock = LockedFile::TryAcquire(content->where)) {
    RemoveStaleTemporaries(content->where);
  }
  return true;
}

// Example: with defaults {a} and optional_keys {b}, a file holding only c is refused with
// "settings a, b", since the std::set lists the keys in sorted order.
Status ConfigStore::CheckIsConfiguration(const FileSettings& file) const {
  // A text with no root, or with a root that has no entries, passes, so an empty file can still be
  // read and written.
  if (!file.root() || file.entries().empty()) return Success();
  if (defaults_.empty() && optional_keys_.empty()) return Success();
  std::set<std::string> keys(optional_keys_.begin(), optional_keys_.end());
  for (const auto& [key, value] : defaults_) keys.insert(key);
  for (const auto& [key, entry] : file.entries()) {
    if (keys.contains(key)) return Success();
  }
  std::string names;
  for (const std::string& key : keys) names += (names.empty() ? "" : ", ") + key;
  return Error{"it is no configuration file of sn's: it holds none of the settings " + names};
}

// Both checks run before anything is assigned, so a failure leaves file_ and file_text_ as they
// were.
Status ConfigStore::Parse(std::string_view content) {
  Result<FileSettings> file = FileSettings::Parse(content);
  if (!file) return file.error();
  if (Status config = CheckIsConfiguration(*file); !config) return config;
  file_ = std::move(file).value();
  file_text_ = content;
  return Success();
}

std::string ConfigStore::GetString(const std::string& key) const {
  if (const auto found = overrides_.find(key); found != overrides_.end()) return found->second;
  return StoredString(key);
}

namespace {

// from_chars accepts no spaces and no leading '+', and the whole text must be used: "12" gives 12,
// while "12x", "" and a value outside long long give none.
std::optional<long long> WholeNumber(const std::string& text) {
  long long result = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return result;
}

}  // namespace

long long ConfigStore::GetInt(const std::string& key) const {
  return WholeNumber(GetString(key)).value_or(0);
}

// A key counts when any of the three layers has it. The file layer asks FindValue, not entries().
bool ConfigStore::Holds(const std::string& key) const {
  return overrides_.count(key) != 0 || file_.FindValue(key) != nullptr || defaults_.count(key) != 0;
}

std::optional<std::string> ConfigStore::IntWarning(const std::string& key) const {
  const std::string text = GetString(key);
  // A key that no layer holds, such as an optional one left out, is no mistake.
  if (WholeNumber(text) || (text.empty() && !Holds(key))) return std::nullopt;
  return "Warning: " + key + " in config file " + path_.string() + " is \"" + text +
         "\", not a whole number; it counts as 0";
}

void ConfigStore::Set(const std::string& key, const std::string& value) { overrides_[key] = value; }

namespace {

// The set merges the keys of all three layers without duplicates, sorted, which gives Settings and
// the full rewrite their key order.
std::set<std::string> AllKeys(const ConfigStore::Values& defaults, const FileSettings& file,
                              const ConfigStore::Values& overrides) {
  std::set<std::string> keys;
  for (const auto& [key, value] : defaults) keys.insert(key);
  for (const auto& [key, entry] : file.entries()) keys.insert(key);
  for (const auto& [key, value] : overrides) keys.insert(key);
  return keys;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> ConfigStore::Settings() const {
  std::vector<std::pair<std::string, std::string>> settings;
  for (const std::string& key : AllKeys(defaults_, file_, overrides_)) {
    const FileSettings::Entry* entry = file_.FindValue(key);
    // This is an override, or a key whose file value FindValue does not find but which has a
    // default. Any other key reached here came from the file's entries, so entries().at cannot
    // miss.
    if (overrides_.contains(key) || (!entry && defaults_.contains(key))) {
      settings.emplace_back(key, GetString(key));
    } else {
      // A value of the file, also a null one that no default stands in for.
      settings.emplace_back(key, file_.Shown(file_.entries().at(key).value));
    }
  }
  return settings;
}

Result<std::string> ConfigStore::Render(const FileSettings& file, std::string_view text) const {
  // YAML has no way to write other bytes or U+FFFE and U+FFFF, and a file
  // holding them is refused.
  for (const auto& [key, value] : overrides_) {
    // Each value set during this run is checked before either way of writing is tried.
    if (!IsUtf8(value)) return Error{"the value of " + key + " is not UTF-8 text"};
    if (HoldsNonCharacter(value)) {
      return Error{"the value of " + key + " holds U+FFFE or U+FFFF, which YAML forbids"};
    }
  }
  // EditInPlace returns none for any shape it cannot edit safely, and the whole file is then
  // written anew below.
  if (std::optional<std::string> edited = EditInPlace(text, file, overrides_)) return *edited;
  YAML::Emitter out;
  WriteTwice(file.document(), out, [&](YamlWriter& writer) {
    writer.BeginMap(file.root());
    for (const std::string& key : AllKeys(defaults_, file, overrides_)) {
      const auto read = file.entries().find(key);
      writer.Key();
      if (read != file.entries().end()) {
        // A key already in the file keeps its own node. A new key is written plain.
        writer.Node(read->second.key);  // with its tag and quoting
      } else {
        writer.Plain(key);
      }
      writer.Value();
      if (const auto set = overrides_.find(key); set != overrides_.end()) {
        writer.Text(set->second);
      } else if (file.FindValue(key) || !defaults_.contains(key)) {
        writer.Node(read->second.value);
      } else {
        writer.Plain(defaults_.at(key));
      }
    }
    writer.EndMap();
  });
  if (!out.good()) return Error{out.GetLastError()};
  // The text handed on ends with a newline.
  return std::string(out.c_str()) + "\n";
}

Result<ConfigTarget> ConfigStore::TrustedTarget() const {
  Result<ConfigTarget> where = FindConfigTarget(path_);
  if (!where) return Error{path_.string() + ": " + where.error().message};
  // If the file is missing or cannot be stat'ed, the check is skipped here. WriteLocked checks the
  // locked file again.
  if (struct stat info{}; where->exists && ::fstatat(where->directory->fd(), where->name.c_str(),
                                                     &info, AT_SYMLINK_NOFOLLOW) == 0) {
    if (Status trusted = CheckConfigFile(info, path_, *where); !trusted) {
      return Error{path_.string() + ": " + trusted.error().message};
    }
  }
  return where;
}

Status ConfigStore::Write(const Values& only_if) {
  return WriteCreating(LockedFile::Creation::kNever, only_if);
}

Status ConfigStore::Create() { return WriteCreating(LockedFile::Creation::kIfMissing, {}); }

Status ConfigStore::WriteCreating(LockedFile::Creation creation, const Values& only_if) {
  // The lock held names the file that was checked when it was taken; the
  // path is not followed again, whatever it names now.
  if (held_) return WriteLocked(*held_, only_if);
  // Checked before the lock is taken, so that nothing is opened or created
  // where it must not be, and again on the file locked.
  Result<ConfigTarget> where = TrustedTarget();
  if (!where) return where.error();
  const Error gone{path_.string() +
                   ": it no longer exists, and sn creates it only on a first run; nothing written"};
  // A plain Write refuses a file that is gone before any lock is taken or file created.
  if (!where->exists && creation == LockedFile::Creation::kNever) return gone;
  Result<LockedFile> lock = LockedFile::Acquire(*where, creation, lock_wait_);
  // The file can vanish between TrustedTarget and Acquire. When the directory was found, that
  // gives the same message as above.
  if (!lock && lock.error().error_number == ENOENT && where->directory) return gone;
  if (!lock) return lock.error();
  Status written = WriteLocked(*lock, only_if);
  // A failed first write does not leave behind the file that the lock created.
  if (!written) lock->RemoveIfCreated();
  return written;
}

namespace {

// A directory of another user's is theirs to change, even where the file in it passed.
Status CheckOwnDirectory(const ConfigTarget& where, const fs::path& path) {
  if (where.ours) return Success();
  struct stat info {};
  // If fstat fails, the message names uid 0.
  const unsigned owner = ::fstat(where.directory->fd(), &info) == 0 ? info.st_uid : 0;
  return Error{path.string() + ": its directory " + where.target.parent_path().string() +
               " is owned by " + NotYours(owner) + "; sn writes only into a directory of your own"};
}

// Precedence without overrides: the file's value as text, then the default, then the empty string.
std::string ValueIn(const FileSettings& file, const ConfigStore::Values& defaults,
                    const std::string& key) {
  if (const FileSettings::Entry* entry = file.FindValue(key)) return file.Text(entry->value);
  const auto fallback = defaults.find(key);
  return fallback != defaults.end() ? fallback->second : "";
}

}  // namespace

Status ConfigStore::WriteLocked(LockedFile& lock, const Values& only_if) {
  const ConfigTarget& where = lock.where();
  const fs::path& target = where.target;
  Result<struct stat> info = lock.Info();
  if (!info) return info.error();
  if (Status trusted = CheckConfigFile(*info, path_, where); !trusted) {
    return Error{path_.string() + ": " + trusted.error().message};
  }
  if (Status own = CheckOwnDirectory(where, path_); !own) return own;
  RemoveStaleTemporaries(where);
  // Reading one byte past the limit shows whether the file grew past it, without reading all of
  // it.
  Result<std::string> current = lock.Read(kMaxConfigBytes + 1);
  if (!current) return current.error();
  if (current->size() > kMaxConfigBytes) {
    return Error{"read " + target.string() + ": the file grew larger than 1 MiB"};
  }
  // Unchanged since it was read, as it mostly is, the file need not be parsed again.
  Result<FileSettings> file = *current == file_text_ ? file_ : FileSettings::Parse(*current);
  if (!file) return Error{"read " + target.string() + ": " + file.error().message};
  if (Status config = CheckIsConfiguration(*file); !config) {
    return Error{"read " + target.string() + ": " + config.error().message};
  }
  // Example: with only_if {"x": "3"}, a file whose x now reads "4" stops the write. A key with no
  // value anywhere compares as "".
  for (const auto& [key, expected] : only_if) {
    if (const std::string now = ValueIn(*file, defaults_, key); now != expected) {
      return Error{path_.string() + ": its " + key + " is now \"" + now + "\", not \"" + expected +
                   "\" as this run read it; nothing written"};
    }
  }
  Result<std::string> content = Render(*file, *current);
  if (!content) return content.error();
  if (content->size() > kMaxConfigBytes) {
    return Error{path_.string() + ": written, it would be " + std::to_string(content->size()) +
                 " bytes, larger than the 1 MiB a config file may hold; nothing written"};
  }
  // confirm checks that the name still leads to the locked file and that its bytes still equal
  // current. Otherwise ReplaceFile's write is refused.
  const FileReplacement replacement{
      .content = *content, .group = info->st_gid, .confirm = [&]() -> Status {
        if (!lock.StillInPlace()) {
          return Error{path_.string() +
                       ": it was replaced or removed while this run held it; nothing written"};
        }
        if (Result<std::string> now = lock.Read(kMaxConfigBytes + 1); !now || *now != *current) {
          return Error{path_.string() + ": another program changed it meanwhile; nothing written"};
        }
        return Success();
      }};
  if (Status replaced = ReplaceFile(where, replacement); !replaced) return replaced;
  // Only after a successful replacement does the file layer take the text read under the lock.
  file_ = std::move(file).value();
  file_text_ = std::move(current).value();
  return Success();
}

// The override stays set even when the write fails.
Status ConfigStore::SetAndSave(const std::string& key, const std::string& value,
                               const Values& only_if) {
  Set(key, value);
  return Write(only_if);
}

Status ConfigStore::Lock() {
  // The same checks as before a write.
  Result<ConfigTarget> where = TrustedTarget();
  if (!where) return where.error();
  Result<LockedFile> lock = LockedFile::Acquire(*where, LockedFile::Creation::kNever, lock_wait_);
  if (!lock) return lock.error();
  // Any lock held before is replaced.
  held_.emplace(std::move(lock).value());
  // A test can stop the process here while it holds the lock.
  PauseIfAsked("locked");
  // A file that another run left unreadable or too large keeps the values read before.
  if (Result<std::string> current = held_->Read(kMaxConfigBytes + 1);
      current && current->size() <= kMaxConfigBytes && *current != file_text_) {
    // A parse failure is ignored, and the values read before are kept.
    [[maybe_unused]] const Status parsed = Parse(*current);
  }
  return Success();
}

void ConfigStore::Unlock() { held_.reset(); }

// Overrides are skipped, so this shows the file or default value beneath a value set during this
// run.
std::string ConfigStore::StoredString(const std::string& key) const {
  return ValueIn(file_, defaults_, key);
}

}  // namespace sn
