// The text of JSON strings and numbers as the printer writes them, and the
// buffered output it writes them to. Strings are read straight from the raw
// document (escapes and all), so no decoded copy of the document is ever made.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace sn {

// Collects output in one large block and hands it to the stream in few,
// large writes. Write errors are ignored: a reader that went away loses the
// rest of the output and nothing more.
class TextSink {
 public:
  explicit TextSink(std::FILE* out);
  TextSink(const TextSink&) = delete;
  TextSink& operator=(const TextSink&) = delete;
  ~TextSink();

  void Put(std::string_view text) {
    if (text.size() > kSize - used_) return PutLarge(text);
    std::memcpy(buffer_.get() + used_, text.data(), text.size());
    used_ += text.size();
  }
  void Put(char c) {
    if (used_ == kSize) Flush();
    buffer_[used_++] = c;
  }
  void Flush();

 private:
  static constexpr std::size_t kSize = 64 * 1024;
  void PutLarge(std::string_view text);

  std::FILE* out_;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
};

// text with every ill-formed UTF-8 sequence (each maximal subpart of one)
// replaced by U+FFFD.
std::string ReplaceInvalidUtf8(std::string_view text);

// The string helpers take body pointing just past a string's opening quote of
// a document whose quotes are known to balance. They may read up to seven
// bytes past the closing quote.

// Checks the escapes of a string; on success returns the position just past
// its closing quote, otherwise nullptr.
const char* SkipJsonString(const char* body);

// The string's text, unescaped, as UTF-8 (a lone surrogate becomes U+FFFD).
std::string DecodeJsonString(const char* body);

// Writes the string's text JSON-escaped, without the quotes: '"', '\\' and the
// control characters U+0000-U+001F, U+007F-U+009F escaped, all else as UTF-8.
// The body must have passed SkipJsonString.
void WriteJsonString(TextSink& sink, const char* body);

// Whether token (no surrounding blanks) is a number as JSON writes them.
bool IsJsonNumber(std::string_view token);

// Writes a number token that passed IsJsonNumber: an integer exactly as
// written; any other value that is whole and fits 64 bits as that integer;
// else in "%f" form when that reads back as the same double, else in the
// shortest form that does. A value beyond the range of a double is written
// as in the document.
void WriteJsonNumber(TextSink& sink, std::string_view token);

}  // namespace sn
