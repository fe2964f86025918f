// The lines of a batch, read as they go: each one's number, the command line
// it stands for, and that line's words.
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"

namespace sn {

struct BatchLine {
  long long number = 0;  // from 1; skipped lines count too
  std::string command;   // as the record shows it
  Result<std::vector<std::string>> words = std::vector<std::string>();
};

class BatchInput {
 public:
  // Reads command lines from in, or with each_template one value per line
  // that fills the template's "{}" (the whole line) and "{1}", "{2}", ...
  // (its tab-separated fields), each value as one word.
  BatchInput(std::istream& in, std::optional<std::string> each_template);

  // The next line that is neither blank nor a comment; none at the end.
  std::optional<BatchLine> Next();
  long long lines_read() const { return number_; }

 private:
  BatchLine Filled(std::string_view value) const;

  std::istream& in_;
  std::optional<std::string> template_;
  Result<std::vector<std::string>> template_words_ = std::vector<std::string>();
  long long number_ = 0;
};

}  // namespace sn
