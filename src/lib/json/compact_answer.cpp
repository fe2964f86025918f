/*
 * Writes one answer as a single compact line into a ChunkedText. Without fields the token stream
 * is copied whole; with fields only the answer list's items are picked, and the rest is copied as
 * it stands.
 */
#include "lib/json/compact_answer.h"

#include <optional>

#include "lib/json/answer_list.h"
#include "lib/json/compact.h"
#include "lib/json/picked_item.h"

namespace sn {

void WritePickedItems(const JsonTokens& tokens, std::size_t open, std::span<const FieldNode> fields,
                      ChunkedText& out) {
  std::string& written = out.text();
  bool first = true;
  ForEachElement(tokens, open, [&](std::size_t item, std::size_t end) {
    if (!first) written += ',';
    first = false;
    AppendPickedJson(tokens, item, end, fields, written);
    out.Drain();
  });
}

void WriteCompactAnswer(const JsonTokens& tokens, std::span<const FieldNode> fields,
                        ChunkedText& out) {
  const std::optional<AnswerList> list = fields.empty() ? std::nullopt : FindAnswerList(tokens);
  if (fields.empty()) {
    WriteCompactTokens(tokens, 0, tokens.size(), out);
  } else if (!list) {
    // With no list, the whole top value is picked as one item. There is no Drain here, so it stays
    // in text until later.
    AppendPickedJson(tokens, 0, SkipValue(tokens, 0), fields, out.text());
  } else {
    // The brackets come from these two copies, since WritePickedItems writes neither: everything
    // up to and including "[", then everything from "]" (list->end - 1) onward.
    WriteCompactTokens(tokens, 0, list->open + 1, out);
    WritePickedItems(tokens, list->open, fields, out);
    WriteCompactTokens(tokens, list->end - 1, tokens.size(), out);
  }
  out.text() += '\n';
}

}  // namespace sn
