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

// The text from run to stop, the blanks before stop left out.
std::string_view BeforeBlanks(const char* text, std::size_t run, std::size_t stop) {
  while (stop > run && IsBlank(text[stop - 1])) --stop;
  return {text + run, stop - run};
}

void AppendBeforeBlanks(const char* text, std::size_t run, std::size_t stop, std::string& out) {
  out += BeforeBlanks(text, run, stop);
}

bool IsBlankByte(char c) { return static_cast<unsigned char>(c) <= ' ' && IsBlank(c); }

// The walk of AppendCompactTokens and WriteCompactTokens: emit(piece) for
// each piece of text between blanks.
template <typename Emit>
void CompactTokens(const JsonTokens& tokens, std::size_t first, std::size_t end, Emit&& emit) {
  if (first >= end) return;
  const char* const text = tokens.text().data();
  const std::uint32_t* const at = tokens.index();
  const std::uint32_t position = ~tokens.verbatim_mark();
  std::size_t run = at[first] & position;  // the start of what is not yet copied
  for (std::size_t i = first + 1; i <= end; ++i) {
    // Token i (or the sentinel after the last token) and blanks before it.
    const std::size_t next = at[i] & position;
    if (i == end || IsBlankByte(text[next - 1])) {
      emit(BeforeBlanks(text, run, next));
      run = next;
    }
  }
}

}  // namespace

void AppendCompactTokens(const JsonTokens& tokens, std::size_t first, std::size_t end,
                         std::string& out) {
  CompactTokens(tokens, first, end, [&out](std::string_view piece) { out += piece; });
}

void WriteCompactTokens(const JsonTokens& tokens, std::size_t first, std::size_t end,
                        ChunkedText& out) {
  CompactTokens(tokens, first, end, [&out](std::string_view piece) {
    // A document with few blanks is a few long pieces, handed on as they
    // stand rather than copied into the chunk first.
    if (piece.size() >= ChunkedText::kChunk) {
      out.Put(piece);
    } else {
      out.text() += piece;
      out.Drain();
    }
  });
}

void WriteCompactItems(const JsonTokens& tokens, std::size_t open, ChunkedText& out) {
  if (tokens.Kind(open + 1) == ']') return;
  const char* const text = tokens.text().data();
  const std::uint32_t* const at = tokens.index();
  const std::uint32_t position = ~tokens.verbatim_mark();
  std::string& written = out.text();
  std::size_t run = at[open + 1] & position;  // the start of what is not yet copied
  std::size_t depth = 0;                      // inside the items
  for (std::size_t i = open + 1;; ++i) {
    const std::size_t here = at[i] & position;
    // "[" and "]" are "{" and "}" with the bit 0x20 cleared.
    const char c = static_cast<char>(text[here] | 0x20);
    if (c == '{') {
      ++depth;
    } else if (c == '}' && depth > 0) {
      --depth;
    } else if (c == '}' || (c == ',' && depth == 0)) {
      // The end of an item: a line break in place of its comma, or of the
      // list's "]" after the last.
      AppendBeforeBlanks(text, run, here, written);
      written += '\n';
      out.Drain();
      if (c == '}') return;
      run = at[i + 1] & position;
      continue;
    }
    const std::size_t next = at[i + 1] & position;
    if (IsBlankByte(text[next - 1])) {
      AppendBeforeBlanks(text, run, next, written);
      run = next;
    }
  }
}

}  // namespace sn
