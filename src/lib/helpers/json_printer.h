// The coloured, indented JSON printer through which every answer reaches the user.
#pragma once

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

}  // namespace sn
