// The walk that writes a checked document, or one stretch of it between two
// splits, indented and coloured: the printer's own loop.
#pragma once

#include <cstddef>

#include "lib/json/text_sink.h"
#include "lib/json/tokens.h"

namespace sn {

// The tokens from the comma of one split (or from the start of the document,
// when from is null) up to the comma of the next split (or to the end, when
// stop is kToTheEnd), not included.
struct JsonStretch {
  static constexpr std::size_t kToTheEnd = ~std::size_t{0};
  const JsonTokens::Split* from = nullptr;
  std::size_t stop = kToTheEnd;
};

// Writes the stretch to sink as the whole document would write it there, the
// line break after the document left out. Stops early once sink has failed.
void PrintStretch(const JsonTokens& tokens, JsonStretch stretch, bool color, TextSink& sink);

}  // namespace sn
