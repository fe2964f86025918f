#include "lib/config/file_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace sn {

namespace fs = std::filesystem;

fs::path ResolveLinks(fs::path path) {
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(path, error))) break;
    const fs::path target = fs::read_symlink(path, error);
    if (error) break;
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return path;
}

Error FileError(std::string_view action, const fs::path& path) {
  const int error_number = errno;
  return Error{
      .message = std::string(action) + " " + path.string() + ": " + std::strerror(error_number),
      .error_number = error_number};
}

Result<std::string> ReadDescriptor(int fd) {
  std::string content;
  char buffer[65536];
  while (true) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) return content;
    if (n < 0) {
      if (errno == EINTR) continue;
      return Error{std::strerror(errno)};
    }
    content.append(buffer, static_cast<std::size_t>(n));
  }
}

Result<std::optional<std::string>> ReadIfExists(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return std::optional<std::string>();
    return Error{std::strerror(errno)};
  }
  Result<std::string> content = ReadDescriptor(fd);
  ::close(fd);
  if (!content) return content.error();
  return std::optional<std::string>(std::move(content).value());
}

}  // namespace sn
