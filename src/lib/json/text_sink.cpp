/*
 * Output gathers in one block and reaches the stream only when the block fills or Finish runs.
 * Write records the first failure and its errno, and Finish turns it into an Error.
 */
#include "lib/json/text_sink.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>

namespace sn {

TextSink::TextSink(std::ostream& out)
    : out_(out), buffer_(std::make_unique_for_overwrite<char[]>(kSize + kOverread)) {}

void TextSink::Flush() {
  Write(buffer_.get(), used_);
  used_ = 0;
}

void TextSink::PutLarge(std::string_view text) {
  while (!text.empty()) {
    if (used_ == kSize) Flush();
    // Fills the block to exactly kSize before each flush, so a text of any length passes in parts.
    const std::size_t part = std::min(text.size(), kSize - used_);
    Append(text.substr(0, part));
    text.remove_prefix(part);
  }
}

Status TextSink::Finish() {
  Flush();
  if (!failed_) {
    errno = 0;
    if (!out_.flush()) {
      failed_ = true;
      error_number_ = errno;
    }
  }
  if (!failed_) return Success();
  std::string message =
      error_number_ != 0 ? std::strerror(error_number_) : "the output refused a write";
  return Error{.message = std::move(message), .error_number = error_number_};
}

void TextSink::Write(const char* data, std::size_t size) {
  if (failed_) return;
  // Cleared first, so a write that fails without setting errno records 0.
  errno = 0;
  if (!out_.write(data, static_cast<std::streamsize>(size))) {
    failed_ = true;
    error_number_ = errno;
  }
}

}  // namespace sn
