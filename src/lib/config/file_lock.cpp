#include "lib/config/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "lib/config/file_io.h"

namespace sn {
namespace {

namespace fs = std::filesystem;

// The target has its links followed already: one found in its place now was
// put there meanwhile and is not followed. Nor does a device or FIFO put
// there make the open wait.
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

}  // namespace

LockedFile::LockedFile(int fd, fs::path target, bool created)
    : fd_(fd), target_(std::move(target)), created_(created) {}

LockedFile::LockedFile(LockedFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      target_(std::move(other.target_)),
      created_(other.created_) {}

LockedFile::~LockedFile() {
  if (fd_ >= 0) ::close(fd_);
}

Result<LockedFile> LockedFile::Acquire(const fs::path& target) {
  // Each round loses only to another run that created or replaced the file
  // meanwhile; the bound is a guard, not a wait.
  for (int round = 0; round < 1000; ++round) {
    bool created = false;
    int fd = ::open(target.c_str(), kOpenFlags);
    if (fd < 0 && errno == ENOENT) {
      fd = ::open(target.c_str(), kOpenFlags | O_CREAT | O_EXCL, 0600);
      if (fd < 0 && errno == EEXIST) continue;
      created = fd >= 0;
    }
    if (fd < 0) return FileError("open", target);
    LockedFile file(fd, target, created);
    if (Flock(fd, LOCK_EX) != 0) {
      if (LockingUnsupported(errno)) return file;
      Error error = FileError("lock", target);
      file.RemoveIfCreated();
      return error;
    }
    if (file.StillInPlace()) return file;
  }
  return Error{"open " + target.string() + ": the file keeps being replaced"};
}

std::optional<LockedFile> LockedFile::TryAcquire(const fs::path& target) {
  const int fd = ::open(target.c_str(), kOpenFlags);
  if (fd < 0) return std::nullopt;
  LockedFile file(fd, target, false);
  if (Flock(fd, LOCK_EX | LOCK_NB) != 0 || !file.StillInPlace()) return std::nullopt;
  return file;
}

Result<struct stat> LockedFile::Info() const {
  struct stat info {};
  if (::fstat(fd_, &info) != 0) return FileError("stat", target_);
  return info;
}

Result<std::string> LockedFile::Read(std::size_t limit) const {
  if (::lseek(fd_, 0, SEEK_SET) < 0) return FileError("read", target_);
  Result<std::string> content = ReadDescriptor(fd_, limit);
  if (!content) return Error{"read " + target_.string() + ": " + content.error().message};
  return content;
}

void LockedFile::RemoveIfCreated() {
  if (created_ && StillInPlace()) ::unlink(target_.c_str());
  created_ = false;
}

bool LockedFile::StillInPlace() const {
  struct stat held {};
  struct stat named {};
  return ::fstat(fd_, &held) == 0 && ::stat(target_.c_str(), &named) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

}  // namespace sn
