// Prints answers in the format the user chose: the one interface between the
// API client and the JSON writers.
#pragma once

#include <optional>
#include <ostream>
#include <string_view>

#include "base/result.h"
#include "lib/json/document.h"
#include "lib/json/output_format.h"
#include "lib/json/table.h"

namespace sn {

struct OutputOptions {
  OutputFormat format = OutputFormat::kPretty;
  FieldSelection fields;  // none picks every member
  bool color = false;     // for pretty alone
};

// Writes one answer, or the pages of one listing one after another, to out.
// Each Page is written and flushed as it comes, but for csv and tsv, whose
// columns are those of every page: their table is written by Finish.
class AnswerWriter {
 public:
  AnswerWriter(const OutputOptions& options, std::ostream& out);

  // Writes document, an answer of which received holds the bytes as they
  // arrived (for raw). The Error of a failed write, as WriteJson gives it.
  [[nodiscard]] Status Page(const JsonDocument& document, std::string_view received);
  // After the last page: writes what waits for it.
  [[nodiscard]] Status Finish();

 private:
  const OutputOptions options_;
  std::ostream& out_;
  std::optional<JsonTable> table_;  // csv and tsv
};

}  // namespace sn
