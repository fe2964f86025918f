// The coloured, indented JSON printer through which every answer reaches the user.
#pragma once

#include <ostream>

#include "base/result.h"
#include "lib/json/document.h"

namespace sn {

// Writes document to out indented by two blanks per level, each piece in its
// colour when color is set, then a line break. Output goes out in large
// blocks with out.write, and out is flushed at the end. When the output
// refuses a write, what came before it stands and the rest is dropped; the
// Error holds the errno of that write (0 when the stream set none) and the
// system's text for it, or a general text. The printer only reports: the
// caller decides what to say and which exit status follows.
[[nodiscard]] Status WriteJson(const JsonDocument& document, std::ostream& out, bool color);

}  // namespace sn
