// The bytes of a document that keep a string from being written as it stands.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace sn::json_walk {

// Finds, in document order, the bytes that keep a string from being written
// as it stands: a backslash (an escape), DEL, and the lead byte of a C1
// control. Most documents hold few or none, so looking for each with memchr
// spares scanning every string. It looks only below a limit, the end of what
// has been indexed, which grows as a document arrives.
class SpecialBytes {
 public:
  // The document is now text[0, limit), with a readable byte at limit.
  void Grow(const char* text, std::size_t limit) {
    text_ = text;
    if (limit <= limit_) return;
    const std::size_t old = limit_;
    limit_ = limit;
    // A byte not found below the old limit may stand past it.
    if (backslash_ >= old) backslash_ = Find('\\', old);
    if (del_ >= old) del_ = Find('\x7F', old);
    if (c1_ >= old) c1_ = FindC1(old);
    next_ = std::min({backslash_, del_, c1_});
  }

  // Whether text[begin, end) holds none; end <= limit. begin must not go
  // back between calls.
  [[gnu::always_inline]] bool NoneIn(std::size_t begin, std::size_t end) {
    if (next_ < begin) Advance(begin);
    return next_ >= end;
  }

 private:
  std::size_t Find(char c, std::size_t from) const {
    const void* at = std::memchr(text_ + from, c, limit_ - from);
    const auto* found = static_cast<const char*>(at);
    return found == nullptr ? limit_ : static_cast<std::size_t>(found - text_);
  }

  // 0xC2 also leads U+00A0-U+00BF, which are written as they stand.
  std::size_t FindC1(std::size_t from) const {
    std::size_t at = Find('\xC2', from);
    while (at < limit_ && static_cast<unsigned char>(text_[at + 1]) >= 0xA0) {
      at = Find('\xC2', at + 1);
    }
    return at;
  }

  void Advance(std::size_t from) {
    if (backslash_ < from) backslash_ = Find('\\', from);
    if (del_ < from) del_ = Find('\x7F', from);
    if (c1_ < from) c1_ = FindC1(from);
    next_ = std::min({backslash_, del_, c1_});
  }

  const char* text_ = nullptr;
  std::size_t limit_ = 0;
  std::size_t backslash_ = 0, del_ = 0, c1_ = 0, next_ = 0;
};

}  // namespace sn::json_walk
