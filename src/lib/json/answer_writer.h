// Prints answers in the format the user chose: the one interface between the
// API client and the JSON writers.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "base/result.h"
#include "lib/json/answer_list.h"
#include "lib/json/chunked_text.h"
#include "lib/json/document.h"
#include "lib/json/output_format.h"
#include "lib/json/table.h"

namespace sn {

struct OutputOptions {
  OutputFormat format = OutputFormat::kPretty;
  FieldSelection fields;  // none picks every member
  bool color = false;     // for pretty alone
};

// What the reading of an answer must learn for the writer of options: pretty
// and the writers that pick members by name need all that a reading for
// printing learns, the others need the answer only checked.
JsonReading ReadingFor(const OutputOptions& options);

// Writes one answer, or the pages of one listing one after another, to out.
// What it writes is flushed as each answer or page comes, but for csv and
// tsv, whose columns are those of every page: their table is written by
// Finish.
class AnswerWriter {
 public:
  AnswerWriter(const OutputOptions& options, std::ostream& out);

  // Writes document, read as ReadingFor(options) says; csv and tsv write
  // from it in Finish, so it must live until then. The Error of a failed
  // write, as WriteJson gives it.
  [[nodiscard]] Status Page(const JsonDocument& document);
  // Writes one page of a listing, list being the list in it, as it comes:
  // raw and compact as one document, the first page's with its list holding
  // the items of every page (its end waits for Finish); ndjson as a line
  // per item. Not for pretty, which is given that document whole.
  [[nodiscard]] Status ListingPage(const JsonTokens& page, const AnswerList& list);
  // After the last page: writes what waits for it.
  [[nodiscard]] Status Finish();

 private:
  // Page but for pretty.
  [[nodiscard]] Status Write(const JsonTokens& tokens, std::string_view received);
  const OutputOptions options_;
  std::ostream& out_;
  ChunkedText text_;
  std::optional<JsonTable> table_;  // csv and tsv
  // Of a listing: whether its first page and its first item were written,
  // and the first page's text from its list's "]" on.
  bool listing_ = false;
  bool listed_item_ = false;
  std::string listing_end_;
};

}  // namespace sn
