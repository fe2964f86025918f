#include "lib/json/compact.h"

#include <cstdint>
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

namespace {

// The walk of AppendCompactTokens and WriteCompactTokens; drain(out) is
// called after each piece is appended to out.
template <typename Drain>
void CompactTokens(const JsonTokens& tokens, std::size_t first, std::size_t end, bool lines,
                   std::string& out, Drain&& drain) {
  if (first >= end) return;
  const char* const text = tokens.text().data();
  const std::uint32_t* const at = tokens.index();
  const std::uint32_t position = ~tokens.verbatim_mark();
  // Appends the text from run to the blanks before stop.
  const auto copy = [&](std::size_t run, std::size_t stop) {
    while (stop > run && IsBlank(text[stop - 1])) --stop;
    out.append(text + run, stop - run);
    drain();
  };
  std::size_t run = at[first] & position;  // the start of what is not yet copied
  std::size_t depth = 0;                   // inside the items, for lines
  for (std::size_t i = first + 1; i <= end; ++i) {
    // What stands between token i - 1 and token i (the sentinel after the
    // last token, for i at the end of the index).
    const std::size_t before = at[i - 1] & position;
    const std::size_t next = at[i] & position;
    if (lines) {
      const char c = text[before];
      if (c == '{' || c == '[') {
        ++depth;
      } else if (c == '}' || c == ']') {
        --depth;
      } else if (c == ',' && depth == 0) {
        copy(run, before);
        out += '\n';
        run = next;
        continue;
      }
    }
    const char gap = text[next - 1];
    if (i == end || (static_cast<unsigned char>(gap) <= ' ' && IsBlank(gap))) {
      copy(run, next);
      run = next;
    }
  }
  if (lines) out += '\n';
  drain();
}

}  // namespace

void AppendCompactTokens(const JsonTokens& tokens, std::size_t first, std::size_t end,
                         std::string& out) {
  CompactTokens(tokens, first, end, false, out, [] {});
}

void WriteCompactTokens(const JsonTokens& tokens, std::size_t first, std::size_t end,
                        ChunkedText& out, bool lines) {
  CompactTokens(tokens, first, end, lines, out.text(), [&out] { out.Drain(); });
}

}  // namespace sn
