// JSON strings read straight from the raw document, escapes and all, so that
// no decoded copy of the document is ever made: checked, decoded, or written
// out escaped for the terminal.
#pragma once

#include <string>

#include "lib/json/text_sink.h"

namespace sn {

// These take body pointing just past a string's opening quote of a document
// whose quotes are known to balance. They may read up to seven bytes past
// the closing quote.

// Whether the escapes and characters of the string are all valid.
bool IsValidJsonString(const char* body);

// The string's text, unescaped, as UTF-8 (a lone surrogate becomes U+FFFD).
std::string DecodeJsonString(const char* body);

// Writes the string's text as JsonStringChar writes each character, without
// the quotes. The string must be valid (IsValidJsonString).
void WriteJsonString(TextSink& sink, const char* body);

}  // namespace sn
