// The process's own streams, as the program's top hands them to the run.
#pragma once

#include <functional>
#include <istream>
#include <ostream>

namespace sn {

struct ProcessStreams {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  // What a run prints without being asked (the token prompt, the notes on the
  // configuration file, a missing token): standard output on a terminal, else
  // standard error, so that output sent to a file or a pipe holds the answer alone.
  std::ostream& notes;
  int notes_fd;
  // When standard output is a terminal: makes what follows on it safe there,
  // for output that no writer of its own has escaped. Empty otherwise.
  std::function<void()> guard_terminal_output = {};
};

}  // namespace sn
