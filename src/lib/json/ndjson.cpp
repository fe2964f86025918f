#include "lib/json/ndjson.h"

#include <optional>

#include "lib/json/answer_list.h"
#include "lib/json/compact.h"
#include "lib/json/picked_item.h"

namespace sn {

void WriteNdjson(const JsonTokens& tokens, std::span<const FieldNode> fields, ChunkedText& out) {
  const std::optional<AnswerList> list = FindAnswerList(tokens);
  if (list && fields.empty()) {
    // Items whole: one walk over the list's tokens, its commas made line breaks.
    return WriteCompactTokens(tokens, list->open + 1, list->end - 1, out, true);
  }
  std::string& text = out.text();
  const auto write = [&](std::size_t first, std::size_t end) {
    AppendPickedJson(tokens, first, end, fields, text);
    text += '\n';
    out.Drain();
  };
  if (list) {
    ForEachElement(tokens, list->open, write);
  } else {
    write(0, SkipValue(tokens, 0));
  }
}

}  // namespace sn
