// The text of JSON strings and numbers as the printer writes them, and the
// buffered output it writes them to. Strings are read straight from the raw
// document (escapes and all), so no decoded copy of the document is ever made.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace sn {

// Collects output in one block and hands it to the stream in few, large
// writes. After the first failed write the rest is dropped; the errno of
// that write is kept.
class TextSink {
 public:
  // The most that one Reserve may ask for.
  static constexpr std::size_t kMaxRoom = 16 * 1024;
  // How far past a text PutPadded may read.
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

  // Writes out what is held and flushes the stream; false when a write failed.
  [[nodiscard]] bool Finish();

  bool failed() const { return failed_; }
  // The errno of the failed write, 0 when the stream did not set one.
  int error_number() const { return error_number_; }

 private:
  static constexpr std::size_t kSize = 128 * 1024;
  void Flush();
  void Write(const char* data, std::size_t size);
  void PutLarge(std::string_view text);

  std::ostream& out_;
  std::unique_ptr<char[]> buffer_;  // kSize and kOverread more
  std::size_t used_ = 0;
  bool failed_ = false;
  int error_number_ = 0;
};

// The string helpers take body pointing just past a string's opening quote of
// a document whose quotes are known to balance. They may read up to seven
// bytes past the closing quote.

// Checks the escapes and characters of a string; on success returns the
// position just past its closing quote, otherwise nullptr.
const char* SkipJsonString(const char* body);

// The string's text, unescaped, as UTF-8 (a lone surrogate becomes U+FFFD).
std::string DecodeJsonString(const char* body);

// Writes the string's text as JsonStringChar writes each character, without
// the quotes. The body must have passed SkipJsonString.
void WriteJsonString(TextSink& sink, const char* body);

enum class JsonNumber { kInvalid, kInteger, kOther };

// Whether token (no surrounding blanks) is a number as JSON writes them, and
// whether an integer (no fraction, no exponent).
JsonNumber ReadJsonNumber(std::string_view token);

// Writes a number token that ReadJsonNumber found valid: an integer exactly
// as written; any other value that is whole and fits 64 bits as that
// integer; else in "%f" form when that reads back as the same double, else in
// the shortest form that does. A value beyond the range of a double is
// written as in the document.
void WriteJsonNumber(TextSink& sink, std::string_view token);

}  // namespace sn
