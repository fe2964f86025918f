#include "lib/json/answer_writer.h"

#include <string>

#include "lib/json/compact_answer.h"
#include "lib/json/ndjson.h"
#include "lib/json/printer.h"
#include "lib/json/text_sink.h"
#include "lib/json/tokens.h"

namespace sn {
namespace {

Status WriteText(std::ostream& out, std::string_view text) {
  TextSink sink(out);
  sink.Put(text);
  return sink.Finish();
}

}  // namespace

AnswerWriter::AnswerWriter(const OutputOptions& options, std::ostream& out)
    : options_(options), out_(out) {
  if (options.format == OutputFormat::kCsv || options.format == OutputFormat::kTsv) {
    table_.emplace(options.format == OutputFormat::kCsv ? TableKind::kCsv : TableKind::kTsv,
                   options.fields);
  }
}

Status AnswerWriter::Page(const JsonDocument& document, std::string_view received) {
  const JsonTokens& tokens = document.tokens();
  std::string text;
  switch (options_.format) {
    case OutputFormat::kPretty:
      return WriteJson(document, out_, options_.color);
    case OutputFormat::kRaw:
      return WriteText(out_, received);
    case OutputFormat::kCompact:
      text.reserve(tokens.text().size() + 1);
      AppendCompactAnswer(tokens, options_.fields.tree, text);
      return WriteText(out_, text);
    case OutputFormat::kNdjson:
      text.reserve(tokens.text().size() + 1);
      AppendNdjson(tokens, options_.fields.tree, text);
      return WriteText(out_, text);
    case OutputFormat::kCsv:
    case OutputFormat::kTsv:
      table_->Add(tokens);
      return Success();
  }
  return Success();
}

Status AnswerWriter::Finish() {
  if (!table_) return Success();
  std::string text;
  table_->AppendTo(text);
  return WriteText(out_, text);
}

}  // namespace sn
