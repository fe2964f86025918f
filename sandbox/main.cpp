// sn-sandbox: a Sonaris look-alike on 127.0.0.1. See --help.
#include <csignal>
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

#include "options.h"
#include "service.h"

int main(int argc, char** argv) {
  std::string error;
  std::optional<sandbox::Options> options =
      sandbox::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::fprintf(stderr, "sn-sandbox: %s\nTry 'sn-sandbox --help'.\n", error.c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(sandbox::kUsage, stdout);
    return 0;
  }

  // Blocked before any thread starts, so every serving thread inherits the mask and the
  // signals reach the sigwait below instead of killing the process mid-answer.
  sigset_t stop;
  sigemptyset(&stop);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stop, signal);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);

  if (!options->large_file.empty() && !std::ifstream(options->large_file)) {
    std::fprintf(stderr, "sn-sandbox: cannot read %s\n", options->large_file.c_str());
    return 1;
  }
  try {
    sandbox::Service service(*options);
    std::printf("sn-sandbox listening on %s\n", service.Origin().c_str());
    std::fflush(stdout);
    int received = 0;
    sigwait(&stop, &received);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sn-sandbox: cannot listen on 127.0.0.1:%d: %s\n", options->port,
                 e.what());
    return 1;
  }
  return 0;
}
