// Rewriting a configuration text by changing only the values it sets, so that
// the user's comments, blank lines, key order and quoting stay.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "lib/config/file_settings.h"

namespace sn {

// text with each key of values set to its value, every other byte as it was:
// the value of a key text holds is replaced where it stands, and a key it does
// not hold is appended on a line of its own at its end. A value is written as
// the full rewrite writes it, so that it reads back as the same text.
//
// None where such an edit is not known to be safe, and the whole file must be
// written anew: text that holds nothing but blanks; a mapping in flow style; a
// set key whose entry is not "key: value" at the mapping's indentation, or
// whose value is an alias, carries an anchor or a tag, or is a collection, a
// block scalar or a plain text over several lines; and any edit whose result
// does not read back to the same document with only those values changed.
// file is what text parses to.
std::optional<std::string> EditInPlace(std::string_view text, const FileSettings& file,
                                       const std::map<std::string, std::string>& values);

}  // namespace sn
