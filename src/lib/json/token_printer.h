// The walk that writes a checked document indented and coloured: the
// printer's own loop.
#pragma once

#include "lib/json/text_sink.h"
#include "lib/json/tokens.h"

namespace sn {

// Writes the document of tokens to sink, the line break after it left out.
// Stops early once sink has failed.
void PrintTokens(const JsonTokens& tokens, bool color, TextSink& sink);

}  // namespace sn
