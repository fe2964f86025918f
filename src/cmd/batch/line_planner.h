// Checks a batch line as a single run checks its command line, through the
// same command tree, and gives the request it asks for instead of sending it.
#pragma once

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/result.h"
#include "cli/command.h"
#include "cmd/leaf.h"

namespace sn {

class LinePlanner {
 public:
  LinePlanner();
  LinePlanner(const LinePlanner&) = delete;
  LinePlanner& operator=(const LinePlanner&) = delete;

  // The request of words (a command line without "sn"), or the message a
  // single run would print for it. Hidden commands and lines that show help
  // are refused too.
  [[nodiscard]] Result<ApiCall> Plan(const std::vector<std::string>& words);

 private:
  std::optional<ApiCall> planned_;
  cli::Command root_;
  // What the tree prints, kept from line to line: a stream made for each line
  // cost more than the rest of its check.
  std::ostringstream out_;
  std::ostringstream err_;
};

}  // namespace sn
