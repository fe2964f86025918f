/*
 * Sends each answer or listing page to the writer its format needs. Pretty goes to WriteJson. Raw
 * goes out as received. Compact and ndjson go through the compact writers into a ChunkedText that
 * is flushed per page. Csv and tsv go into a JsonTable that is written only by Finish. For a raw
 * or compact listing, the first page's text up to its items is written once, and each page's items
 * follow, joined by commas. The first page's tail from its "]" on is kept in listing_end_ for
 * Finish to write.
 */
#include "lib/json/answer_writer.h"

#include <string>

#include "lib/json/compact.h"
#include "lib/json/compact_answer.h"
#include "lib/json/ndjson.h"
#include "lib/json/printer.h"
#include "lib/json/tokens.h"

namespace sn {

JsonReading ReadingFor(const OutputOptions& options) {
  switch (options.format) {
    case OutputFormat::kRaw:
    case OutputFormat::kCsv:  // the table finds repeated names itself
    case OutputFormat::kTsv:
      return JsonReading::kCheckOnly;
    case OutputFormat::kCompact:
    case OutputFormat::kNdjson:
      // Items picked by their members' names see a repeated name once, as
      // the printer shows it.
      return options.fields.empty() ? JsonReading::kCheckOnly : JsonReading::kForPrinting;
    case OutputFormat::kPretty:
      break;
  }
  return JsonReading::kForPrinting;
}

AnswerWriter::AnswerWriter(const OutputOptions& options, std::ostream& out)
    : options_(options), out_(out), text_(out) {
  if (options.format == OutputFormat::kCsv || options.format == OutputFormat::kTsv) {
    table_.emplace(options.format == OutputFormat::kCsv ? TableKind::kCsv : TableKind::kTsv,
                   options.fields);
  }
}

Status AnswerWriter::Page(const JsonDocument& document) {
  if (options_.format == OutputFormat::kPretty) return WriteJson(document, out_, options_.color);
  return Write(document.tokens(), document.received());
}

Status AnswerWriter::Write(const JsonTokens& tokens, std::string_view received) {
  switch (options_.format) {
    case OutputFormat::kPretty:
      break;
    case OutputFormat::kRaw:
      text_.Put(received);
      return text_.Flush();
    case OutputFormat::kCompact:
      WriteCompactAnswer(tokens, options_.fields.tree, text_);
      return text_.Flush();
    case OutputFormat::kNdjson:
      WriteNdjson(tokens, options_.fields.tree, text_);
      return text_.Flush();
    case OutputFormat::kCsv:
    case OutputFormat::kTsv:
      table_->Add(tokens);
      return Success();
  }
  return Success();
}

Status AnswerWriter::ListingPage(const JsonTokens& page, const AnswerList& list) {
  if (table_) {
    // The page goes before the table is written.
    table_->Add(page);
    table_->Keep();
    return Success();
  }
  // Ndjson needs no joining: each page writes its own lines.
  if (options_.format == OutputFormat::kNdjson) return Write(page, {});
  const bool raw = options_.format == OutputFormat::kRaw;
  // list.end is the token after "]", so close is the "]" itself; in "[]" with open 3, close is 4,
  // and the list is empty.
  const std::size_t close = list.end - 1;
  const bool empty = list.open + 1 == close;
  if (!listing_) {
    // The first page up to its first item, or to its "]" when it has none;
    // the rest waits for the last page.
    const std::size_t stop = empty ? close : list.open + 1;
    const std::string_view text = page.text();
    if (raw) {
      // Raw keeps the received bytes, cut just before the token at stop.
      text_.Put(text.substr(0, static_cast<std::size_t>(page.Start(stop) - text.data())));
    } else {
      WriteCompactTokens(page, 0, stop, text_);
    }
    listing_end_.assign(page.Start(close), text.data() + text.size());
    listing_ = true;
  }
  if (empty) return text_.Flush();
  // Each non-empty page after the first joins the open list after a comma; empty pages returned
  // above and leave the flag alone.
  if (listed_item_) text_.text() += ',';
  listed_item_ = true;
  if (raw) {
    text_.Put(ValueText(page, list.open + 1, close));
  } else if (options_.fields.empty()) {
    WriteCompactTokens(page, list.open + 1, close, text_);
  } else {
    WritePickedItems(page, list.open, options_.fields.tree, text_);
  }
  return text_.Flush();
}

Status AnswerWriter::Finish() {
  if (table_) {
    table_->WriteTo(text_);
  } else if (listing_) {
    // The first page's text from its list's "]" on.
    if (options_.format == OutputFormat::kRaw) {
      text_.Put(listing_end_);
    } else {
      AppendCompactJson(listing_end_, text_.text());
      // The compact listing, being one document, ends with a newline.
      text_.text() += '\n';
    }
  }
  return text_.Flush();
}

}  // namespace sn
