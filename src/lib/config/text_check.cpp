#include "lib/config/text_check.h"

#include <string>

#include "lib/config/flow_depth.h"
#include "lib/text/utf8.h"

namespace sn {

bool IsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Char next = DecodeUtf8(text, i);
    if (!next.valid) return false;
    i += next.length;
  }
  return true;
}

bool HoldsNonCharacter(std::string_view text) {
  return text.find("\uFFFE") != std::string_view::npos ||
         text.find("\uFFFF") != std::string_view::npos;
}

Status CheckConfigText(std::string_view text) {
  // YAML is printable Unicode text. yaml-cpp reads other bytes leniently but
  // writes them back changed (U+FFFD, mangled control characters), which
  // would silently alter the keys and values a rewrite is meant to keep.
  if (!IsUtf8(text)) return Error{"the file is not UTF-8 text"};
  if (HoldsNonCharacter(text)) return Error{"the file holds U+FFFE or U+FFFF, which YAML forbids"};
  // A carriage return counts only as part of a CR LF line end: yaml-cpp reads
  // a lone one as text, and writes it back where it breaks the line.
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Unsigned, so that bytes of multi-byte characters are never taken for
    // controls whatever the signedness of char on the platform.
    const auto c = static_cast<unsigned char>(text[i]);
    const bool line_end = c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n');
    if ((c < 0x20 && c != '\t' && !line_end) || c == 0x7F) {
      return Error{"the file holds control characters"};
    }
  }
  if (!FlowNestingWithin(text, kMaxFlowDepth)) {
    return Error{"the file nests collections more than " + std::to_string(kMaxFlowDepth) +
                 " levels deep"};
  }
  return Success();
}

}  // namespace sn
