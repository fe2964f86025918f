// A checked JSON document on one line, as the service wrote it but for the
// blanks between tokens: what a script gets when it wants the service's own
// numbers and strings.
#pragma once

#include <string>
#include <string_view>

namespace sn {

// Appends document, which ReadJson has found sound, to out with every blank
// outside strings left out. Members keep their order (repeated names too),
// and numbers and strings keep their bytes, escapes included.
void AppendCompactJson(std::string_view document, std::string& out);

}  // namespace sn
