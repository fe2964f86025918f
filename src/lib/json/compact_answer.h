// A whole answer on one line, its items picked by --fields.
#pragma once

#include <span>

#include "lib/json/chunked_text.h"
#include "lib/json/output_format.h"
#include "lib/json/tokens.h"

namespace sn {

// Writes the document of tokens compact (AppendCompactTokens) and a line
// break to out. With fields, the items of its list are picked
// (AppendPickedJson) and the rest kept as it is; an answer with no list is
// picked as one item.
void WriteCompactAnswer(const JsonTokens& tokens, std::span<const FieldNode> fields,
                        ChunkedText& out);

// Writes the items of the list that opens at token open, compact, each
// picked by fields, separated by commas (without the brackets).
void WritePickedItems(const JsonTokens& tokens, std::size_t open, std::span<const FieldNode> fields,
                      ChunkedText& out);

}  // namespace sn
