// The buffered output the JSON printer writes to: one large block at a time,
// handed on whole to a stream (or to the thread that writes the stream).
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <ostream>
#include <string_view>

#include "base/result.h"

namespace sn {

// Collects output in one block and hands it on full, through Drain. Once
// Drain refuses a block the rest is dropped.
class TextSink {
 public:
  // The room of a block, and the most that one Reserve may ask for.
  static constexpr std::size_t kSize = 128 * 1024;
  static constexpr std::size_t kMaxRoom = 16 * 1024;
  // How far past a text PutPadded may read, and past the room of a block
  // that a padded copy may write.
  static constexpr std::size_t kOverread = 32;

  TextSink(const TextSink&) = delete;
  TextSink& operator=(const TextSink&) = delete;

  // Makes room for n <= kMaxRoom bytes of the unchecked Append calls below.
  void Reserve(std::size_t n) {
    if (n > kSize - used_) Flush();
  }
  void Append(std::string_view text) {
    std::memcpy(buffer_ + used_, text.data(), text.size());
    used_ += text.size();
  }
  void Append(char c) { buffer_[used_++] = c; }
  // Appends text that is followed by at least kOverread readable bytes, such
  // as a token of a padded document: a short text is copied as a block of
  // fixed size, which takes no call. The block may run past the room
  // reserved, into a margin kept for it.
  void AppendPadded(std::string_view text) {
    if (text.size() > kOverread) return Append(text);
    std::memcpy(buffer_ + used_, text.data(), kOverread);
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
  char* cursor() const { return buffer_ + used_; }
  char* limit() const { return buffer_ + kSize; }
  void Seek(char* at) { used_ = static_cast<std::size_t>(at - buffer_); }

  // Hands on what is held; the block may change.
  void Flush();

  bool failed() const { return failed_; }

 protected:
  // buffer holds kSize + kOverread bytes.
  explicit TextSink(char* buffer) : buffer_(buffer) {}
  ~TextSink() = default;
  // Drops the rest, as when Drain refuses a block.
  void Stop() { failed_ = true; }

  // Takes the size bytes at block and gives back the block to fill next
  // (kSize + kOverread bytes; it may be block itself), or null when no more
  // output is wanted.
  virtual char* Drain(char* block, std::size_t size) = 0;

 private:
  void PutLarge(std::string_view text);

  char* buffer_;
  std::size_t used_ = 0;
  bool failed_ = false;
};

// A TextSink that writes its block to a stream in few, large writes, and
// keeps the errno of the first failed write.
class StreamSink final : public TextSink {
 public:
  explicit StreamSink(std::ostream& out);
  ~StreamSink() = default;

  // Puts a block of text written elsewhere: a large one straight to the
  // stream, after what is held, rather than copied.
  void PutBlock(std::string_view text);

  // Writes out what is held and flushes the stream. The Error of a failed
  // write holds its errno (0 when the stream set none) and the system's text
  // for it, or a general text.
  [[nodiscard]] Status Finish();

 private:
  StreamSink(std::ostream& out, std::unique_ptr<char[]> block);
  char* Drain(char* block, std::size_t size) override;
  bool Write(const char* data, std::size_t size);

  std::ostream& out_;
  std::unique_ptr<char[]> block_;
  int error_number_ = 0;
};

}  // namespace sn
