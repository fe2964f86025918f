// Output made in a string and handed to the stream a chunk at a time, so that
// a large answer never stands whole in memory once more, and the chunk stays
// in the processor's cache while it is made and written.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

#include "base/result.h"

namespace sn {

class ChunkedText {
 public:
  static constexpr std::size_t kChunk = 64 * 1024;

  explicit ChunkedText(std::ostream& out);
  ChunkedText(const ChunkedText&) = delete;
  ChunkedText& operator=(const ChunkedText&) = delete;

  // Where writers append; Drain after each piece of some size (an item).
  std::string& text() { return text_; }
  // Writes what text holds once it holds a chunk.
  void Drain() {
    if (text_.size() >= kChunk) Write();
  }
  // Writes what text holds, then bytes as they are, with no copy.
  void Put(std::string_view bytes);
  // Writes what text holds and flushes the stream: what is written so far
  // is out. The Error of the first failed write, as TextSink gives it: its
  // errno and the system's text for it.
  [[nodiscard]] Status Flush();

 private:
  void Write();
  void WriteBytes(std::string_view bytes);

  std::ostream& out_;
  std::string text_;
  bool failed_ = false;
  int error_number_ = 0;
};

}  // namespace sn
