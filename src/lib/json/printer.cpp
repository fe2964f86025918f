#include "lib/json/printer.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "lib/json/text_sink.h"
#include "lib/json/token_printer.h"
#include "lib/json/tokens.h"

namespace sn {

bool ColorEnabled() {
  static const bool enabled = [] {
    const char* no_color = std::getenv("NO_COLOR");
    if (no_color != nullptr && *no_color != '\0') return false;
    const char* term = std::getenv("TERM");
    if (term != nullptr && std::strcmp(term, "dumb") == 0) return false;
    return isatty(STDOUT_FILENO) == 1;
  }();
  return enabled;
}

Status WriteJson(const JsonDocument& document, std::ostream& out, bool color) {
  TextSink sink(out);
  PrintTokens(document.tokens(), color, sink);
  sink.Put('\n');
  return sink.Finish();
}

}  // namespace sn
