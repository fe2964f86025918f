// JSON strings read straight from the raw document, escapes and all, so that
// no decoded copy of the document is ever made: checked, decoded, or written
// out escaped for the terminal.
#pragma once

#include <string>
#include <string_view>

#include "lib/json/text_sink.h"

namespace sn {

// Whether each escape of the string whose text between its quotes is inside
// is valid. Its characters are not looked at: the first stage of reading
// checks them (valid UTF-8, no control character). May read fifteen bytes
// past inside.
bool AreValidEscapes(std::string_view inside);

// These take body pointing just past a string's opening quote of a document
// whose quotes are known to balance. They may read up to fifteen bytes past
// the closing quote.

// The string's text, unescaped, as UTF-8 (a lone surrogate becomes U+FFFD).
// The string must be valid (AreValidEscapes).
std::string DecodeJsonString(const char* body);

// Writes the string's text as JsonStringChar writes each character, without
// the quotes. The string must be valid (AreValidEscapes). With escape_reordering,
// the characters that IsReorderingChar names are written as \u escapes too.
void WriteJsonString(TextSink& sink, const char* body, bool escape_reordering = false);

// The characters that change the order in which a terminal shows text (the bidirectional
// embeddings, overrides and isolates, U+202A-U+202E and U+2066-U+2069) or where it breaks
// its lines (U+2028, U+2029): an answer's text that holds them could make the terminal show
// something other than what it holds, so the printer escapes them there.
constexpr bool IsReorderingChar(char32_t c) {
  return (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// Whether text holds one of those characters as UTF-8.
bool HoldsReorderingChar(std::string_view text);

}  // namespace sn
