// Newline-delimited JSON: one item of an answer per line, for tools that
// read a line at a time.
#pragma once

#include <span>

#include "lib/json/chunked_text.h"
#include "lib/json/output_format.h"
#include "lib/json/tokens.h"

namespace sn {

// Writes each item of the answer (ForEachAnswerItem) to out, compact and
// picked by fields (AppendPickedJson), each followed by a line break. Pages
// of one listing, written one after another, make one stream.
void WriteNdjson(const JsonTokens& tokens, std::span<const FieldNode> fields, ChunkedText& out);

}  // namespace sn
