// A small command tree, unrelated to any real program, for framework tests.
#pragma once

#include <map>
#include <set>
#include <string>

#include "cli/command.h"

namespace cli::testing {

// What one command line did, as the handlers of the tree saw it.
struct Result {
  Outcome::Kind kind = Outcome::Kind::kDone;
  int status = 0;
  std::string message;  // of a Failed outcome
  sn::ErrorKind error_kind = sn::ErrorKind::kRun;
  std::string out;
  std::string err;
  std::string ran;                            // command path of the handler that ran
  Args args;                                  // positional arguments it received
  std::map<std::string, std::string> values;  // every flag it accepts: text, or "true"/"false"
  std::set<std::string> changed;              // the flags given on the command line
  int initialized = 0;

  bool ok() const { return kind == Outcome::Kind::kDone && status == 0; }
};

// tool [--global/-g text] [--loud/-l] [--quiet/-q]
//   fruit            group: apple, banana (required --size, --bend), hidden secret
//   plain            leaf with sorted flags
// The handlers and on_initialize record into a Result; tests may change the
// tree through root() before running it.
class TestTree {
 public:
  TestTree();
  TestTree(const TestTree&) = delete;  // the handlers point back at this tree
  TestTree& operator=(const TestTree&) = delete;

  Result Execute(const Args& args);
  Command& root() { return root_; }
  // The command at a path below the root, such as "fruit apple", to change before a run.
  Command& Find(const std::string& path);
  // The chain of the command at a path below the root, such as "fruit apple".
  Chain ChainOf(const std::string& path) const;

 private:
  void Record(const Invocation& inv);
  Command root_;
  Result run_;
};

}  // namespace cli::testing
