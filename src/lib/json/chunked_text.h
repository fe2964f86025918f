// Output made in a string and handed to a TextSink a chunk at a time, so that
// a large answer never stands whole in memory once more, and the chunk stays
// in the processor's cache while it is made and written.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

#include "base/result.h"
#include "lib/json/text_sink.h"

namespace sn {

class ChunkedText {
 public:
  static constexpr std::size_t kChunk = 64 * 1024;

  explicit ChunkedText(std::ostream& out);
  ChunkedText(const ChunkedText&) = delete;
  ChunkedText& operator=(const ChunkedText&) = delete;

  // Where writers append; Drain after each piece of some size (an item).
  std::string& text() { return text_; }
  // Hands on what text holds once it holds a chunk.
  void Drain() {
    if (text_.size() >= kChunk) Write();
  }
  // Hands on what text holds, then bytes.
  void Put(std::string_view bytes);
  // Writes out everything handed on so far and flushes the stream. The Error
  // of the first failed write, as TextSink::Finish gives it.
  [[nodiscard]] Status Flush();

 private:
  void Write();

  TextSink sink_;
  std::string text_;
};

}  // namespace sn
