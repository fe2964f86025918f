// Where the configuration file lives: the directory that holds it, opened
// once while every link on the way is checked, and the file's name in it.
// Reading, locking and writing all work relative to that directory, so that
// a link or a rename put in place meanwhile cannot send them elsewhere.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "base/result.h"

namespace sn {

// An open directory, closed when the last ConfigTarget that names it goes.
class OpenDirectory {
 public:
  explicit OpenDirectory(int fd) : fd_(fd) {}
  ~OpenDirectory();
  OpenDirectory(const OpenDirectory&) = delete;
  OpenDirectory& operator=(const OpenDirectory&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

struct ConfigTarget {
  std::shared_ptr<const OpenDirectory> directory;
  std::string name;              // the file's name in directory
  std::filesystem::path target;  // the path with its links followed, for messages
  bool linked = false;           // the path is a symbolic link
  bool exists = false;
  bool ours = false;  // the directory belongs to the effective user: sn may write there
};

// Resolves path from its own directory on (the home directory, or the one
// that SONARIS_CONFIG names), one name at a time: every symbolic link met
// must belong to the effective user or to root, the file's own links to the
// effective user, and the directory that holds the file to the effective
// user or to root, writable by no one else unless sticky. A link to nothing
// is refused rather than created through, and a file that does not exist yet
// is found only in a directory of the user's own. The reason, as a clause
// that follows "<path>: ", when not.
[[nodiscard]] Result<ConfigTarget> FindConfigTarget(const std::filesystem::path& path);

// "uid N, not by you (uid M)", and " or root" where root's would do, for a
// user who is not root.
std::string NotYours(unsigned uid, bool or_root = false);
// A mode's permission bits as chmod takes them: "0644".
std::string OctalMode(unsigned mode);

}  // namespace sn
