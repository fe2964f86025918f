#include "lib/json/compact.h"

#include <cstring>

namespace sn {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// The closing quote of the string whose body starts at p. A quote is escaped
// when an odd number of backslashes stands before it.
const char* ClosingQuote(const char* p, const char* end) {
  for (;;) {
    const char* quote =
        static_cast<const char*>(std::memchr(p, '"', static_cast<std::size_t>(end - p)));
    if (quote == nullptr) return end;  // not a sound document; copied to its end
    const char* before = quote;
    while (before > p && before[-1] == '\\') --before;
    if ((quote - before) % 2 == 0) return quote;
    p = quote + 1;
  }
}

}  // namespace

void AppendCompactJson(std::string_view document, std::string& out) {
  // Written through a pointer into room made once, as the result is never
  // longer than the document.
  const std::size_t start = out.size();
  out.resize(start + document.size());
  char* to = out.data() + start;
  const char* p = document.data();
  const char* const end = p + document.size();
  while (p < end) {
    if (*p == '"') {
      const char* close = ClosingQuote(p + 1, end);
      const char* after = close < end ? close + 1 : end;
      std::memcpy(to, p, static_cast<std::size_t>(after - p));
      to += after - p;
      p = after;
    } else if (IsBlank(*p)) {
      ++p;
    } else {
      *to++ = *p++;
    }
  }
  out.resize(static_cast<std::size_t>(to - out.data()));
}

}  // namespace sn
