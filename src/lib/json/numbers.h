// JSON numbers as the printer judges and writes them: integers digit for
// digit, other values in the shortest "%f"-like form that keeps them.
#pragma once

#include <string_view>

#include "lib/json/text_sink.h"

namespace sn {

enum class JsonNumber { kInvalid, kInteger, kOther };

// Whether token (no surrounding blanks) is a number as JSON writes them, and
// whether an integer (no fraction, no exponent). The token must be followed
// by eight readable bytes, as a token of a padded document is.
JsonNumber ReadJsonNumber(std::string_view token);

// Writes a number token that ReadJsonNumber found valid: an integer exactly
// as written; any other value that is whole and fits 64 bits as that
// integer; else in "%f" form when that reads back as the same double, else in
// the shortest form that does. A value beyond the range of a double is
// written as in the document.
void WriteJsonNumber(TextSink& sink, std::string_view token);

}  // namespace sn
