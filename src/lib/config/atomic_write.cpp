/*
 * Replaces the configuration file atomically. ReplaceFile first tries an unnamed O_TMPFILE in the
 * target directory. Fill writes and syncs it, and LinkUnderTemporaryName gives it a random
 * temporary name through /proc/self/fd. Rename then checks the optional confirm callback and moves
 * the file over the target. Where O_TMPFILE or /proc is missing, ReplaceFileThroughNamedTemporary
 * creates the named file directly with O_EXCL. RemoveStaleTemporaries relies on IsTemporaryName to
 * find leftovers.
 */
#include "lib/config/atomic_write.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <random>
#include <string>

#include "lib/config/file_io.h"
#include "lib/config/test_pause.h"

namespace sn {
namespace {

constexpr std::string_view kSuffixCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kSuffixSize = 6;  // as mkstemp's XXXXXX

// RandomName and IsTemporaryName both build on this prefix, so they agree on the names; for
// example 'config' gives 'config.tmp-' followed by six suffix characters.
std::string TemporaryPrefix(std::string_view file_name) { return std::string(file_name) + ".tmp-"; }

// Holds back every signal that can be held while a temporary file has a name;
// one that arrives meanwhile is delivered when the name is gone again.
class HeldSignals {
 public:
  // sigfillset also includes SIGKILL and SIGSTOP, which the system refuses to block. The previous
  // mask is saved so the destructor can restore it.
  HeldSignals() {
    sigset_t all;
    ::sigfillset(&all);
    ::pthread_sigmask(SIG_BLOCK, &all, &previous_);
  }
  ~HeldSignals() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

