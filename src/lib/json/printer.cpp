#include "lib/json/printer.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "lib/json/print_in_turns.h"
#include "lib/json/print_stretch.h"
#include "lib/json/text_sink.h"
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
  StreamSink sink(out);
  const JsonTokens& tokens = document.tokens();
  if (WorthTwoThreads(tokens)) {
    PrintInTurns(tokens, color, sink);
  } else {
    PrintStretch(tokens, {}, color, sink);
  }
  sink.Put('\n');
  return sink.Finish();
}

}  // namespace sn
