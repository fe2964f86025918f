#include "lib/config/location.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <utility>

namespace sn {
namespace {

namespace fs = std::filesystem;

// As many links as the kernel follows before it gives up (ELOOP).
constexpr int kMaxLinks = 40;

// A directory is walked through, never read, so search permission is enough.
constexpr int kDirectoryFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

std::shared_ptr<const OpenDirectory> Opened(int fd) {
  return fd < 0 ? nullptr : std::make_shared<const OpenDirectory>(fd);
}

bool MineOrRoots(uid_t uid) { return uid == ::geteuid() || uid == 0; }

std::deque<std::string> Names(const fs::path& path) {
  std::deque<std::string> names;
  for (const fs::path& name : path.relative_path()) {
    if (!name.empty()) names.push_back(name.string());
  }
  return names;
}

// The walk so far: the directory reached and how it reads as a path.
struct Walk {
  std::shared_ptr<const OpenDirectory> at;
  fs::path shown;
};

// Whoever owns a directory, or may write in one that is not sticky, can put
// a file of their own choosing in place of the configuration file.
Status CheckHoldingDirectory(const Walk& walk) {
  struct stat info {};
  if (::fstat(walk.at->fd(), &info) != 0) return Error{std::strerror(errno)};
  if (!MineOrRoots(info.st_uid)) {
    return Error{"its directory " + walk.shown.string() + " is owned by " +
                 NotYours(info.st_uid, true)};
  }
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (info.st_mode & S_ISVTX) == 0) {
    return Error{"its directory " + walk.shown.string() + " is writable by group or others (mode " +
                 OctalMode(info.st_mode) + ")"};
  }
  return Success();
}

// What a refusal of the file's own link says; its own link first, then those it leads to.
std::string LinkOwnerRefusal(const ConfigTarget& where, const fs::path& link, uid_t uid) {
  const std::string subject = where.linked ? "its link " + link.string() : "it";
  return subject + " is a symbolic link owned by " + NotYours(uid);
}

}  // namespace

OpenDirectory::~OpenDirectory() {
  if (fd_ >= 0) ::close(fd_);
}

std::string OctalMode(unsigned mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

std::string NotYours(unsigned uid, bool or_root) {
  const uid_t me = ::geteuid();
  return "uid " + std::to_string(uid) + ", not by you (uid " + std::to_string(me) + ")" +
         (or_root && me != 0 ? " or root" : "");
}

Result<ConfigTarget> FindConfigTarget(const fs::path& path) {
  // The walk starts where the checks start: above the directory that holds
  // the file as named, which may itself be a link (a HOME that is one).
  const fs::path holder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  std::deque<std::string> names{path.filename().string()};
  Walk walk;
  if (holder.has_filename() && holder.filename() != "." && holder.filename() != "..") {
    walk.shown = holder.parent_path().empty() ? fs::path(".") : holder.parent_path();
    names.push_front(holder.filename().string());
  } else {
    walk.shown = holder;
  }
  walk.at = Opened(::open(walk.shown.c_str(), kDirectoryFlags & ~O_NOFOLLOW));
  ConfigTarget where{.target = path};
  if (!walk.at) {
    // No directory yet: creating the file there fails and says why.
    if (errno == ENOENT) return where;
    return Error{std::strerror(errno)};
  }

  int links = 0;
  while (!names.empty()) {
    const std::string name = std::move(names.front());
    names.pop_front();
    const bool last = names.empty();
    if (name == ".") continue;
    if (name == "..") {
      walk.at = Opened(::openat(walk.at->fd(), "..", kDirectoryFlags));
      if (!walk.at) return Error{std::strerror(errno)};
      walk.shown = walk.shown.parent_path();
      continue;
    }
    const fs::path here = walk.shown / name;
    struct stat info {};
    if (::fstatat(walk.at->fd(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT) return Error{std::strerror(errno)};
      if (where.linked) {
        fs::path missing = here;
        for (const std::string& rest : names) missing /= rest;
        return Error{"it is a symbolic link to " + missing.string() + ", which does not exist"};
      }
      if (!last) return where;  // a directory on the way is missing: as above
      where.directory = walk.at;
      where.name = name;
      struct stat directory {};
      if (::fstat(walk.at->fd(), &directory) == 0 && directory.st_uid != ::geteuid()) {
        return Error{"it does not exist, and sn creates it only in a directory of your own: " +
                     walk.shown.string() + " is owned by " + NotYours(directory.st_uid)};
      }
      if (Status checked = CheckHoldingDirectory(walk); !checked) return checked.error();
      where.ours = true;
      return where;
    }
    if (S_ISLNK(info.st_mode)) {
      // The file's own links must be the user's; a link on the way to its
      // directory may also be root's, as system links are.
      if (last ? info.st_uid != ::geteuid() : !MineOrRoots(info.st_uid)) {
        if (last) return Error{LinkOwnerRefusal(where, here, info.st_uid)};
        return Error{"the symbolic link " + here.string() + " on its way is owned by " +
                     NotYours(info.st_uid, true)};
      }
      if (++links > kMaxLinks) return Error{std::strerror(ELOOP)};
      std::string next(static_cast<std::size_t>(info.st_size) + 1, '\0');
      const ssize_t size = ::readlinkat(walk.at->fd(), name.c_str(), next.data(), next.size());
      if (size < 0 || static_cast<std::size_t>(size) >= next.size()) {
        return Error{std::strerror(size < 0 ? errno : ELOOP)};
      }
      next.resize(static_cast<std::size_t>(size));
      const fs::path link_target(next);
      std::deque<std::string> spliced = Names(link_target);
      if (spliced.empty() && !link_target.is_absolute()) return Error{std::strerror(ENOENT)};
      names.insert(names.begin(), spliced.begin(), spliced.end());
      if (last) where.linked = true;
      if (link_target.is_absolute()) {
        walk.at = Opened(::open("/", kDirectoryFlags));
        if (!walk.at) return Error{std::strerror(errno)};
        walk.shown = "/";
      }
      continue;
    }
    if (last) {
      if (where.linked) where.target = here;
      where.directory = walk.at;
      where.name = name;
      where.exists = true;
      if (Status checked = CheckHoldingDirectory(walk); !checked) return checked.error();
      struct stat directory {};
      where.ours = ::fstat(walk.at->fd(), &directory) == 0 && directory.st_uid == ::geteuid();
      return where;
    }
    walk.at = Opened(::openat(walk.at->fd(), name.c_str(), kDirectoryFlags));
    if (!walk.at) return Error{std::strerror(errno)};
    walk.shown = here;
  }
  return Error{std::strerror(EISDIR)};
}

}  // namespace sn
