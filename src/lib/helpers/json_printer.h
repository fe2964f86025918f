// The coloured, indented JSON printer through which every answer reaches the user.
#pragma once

#include <cstdio>
#include <string>

namespace sn {

// Decided once per process: off when NO_COLOR is set and not empty, TERM is
// "dumb", or standard output is not a terminal.
bool ColorEnabled();

// Decodes json and prints it to standard output, indented by two blanks per
// level, coloured when ColorEnabled(). On a decoding error prints
// "Error parsing JSON: <message>\n" instead and returns false. json may be
// padded in place (capacity grown) so that the decoder needs no copy.
bool JsonPrintColored(std::string& json);

// The same for an API answer, which must be an object (or null): on any
// decoding error, or another top-level kind, nothing is printed and false is
// returned with the decoder's message in error.
bool PrintJsonObject(std::string& json, std::string& error);

// What a caller accepts at the top level of a document.
enum class JsonTopLevel { kAnyValue, kObjectOrNull };

// The printer behind both functions above: decodes json and writes it to out
// in the printer's layout, each piece in its colour when color is set, then a
// line break. The whole document is checked first, so on a decoding error, or
// a top level that accept refuses, nothing is written and false is returned
// with the decoder's message in error. Invalid UTF-8 in json is replaced by
// U+FFFD in place; json may also be padded like above.
bool WriteJson(std::string& json, JsonTopLevel accept, bool color, std::FILE* out,
               std::string& error);

}  // namespace sn
