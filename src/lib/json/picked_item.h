// One item of an answer on one line, with only the members that --fields
// names: what ndjson and compact write of each item.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "lib/json/output_format.h"
#include "lib/json/tokens.h"

namespace sn {

// Appends the value from token i to the token before end, compact, to out.
// With fields, an object keeps the members named, in their order, and of
// those named inside a member only those, nesting kept; a member it lacks, or
// one named inside a value that is not an object, is left out. A value that
// is not an object is written whole.
void AppendPickedJson(const JsonTokens& tokens, std::size_t i, std::size_t end,
                      std::span<const FieldNode> fields, std::string& out);

}  // namespace sn
