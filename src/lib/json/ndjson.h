// Newline-delimited JSON: one item of an answer per line, for tools that
// read a line at a time.
#pragma once

#include <span>
#include <string>

#include "lib/json/output_format.h"
#include "lib/json/tokens.h"

namespace sn {

// Appends each item of the answer (ForEachAnswerItem) to out, compact and
// picked by fields (AppendPickedJson), each followed by a line break. Pages
// of one listing, appended one after another, make one stream.
void AppendNdjson(const JsonTokens& tokens, std::span<const FieldNode> fields, std::string& out);

}  // namespace sn
