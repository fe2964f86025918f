// The lock that makes one run at a time rewrite the configuration file.
#pragma once

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "base/result.h"
#include "lib/config/location.h"

namespace sn {

// How long a run waits for the lock that another run holds, and the word it
// says when the wait grows long.
struct LockWait {
  std::chrono::milliseconds bound{0};  // 0: for as long as the holder holds it
  std::chrono::milliseconds notice_after{2000};
  std::function<void()> notice;  // once, when the wait has lasted notice_after
};

// The error_number of an Acquire that gave up when the wait's bound passed.
inline constexpr int kLockWaitExpired = ETIMEDOUT;

// An exclusive flock on the file itself, not on a file beside it: a lock
// file would be one more file in the home directory. Since a rewrite puts a
// new file in its place, a lock taken on a file that was replaced while
// waiting is dropped and taken again on the new one. Released when destroyed.
class LockedFile {
 public:
  enum class Creation { kNever, kIfMissing };

  // Waits for the lock on the file where names, creating it empty (mode
  // 0600) when it does not exist and creation allows. Fails with
  // "<open|lock> <target>: <reason>", kLockWaitExpired once the bound passed.
  [[nodiscard]] static Result<LockedFile> Acquire(const ConfigTarget& where, Creation creation,
                                                  const LockWait& wait = {});
  // The lock on an existing file if no other process holds it, without waiting.
  [[nodiscard]] static std::optional<LockedFile> TryAcquire(const ConfigTarget& where);

  LockedFile(LockedFile&& other) noexcept;
  LockedFile& operator=(LockedFile&&) = delete;
  ~LockedFile();

  const ConfigTarget& where() const { return where_; }
  // The type, owner, mode and size of the file held; fails with "stat <target>: <reason>".
  [[nodiscard]] Result<struct stat> Info() const;
  // The file's content from its start, up to limit bytes; fails with
  // "read <target>: <reason>".
  [[nodiscard]] Result<std::string> Read(std::size_t limit) const;
  // Whether the file's name in its directory still names the locked file.
  bool StillInPlace() const;
  // Whether another process held the lock when Acquire first asked for it.
  bool Waited() const { return waited_; }
  // Removes the file again when Acquire created it, so that a first write
  // that fails leaves no empty file behind.
  void RemoveIfCreated();

 private:
  LockedFile(int fd, ConfigTarget where, bool created);

  int fd_;
  ConfigTarget where_;
  bool created_;
  bool waited_ = false;
};

}  // namespace sn
