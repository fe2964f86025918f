// The checks a configuration text passes before the YAML parser sees it.
#pragma once

#include <string_view>

#include "base/result.h"

namespace sn {

// Flow collections ([...], {...}) nested deeper than this are refused: no
// settings file needs them, and the parser takes seconds per megabyte of
// unclosed brackets before it gives up on its own.
inline constexpr int kMaxFlowDepth = 64;

// Whether text is well-formed UTF-8, the only text a YAML file can hold.
bool IsUtf8(std::string_view text);

// Whether text holds U+FFFE or U+FFFF, which YAML does not allow and yaml-cpp
// reads and writes as U+FFFD.
bool HoldsNonCharacter(std::string_view text);

// Refuses text that a rewrite could not give back unchanged (bytes that are
// not UTF-8, control characters, U+FFFE and U+FFFF) and text that cannot be a settings file
// (flow collections nested past kMaxFlowDepth), in one pass over the text.
[[nodiscard]] Status CheckConfigText(std::string_view text);

}  // namespace sn
