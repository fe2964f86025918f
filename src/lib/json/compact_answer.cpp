#include "lib/json/compact_answer.h"

#include <optional>
#include <string_view>

#include "lib/json/answer_list.h"
#include "lib/json/compact.h"
#include "lib/json/picked_item.h"

namespace sn {

void AppendCompactAnswer(const JsonTokens& tokens, std::span<const FieldNode> fields,
                         std::string& out) {
  const std::string_view text = tokens.text();
  const std::optional<AnswerList> list = fields.empty() ? std::nullopt : FindAnswerList(tokens);
  if (fields.empty()) {
    AppendCompactJson(text, out);
  } else if (!list) {
    AppendPickedJson(tokens, 0, SkipValue(tokens, 0), fields, out);
  } else {
    const char* open = tokens.Start(list->open);
    const char* after = tokens.Start(list->end - 1) + 1;
    AppendCompactJson(text.substr(0, static_cast<std::size_t>(open - text.data())), out);
    out += '[';
    bool first = true;
    ForEachElement(tokens, list->open, [&](std::size_t item, std::size_t end) {
      if (!first) out += ',';
      first = false;
      AppendPickedJson(tokens, item, end, fields, out);
    });
    out += ']';
    AppendCompactJson(text.substr(static_cast<std::size_t>(after - text.data())), out);
  }
  out += '\n';
}

}  // namespace sn
