// Runs a shell command with its standard output on a pseudo-terminal and drains that
// terminal as fast as it can, as a terminal emulator would before drawing. Unlike
// `script`, it keeps no typescript and copies nothing, so a benchmark measures the
// program on the terminal rather than the relay.
//
//   pty_run 'sn tracks list' [copy-file]   (copy-file: keep what the terminal received)
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: pty_run 'shell command' [copy-file]\n");
    return 2;
  }
  std::FILE* copy = argc == 3 ? std::fopen(argv[2], "wb") : nullptr;
  winsize size{};
  size.ws_row = 50;
  size.ws_col = 200;
  int master = -1;
  pid_t child = forkpty(&master, nullptr, nullptr, &size);
  if (child < 0) {
    std::perror("forkpty");
    return 1;
  }
  if (child == 0) {
    execl("/bin/sh", "sh", "-c", argv[1], static_cast<char*>(nullptr));
    _exit(127);
  }
  static char buffer[1 << 16];
  while (true) {
    ssize_t n = read(master, buffer, sizeof buffer);
    if (n > 0) {
      if (copy != nullptr) std::fwrite(buffer, 1, static_cast<std::size_t>(n), copy);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;  // EIO once the child side is closed
  }
  if (copy != nullptr) std::fclose(copy);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
