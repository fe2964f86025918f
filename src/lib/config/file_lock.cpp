#include "lib/config/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <thread>
#include <utility>

#include "lib/config/test_pause.h"

#include "lib/config/file_io.h"

namespace sn {
namespace {

using std::chrono::milliseconds;

// One found in the file's place now was put there since the links were
// checked, and is not followed. Nor does a device or FIFO put there make the
// open wait.
constexpr int kOpenFlags = O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;

// Some network filesystems have no flock; a write there goes on unlocked
// rather than never saving anything.
bool LockingUnsupported(int error) {
  return error == ENOLCK || error == EOPNOTSUPP || error == EINVAL;
}

int Flock(int fd, int operation) {
  int result = 0;
  while ((result = ::flock(fd, operation)) != 0 && errno == EINTR) {
  }
  return result;
}

// Tries the lock again and again rather than blocking in flock, so that the
// wait ends at its deadline and can say that it waits. Short tries first: most
// holders are done within milliseconds.
// waited tells whether another process held the lock at the first try.
int FlockWithin(int fd, const LockWait& wait, bool& waited) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  const std::optional<Clock::time_point> deadline =
      wait.bound.count() > 0 ? std::optional(start + wait.bound) : std::nullopt;
  milliseconds pause{2};
  bool noticed = false;
  waited = false;
  while (true) {
    if (Flock(fd, LOCK_EX | LOCK_NB) == 0) return 0;
    if (errno != EWOULDBLOCK) return -1;
    waited = true;
    const Clock::time_point now = Clock::now();
    if (deadline && now >= *deadline) {
      errno = kLockWaitExpired;
      return -1;
    }
    if (!noticed && now - start >= wait.notice_after) {
      noticed = true;
      if (wait.notice) wait.notice();
      PauseIfAsked("waiting");
    }
    Clock::duration sleep = pause;
    if (deadline) sleep = std::min(sleep, *deadline - now);
    std::this_thread::sleep_for(sleep);
    pause = std::min(pause * 2, milliseconds(100));
  }
}

}  // namespace

LockedFile::LockedFile(int fd, ConfigTarget where, bool created)
    : fd_(fd), where_(std::move(where)), created_(created) {}

LockedFile::LockedFile(LockedFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      where_(std::move(other.where_)),
      created_(other.created_),
      waited_(other.waited_) {}

LockedFile::~LockedFile() {
  if (fd_ >= 0) ::close(fd_);
}

Result<LockedFile> LockedFile::Acquire(const ConfigTarget& where, Creation creation,
                                       const LockWait& wait) {
  const std::filesystem::path& target = where.target;
  if (!where.directory) {
    errno = ENOENT;
    return FileError("open", target);
  }
  const int directory = where.directory->fd();
  const char* name = where.name.c_str();
  // Each round loses only to another run that created or replaced the file
  // meanwhile; the bound is a guard, not a wait.
  for (int round = 0; round < 1000; ++round) {
    bool created = false;
    int fd = ::openat(directory, name, kOpenFlags);
    if (fd < 0 && errno == ENOENT && creation == Creation::kIfMissing) {
      fd = ::openat(directory, name, kOpenFlags | O_CREAT | O_EXCL, 0600);
      if (fd < 0 && errno == EEXIST) continue;
      created = fd >= 0;
    }
    if (fd < 0) return FileError("open", target);
    LockedFile file(fd, where, created);
    if (FlockWithin(fd, wait, file.waited_) != 0) {
      if (LockingUnsupported(errno)) return file;
      Error error = FileError("lock", target);
      if (errno == kLockWaitExpired) {
        error.message = "lock " + target.string() +
                        ": another run held it past this run's bound of " +
                        std::to_string(wait.bound.count()) + " ms";
      }
      file.RemoveIfCreated();
      return error;
    }
    if (file.StillInPlace()) return file;
  }
  return Error{"open " + target.string() + ": the file keeps being replaced"};
}

std::optional<LockedFile> LockedFile::TryAcquire(const ConfigTarget& where) {
  if (!where.directory) return std::nullopt;
  const int fd = ::openat(where.directory->fd(), where.name.c_str(), kOpenFlags);
  if (fd < 0) return std::nullopt;
  LockedFile file(fd, where, false);
  if (Flock(fd, LOCK_EX | LOCK_NB) != 0 || !file.StillInPlace()) return std::nullopt;
  return file;
}

Result<struct stat> LockedFile::Info() const {
  struct stat info {};
  if (::fstat(fd_, &info) != 0) return FileError("stat", where_.target);
  return info;
}

Result<std::string> LockedFile::Read(std::size_t limit) const {
  if (::lseek(fd_, 0, SEEK_SET) < 0) return FileError("read", where_.target);
  Result<std::string> content = ReadDescriptor(fd_, limit);
  if (!content) return Error{"read " + where_.target.string() + ": " + content.error().message};
  return content;
}

void LockedFile::RemoveIfCreated() {
  if (created_ && StillInPlace()) ::unlinkat(where_.directory->fd(), where_.name.c_str(), 0);
  created_ = false;
}

bool LockedFile::StillInPlace() const {
  struct stat held {};
  struct stat named {};
  return ::fstat(fd_, &held) == 0 &&
         ::fstatat(where_.directory->fd(), where_.name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

}  // namespace sn
