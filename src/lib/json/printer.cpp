#include "lib/json/printer.h"

#include "lib/json/text_sink.h"
#include "lib/json/token_printer.h"
#include "lib/json/tokens.h"

namespace sn {

// Prints the tokens into a TextSink, adds the final line break, and returns whatever Finish
// reports.
Status WriteJson(const JsonDocument& document, std::ostream& out, bool color) {
  TextSink sink(out);
  PrintTokens(document.tokens(), color, sink);
  sink.Put('\n');
  return sink.Finish();
}

}  // namespace sn
