/*
 * Small file helpers. FileError turns errno into an Error whose message reads '<action> <path>:
 * <reason>', and ReadDescriptor reads at most limit bytes from a descriptor.
 */
#include "lib/config/file_io.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace sn {

namespace fs = std::filesystem;

Error FileError(std::string_view action, const fs::path& path) {
  // errno is saved first because building the message may change it.
  const int error_number = errno;
  return Error{
      .message = std::string(action) + " " + path.string() + ": " + std::strerror(error_number),
      .error_number = error_number};
}

Result<std::string> ReadDescriptor(int fd, std::size_t limit) {
  std::string content;
  char buffer[65536];
  while (content.size() < limit) {
    const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, limit - content.size()));
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return Error{std::strerror(errno)};
    }
    content.append(buffer, static_cast<std::size_t>(n));
  }
  return content;
}

}  // namespace sn