 private:
  sigset_t previous_;
};

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { Close(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// Writes the content, sets mode 0600 whatever the umask and the group the
// file had where allowed, and puts it on disk.
Status Fill(int fd, const FileReplacement& replacement, const ConfigTarget& where) {
  const std::string_view content = replacement.content;
  std::size_t written = 0;
  while (written < content.size()) {
    const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return FileError("write", where.target);
    written += static_cast<std::size_t>(n);
  }
  // A group the user is no member of cannot be given; the file stays 0600 anyway.
  if (replacement.group) {
    [[maybe_unused]] const int kept = ::fchown(fd, static_cast<uid_t>(-1), *replacement.group);
  }
  // fchmod on the descriptor sets 0600 whatever the umask. fsync puts the content on disk before
  // the file can take the target's name.
  if (::fchmod(fd, 0600) != 0 || ::fsync(fd) != 0) return FileError("write", where.target);
  return Success();
}

void SyncDirectory(const ConfigTarget& where) {
  // Syncing the directory makes the rename itself durable. A failure here is ignored, because the
  // rename has already happened.
  const int fd = ::openat(where.directory->fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string RandomName(const ConfigTarget& where, std::minstd_rand& random) {
  std::string name = TemporaryPrefix(where.name);
  for (std::size_t i = 0; i < kSuffixSize; ++i) {
    name += kSuffixCharacters[random() % kSuffixCharacters.size()];
  }
  return name;
}

std::minstd_rand Seeded() {
  // The seed mixes the steady clock with the pid shifted left, so two processes started at the
  // same moment draw from different sequences. The result is converted to result_type.
  return std::minstd_rand(static_cast<std::minstd_rand::result_type>(
      std::chrono::steady_clock::now().time_since_epoch().count() ^ (::getpid() << 16)));
}

// Names the unnamed file fd beside the target, and returns that name.
Result<std::string> LinkUnderTemporaryName(int fd, const ConfigTarget& where) {
  // linkat with AT_SYMLINK_FOLLOW on this /proc entry gives the open unnamed file a directory
  // entry. Without /proc it fails with ENOENT, which ReplaceFile checks for.
  const std::string open_file = "/proc/self/fd/" + std::to_string(fd);
  std::minstd_rand random = Seeded();
  for (int round = 0; round < 100; ++round) {
    std::string name = RandomName(where, random);
    if (::linkat(AT_FDCWD, open_file.c_str(), where.directory->fd(), name.c_str(),
                 AT_SYMLINK_FOLLOW) == 0) {
      return name;
    }
    // Only a name clash is retried, up to 100 random names. Any other error ends the loop, and
    // FileError reads errno from that last call.
    if (errno != EEXIST) break;
  }
  return FileError("write", where.target);
}

// Gives the named temporary file the target's name once the replacement
// confirms, and otherwise removes it.
Status Rename(const std::string& temporary, const ConfigTarget& where,
              const FileReplacement& replacement) {
  const int directory = where.directory->fd();
  Status done = replacement.confirm ? replacement.confirm() : Success();
  if (done && ::renameat(directory, temporary.c_str(), directory, where.name.c_str()) != 0) {
    done = FileError("rename", where.target);
  }
  if (!done) {
    ::unlinkat(directory, temporary.c_str(), 0);
    return done;
  }
  SyncDirectory(where);
  return Success();
}

}  // namespace

Status ReplaceFile(const ConfigTarget& where, const FileReplacement& replacement) {
  Descriptor file(::openat(where.directory->fd(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
  if (file.get() < 0) {
    // These errors mean O_TMPFILE is not available here, so the named path is used instead; any
    // other error is returned.
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) {
      return ReplaceFileThroughNamedTemporary(where, replacement);
    }
    return FileError("open", where.target);
  }
  if (Status filled = Fill(file.get(), replacement, where); !filled) return filled;
  PauseIfAsked("filled");
  {
    HeldSignals held;
    const Result<std::string> temporary = LinkUnderTemporaryName(file.get(), where);
    if (temporary) {
      PauseIfAsked("named");
      return Rename(*temporary, where, replacement);
    }
    // Without /proc an unnamed file cannot be given a name.
    if (temporary.error().error_number != ENOENT) return temporary.error();
  }
  // Reached only when linking failed with ENOENT. Descriptor closes the unnamed file, and the
  // content is written again to a named file.
  return ReplaceFileThroughNamedTemporary(where, replacement);
}

Status ReplaceFileThroughNamedTemporary(const ConfigTarget& where,
                                        const FileReplacement& replacement) {
  // Signals are held for the whole function, because the name exists from the moment openat
  // creates it until Rename or the unlink below removes it.
  HeldSignals held;
  std::minstd_rand random = Seeded();
  std::string temporary;
  int fd = -1;
  for (int round = 0; round < 100 && fd < 0; ++round) {
    temporary = RandomName(where, random);
    fd = ::openat(where.directory->fd(), temporary.c_str(),
                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) break;
  }
  Descriptor file(fd);
  if (file.get() < 0) return FileError("open", where.target);
  const Status filled = Fill(file.get(), replacement, where);
  file.Close();
  if (!filled) {
    ::unlinkat(where.directory->fd(), temporary.c_str(), 0);
    return filled;
  }
  PauseIfAsked("named");
  return Rename(temporary, where, replacement);
}

bool IsTemporaryName(std::string_view file_name, std::string_view name) {
  const std::string prefix = TemporaryPrefix(file_name);
  // The name must have the exact length and prefix, followed only by suffix characters. For
  // 'config', 'config.tmp-a1B2c3' matches, while 'config.tmp-a1B2c' and 'config.tmp-a1B2c!' do
  // not.
  if (name.size() != prefix.size() + kSuffixSize || !name.starts_with(prefix)) return false;
  return name.substr(prefix.size()).find_first_not_of(kSuffixCharacters) == std::string_view::npos;
}

void RemoveStaleTemporaries(const ConfigTarget& where) {
  if (!where.directory) return;
  const int directory = where.directory->fd();
  const int listing = ::openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return;
  DIR* entries = ::fdopendir(listing);
  if (entries == nullptr) {
    ::close(listing);
    return;
  }
  while (const dirent* entry = ::readdir(entries)) {
    if (!IsTemporaryName(where.name, entry->d_name)) continue;
    struct stat info {};
    // Only regular files owned by this user, checked without following symlinks, are removed. A
    // matching name that is a link or another user's file is kept.
    if (::fstatat(directory, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(info.st_mode) && info.st_uid == ::geteuid()) {
      ::unlinkat(directory, entry->d_name, 0);
    }
  }
  ::closedir(entries);
}

}  // namespace sn
