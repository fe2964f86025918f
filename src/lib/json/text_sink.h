// The buffered output the JSON printer writes to: one large block handed to
// the stream in few writes, with the first failed write kept as a value.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <ostream>
#include <string_view>

#include "base/result.h"

namespace sn {

// Collects output in one block and hands it to the stream in few, large
// writes. After the first failed write the rest is dropped; the errno of
// that write is kept.
class TextSink {
 public:
  // The room of a block, and the most that one Reserve may ask for.
  static constexpr std::size_t kSize = 128 * 1024;
  static constexpr std::size_t kMaxRoom = 16 * 1024;
  // How far past a text PutPadded may read, and past the room of a block
  // that a padded copy may write.
  static constexpr std::size_t kOverread = 32;

  explicit TextSink(std::ostream& out);
  TextSink(const TextSink&) = delete;
  TextSink& operator=(const TextSink&) = delete;

  // Makes room for n <= kMaxRoom bytes of the unchecked Append calls below.
  void Reserve(std::size_t n) {
    if (n > kSize - used_) Flush();
  }
  void Append(std::string_view text) {
    std::memcpy(buffer_.get() + used_, text.data(), text.size());
    used_ += text.size();
  }
  void Append(char c) { buffer_[used_++] = c; }
  // Appends text that is followed by at least kOverread readable bytes, such
  // as a token of a padded document: a short text is copied as a block of
  // fixed size, which takes no call. The block may run past the room
  // reserved, into a margin kept for it.
  void AppendPadded(std::string_view text) {
    if (text.size() > kOverread) return Append(text);
    std::memcpy(buffer_.get() + used_, text.data(), kOverread);
    used_ += text.size();
  }

  // Checked appends, of any size.
  void Put(std::string_view text) {
    if (text.size() > kSize - used_) return PutLarge(text);
    Append(text);
  }
  void Put(char c) {
    if (used_ == kSize) Flush();
    Append(c);
  }

  // For a loop that keeps its write position in a register rather than here,
  // where every byte written through a char pointer might change it: the
  // position and the end of the room, and Seek to give the position back
  // before any other call.
  char* cursor() const { return buffer_.get() + used_; }
  char* limit() const { return buffer_.get() + kSize; }
  void Seek(char* at) { used_ = static_cast<std::size_t>(at - buffer_.get()); }

  // Writes out what is held.
  void Flush();

  // Writes out what is held and flushes the stream. The Error of a failed
  // write holds its errno (0 when the stream set none) and the system's text
  // for it, or a general text.
  [[nodiscard]] Status Finish();

  bool failed() const { return failed_; }

 private:
  void Write(const char* data, std::size_t size);
  void PutLarge(std::string_view text);

  std::ostream& out_;
  std::unique_ptr<char[]> buffer_;  // kSize and kOverread more
  std::size_t used_ = 0;
  bool failed_ = false;
  int error_number_ = 0;
};

}  // namespace sn
