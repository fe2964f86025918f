// The lock that makes one run at a time rewrite the configuration file.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "base/result.h"

namespace sn {

// An exclusive flock on the file itself, not on a file beside it: a lock
// file would be one more file in the home directory. Since a rewrite puts a
// new file in its place, a lock taken on a file that was replaced while
// waiting is dropped and taken again on the new one. Released when destroyed.
class LockedFile {
 public:
  // Waits for the lock on target, creating the file empty (mode 0600) when it
  // does not exist. Fails with "open <target>: <reason>".
  [[nodiscard]] static Result<LockedFile> Acquire(const std::filesystem::path& target);
  // The lock on an existing target if no other process holds it, without waiting.
  [[nodiscard]] static std::optional<LockedFile> TryAcquire(const std::filesystem::path& target);

  LockedFile(LockedFile&& other) noexcept;
  LockedFile& operator=(LockedFile&&) = delete;
  ~LockedFile();

  // The type, owner, mode and size of the file held; fails with "stat <target>: <reason>".
  [[nodiscard]] Result<struct stat> Info() const;
  // The file's content from its start, up to limit bytes; fails with
  // "read <target>: <reason>".
  [[nodiscard]] Result<std::string> Read(std::size_t limit) const;
  // Removes the file again when Acquire created it, so that a first write
  // that fails leaves no empty file behind.
  void RemoveIfCreated();

 private:
  LockedFile(int fd, std::filesystem::path target, bool created);
  // Whether the path still names the locked file.
  bool StillInPlace() const;

  int fd_;
  std::filesystem::path target_;
  bool created_;
};

}  // namespace sn
