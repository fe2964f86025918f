// Output bound for a terminal that no other writer has made safe: the answer
// in a format other than the coloured one (csv cells hold decoded text), or
// the uncoloured one, whose strings keep characters that reorder text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sn {

// Escapes, in a stream of bytes, what TerminalSafe escapes in outside text
// (control characters but line breaks and tabs, C1 controls, and the
// characters that reorder or break what a terminal shows), as \u001b, \r and
// the like. Everything else, invalid UTF-8 too, goes through unchanged.
class TerminalGuard {
 public:
  // Appends chunk to out, escaped; the bytes of a character that the chunk
  // cuts off wait for the next chunk.
  void Filter(std::string_view chunk, std::string& out);
  // Appends what waits of a character cut off, as it was.
  void Finish(std::string& out);

 private:
  char held_[2] = {};
  std::size_t held_size_ = 0;
};

}  // namespace sn
