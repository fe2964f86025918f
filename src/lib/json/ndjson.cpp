/*
 * Writes an answer as newline-delimited JSON: each element of its answer list on its own line, or
 * the whole document as one line when it has no such list.
 */
#include "lib/json/ndjson.h"

#include <optional>

#include "lib/json/answer_list.h"
#include "lib/json/compact.h"
#include "lib/json/picked_item.h"

namespace sn {

void WriteNdjson(const JsonTokens& tokens, std::span<const FieldNode> fields, ChunkedText& out) {
  const std::optional<std::size_t> open = FindAnswerListOpen(tokens);
  // With no fields to pick, the list's items go through WriteCompactItems instead.
  if (open && fields.empty()) return WriteCompactItems(tokens, *open, out);
  std::string& text = out.text();
  const auto write = [&](std::size_t first, std::size_t end) {
    AppendPickedJson(tokens, first, end, fields, text);
    text += '\n';
    out.Drain();
  };
  if (open) {
    ForEachElement(tokens, *open, write);
  } else {
    write(0, SkipValue(tokens, 0));
  }
}

}  // namespace sn
