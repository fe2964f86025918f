#include "lib/json/ndjson.h"

#include "lib/json/answer_list.h"
#include "lib/json/picked_item.h"

namespace sn {

void AppendNdjson(const JsonTokens& tokens, std::span<const FieldNode> fields, std::string& out) {
  ForEachAnswerItem(tokens, [&](std::size_t first, std::size_t end) {
    AppendPickedJson(tokens, first, end, fields, out);
    out += '\n';
  });
}

}  // namespace sn
