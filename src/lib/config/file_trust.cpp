#include "lib/config/file_trust.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "lib/config/file_io.h"

namespace sn {
namespace {

namespace fs = std::filesystem;

// What a reason says the file is: the path itself, or the target of its link.
std::string Subject(const ConfigTarget& where) {
  return where.linked ? "it is a symbolic link to " + where.target.string() + ", which" : "it";
}

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISLNK(mode)) return "a symbolic link";
  return "a special file";
}

Status CheckType(mode_t mode, const ConfigTarget& where) {
  if (S_ISREG(mode)) return Success();
  // The reason this case has always given.
  if (S_ISDIR(mode) && !where.linked) return Error{std::strerror(EISDIR)};
  return Error{Subject(where) + " is " + KindOf(mode) + ", not a regular file"};
}

Result<std::string> ReadChecked(int fd, const fs::path& path, const ConfigTarget& where,
                                struct stat& info) {
  if (::fstat(fd, &info) != 0) return Error{std::strerror(errno)};
  if (Status trusted = CheckConfigFile(info, path, where); !trusted) return trusted.error();
  return ReadDescriptor(fd, kMaxConfigBytes + 1);
}

}  // namespace

Status CheckConfigFile(const struct stat& info, const fs::path& path, const ConfigTarget& where) {
  if (Status type = CheckType(info.st_mode, where); !type) return type;
  if (info.st_uid != ::geteuid()) {
    return Error{Subject(where) + " is owned by " + NotYours(info.st_uid)};
  }
  // Whoever may change the file may point the program at their own server
  // and collect the refresh token.
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    return Error{Subject(where) + " is writable by group or others (mode " +
                 OctalMode(info.st_mode) + "); fix it with: chmod 600 " + path.string()};
  }
  if (static_cast<std::size_t>(info.st_size) > kMaxConfigBytes) {
    return Error{Subject(where) + " is larger than 1 MiB (" + std::to_string(info.st_size) +
                 " bytes)"};
  }
  return Success();
}

std::optional<std::string> LooseModeWarning(const struct stat& info, const fs::path& path) {
  if ((info.st_mode & (S_IRGRP | S_IROTH)) == 0) return std::nullopt;
  return "Warning: config file " + path.string() + " is readable by group or others (mode " +
         OctalMode(info.st_mode) + "); sn makes it 0600 at its next write, or run: chmod 600 " +
         path.string();
}

Result<ConfigFileContent> ReadConfigFile(const fs::path& path) {
  Result<ConfigTarget> where = FindConfigTarget(path);
  if (!where) return where.error();
  ConfigFileContent content{.where = *where};
  if (!where->exists) return content;
  const int directory = where->directory->fd();
  const char* name = where->name.c_str();
  struct stat info {};
  if (::fstatat(directory, name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
    return Error{std::strerror(errno)};
  }
  if (Status type = CheckType(info.st_mode, *where); !type) return type.error();
  // Should the file be swapped for a link or a FIFO meanwhile, the open fails
  // or returns at once, and what was opened is checked again.
  const int fd =
      ::openat(directory, name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return Error{std::strerror(errno)};
  Result<std::string> text = ReadChecked(fd, path, *where, info);
  ::close(fd);
  if (!text) return text.error();
  if (text->size() > kMaxConfigBytes) {
    return Error{Subject(*where) + " is larger than 1 MiB"};  // it grew while being read
  }
  content.text = std::move(text).value();
  if (std::optional<std::string> warning = LooseModeWarning(info, path)) {
    content.warnings.push_back(std::move(*warning));
  }
  return content;
}

}  // namespace sn
