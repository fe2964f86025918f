#include "lib/sonaris/ca_environment.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "lib/text/terminal.h"

namespace sn {
namespace {

struct CaVariable {
  const char* name;
  bool directory;
  std::string CaTrust::*slot;
  const char* CaTrust::*slot_variable;
  bool alone;  // when set, the variables after it are not read
};

// In the order of precedence: the first set one of a slot fills it. As curl
// reads them, CURL_CA_BUNDLE stands alone, and the other two go together.
constexpr CaVariable kCaVariables[] = {
    {"CURL_CA_BUNDLE", false, &CaTrust::file, &CaTrust::file_variable, true},
    {"SSL_CERT_FILE", false, &CaTrust::file, &CaTrust::file_variable, false},
    {"SSL_CERT_DIR", true, &CaTrust::directory, &CaTrust::directory_variable, false},
};

// Why path cannot serve as the variable says, or "" when it can. Opened
// without blocking, so that a FIFO cannot hold the run.
std::string unusableBecause(const std::string& path, bool directory) {
  const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (directory ? O_DIRECTORY : 0);
  const int fd = ::open(path.c_str(), flags);
  if (fd < 0) return std::strerror(errno);
  struct stat info {};
  const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  ::close(fd);
  if (!directory && !regular) return "it is not a regular file";
  if (!directory && info.st_size > kMaxCaBundleBytes) {
    return "it is larger than the " + std::to_string(kMaxCaBundleBytes >> 20) +
           " MiB a CA bundle may be";
  }
  return "";
}

}  // namespace

Result<CaTrust> CaTrustFromEnvironment(const EnvironmentLookup& lookup) {
  CaTrust trust;
  for (const CaVariable& variable : kCaVariables) {
    const char* value = lookup(variable.name);
    std::string& slot = trust.*variable.slot;
    if (value == nullptr || *value == '\0' || !slot.empty()) continue;
    const std::string path = value;
    if (const std::string reason = unusableBecause(path, variable.directory); !reason.empty()) {
      const char* kind = variable.directory ? "a directory of CA certificates" : "a CA bundle";
      return Error{std::string(variable.name) + " names " + TerminalSafe(path) + ", which cannot " +
                   "be read as " + kind + ": " + reason};
    }
    slot = path;
    trust.*variable.slot_variable = variable.name;
    if (variable.alone) break;
  }
  return trust;
}

}  // namespace sn
