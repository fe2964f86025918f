#include <fcntl.h>
#include <unistd.h>

#include "cmd/app/app.h"

int main(int argc, char** argv) {
  // A closed standard descriptor would be reused by the next file opened (the
  // configuration, a socket) and output would then land there.
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) == -1) ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
  }
  return sn::RunApp(argc, argv);
}
