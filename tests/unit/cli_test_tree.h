// A small command tree, unrelated to any real program, for framework tests.
#pragma once

#include <memory>
#include <sstream>
#include <string>

#include "cli/command.h"

namespace cli::testing {

struct Outcome {
  bool ok = false;
  std::string out;
  std::string err;
  std::string ran;  // command path of the handler that ran
  Args args;        // positional arguments it received
  int initialized = 0;
};

// tool [--global/-g text] [--loud/-l] [--quiet/-q]
//   fruit            group: apple, banana (required --size), hidden secret
//   plain            leaf with sorted flags
class TestTree {
 public:
  TestTree();
  Outcome Run(const Args& args);
  Command& root() { return *root_; }
  Command& Find(const std::string& path);

 private:
  std::unique_ptr<Command> root_;
  Outcome outcome_;
};

}  // namespace cli::testing
