// The process's own streams, as the program's top hands them to the run.
#pragma once

#include <istream>
#include <ostream>

namespace sn {

struct ProcessStreams {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
};

}  // namespace sn
