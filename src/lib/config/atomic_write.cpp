#include "lib/config/atomic_write.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>

#include "lib/config/file_io.h"

namespace sn {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSuffixCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kSuffixSize = 6;  // as mkstemp's XXXXXX

fs::path Directory(const fs::path& target) {
  const fs::path parent = target.parent_path();
  return parent.empty() ? fs::path(".") : parent;
}

std::string TemporaryPrefix(const fs::path& target) { return target.filename().string() + ".tmp-"; }

// The tests stop the program at the point SN_TEST_PAUSE names, to send it a signal there
// rather than guess the moment with sleeps; SIGSTOP stops it even while other signals are
// held. The variable is read only while a file is being written.
void PauseIfAsked(std::string_view point) {
  const char* asked = std::getenv("SN_TEST_PAUSE");
  if (asked != nullptr && point == asked) ::raise(SIGSTOP);
}

// Holds back every signal that can be held while a temporary file has a name;
// one that arrives meanwhile is delivered when the name is gone again.
class HeldSignals {
 public:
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

// Writes content, sets mode 0600 whatever the umask, and puts it on disk.
Status Fill(int fd, std::string_view content, const fs::path& target) {
  std::size_t written = 0;
  while (written < content.size()) {
    const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return FileError("write", target);
    written += static_cast<std::size_t>(n);
  }
  if (::fchmod(fd, 0600) != 0 || ::fsync(fd) != 0) return FileError("write", target);
  return Success();
}

void SyncDirectory(const fs::path& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Names the unnamed file fd beside target, and returns that name.
Result<std::string> LinkUnderTemporaryName(int fd, const fs::path& target) {
  const std::string open_file = "/proc/self/fd/" + std::to_string(fd);
  std::minstd_rand random(static_cast<std::minstd_rand::result_type>(
      std::chrono::steady_clock::now().time_since_epoch().count() ^ (::getpid() << 16)));
  for (int round = 0; round < 100; ++round) {
    std::string name = (Directory(target) / TemporaryPrefix(target)).string();
    for (std::size_t i = 0; i < kSuffixSize; ++i) {
      name += kSuffixCharacters[random() % kSuffixCharacters.size()];
    }
    if (::linkat(AT_FDCWD, open_file.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      return name;
    }
    if (errno != EEXIST) break;
  }
  return FileError("write", target);
}

}  // namespace

Status ReplaceFile(const fs::path& target, std::string_view content) {
  const fs::path directory = Directory(target);
  Descriptor file(::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
  if (file.get() < 0) {
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) {
      return ReplaceFileThroughNamedTemporary(target, content);
    }
    return FileError("open", target);
  }
  if (Status filled = Fill(file.get(), content, target); !filled) return filled;
  PauseIfAsked("filled");
  {
    HeldSignals held;
    const Result<std::string> temporary = LinkUnderTemporaryName(file.get(), target);
    if (temporary) {
      PauseIfAsked("named");
      if (::rename(temporary->c_str(), target.c_str()) != 0) {
        Error error = FileError("rename", target);
        ::unlink(temporary->c_str());
        return error;
      }
      SyncDirectory(directory);
      return Success();
    }
    // Without /proc an unnamed file cannot be given a name.
    if (temporary.error().error_number != ENOENT) return temporary.error();
  }
  return ReplaceFileThroughNamedTemporary(target, content);
}

Status ReplaceFileThroughNamedTemporary(const fs::path& target, std::string_view content) {
  HeldSignals held;
  std::string temporary = (Directory(target) / (TemporaryPrefix(target) + "XXXXXX")).string();
  Descriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
  if (file.get() < 0) return FileError("open", target);
  Status done = Fill(file.get(), content, target);
  file.Close();
  PauseIfAsked("named");
  if (done && ::rename(temporary.c_str(), target.c_str()) != 0) done = FileError("rename", target);
  if (!done) {
    ::unlink(temporary.c_str());
    return done;
  }
  SyncDirectory(Directory(target));
  return Success();
}

bool IsTemporaryName(const fs::path& target, std::string_view name) {
  const std::string prefix = TemporaryPrefix(target);
  if (name.size() != prefix.size() + kSuffixSize || !name.starts_with(prefix)) return false;
  return name.substr(prefix.size()).find_first_not_of(kSuffixCharacters) == std::string_view::npos;
}

void RemoveStaleTemporaries(const fs::path& target) {
  std::error_code error;
  fs::directory_iterator entries(Directory(target), error);
  for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
    const fs::path& path = entries->path();
    if (!IsTemporaryName(target, path.filename().string())) continue;
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()) {
      ::unlink(path.c_str());
    }
  }
}

}  // namespace sn
