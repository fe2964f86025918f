// A checked JSON document on one line, as the service wrote it but for the
// blanks between tokens: what a script gets when it wants the service's own
// numbers and strings.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "lib/json/chunked_text.h"
#include "lib/json/tokens.h"

namespace sn {

// Appends document, which ReadJson has found sound, to out with every blank
// outside strings left out. Members keep their order (repeated names too),
// and numbers and strings keep their bytes, escapes included.
void AppendCompactJson(std::string_view document, std::string& out);

// The same for the tokens from first to the one before end (the blanks
// after the last left out). Faster than the text's walk: it looks at a byte per token
// rather than at every byte, and copies what lies between blanks in one go.
void AppendCompactTokens(const JsonTokens& tokens, std::size_t first, std::size_t end,
                         std::string& out);

// Writes the tokens from first to the one before end to out as
// AppendCompactTokens appends them.
void WriteCompactTokens(const JsonTokens& tokens, std::size_t first, std::size_t end,
                        ChunkedText& out);

// Writes the items of the list that opens at token open to out, compact,
// each followed by a line break: one walk over its tokens that cuts it at
// its commas.
void WriteCompactItems(const JsonTokens& tokens, std::size_t open, ChunkedText& out);

}  // namespace sn
