// A whole answer on one line, its items picked by --fields.
#pragma once

#include <span>
#include <string>

#include "lib/json/output_format.h"
#include "lib/json/tokens.h"

namespace sn {

// Appends the document of tokens compact (AppendCompactJson) and a line
// break to out. With fields, the items of its list are picked
// (AppendPickedJson) and the rest kept as it is; an answer with no list is
// picked as one item.
void AppendCompactAnswer(const JsonTokens& tokens, std::span<const FieldNode> fields,
                         std::string& out);

}  // namespace sn
