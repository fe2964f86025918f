#include "lib/json/text_sink.h"

#include <cerrno>
#include <string>
#include <utility>

namespace sn {

TextSink::TextSink(std::ostream& out)
    : out_(out), buffer_(std::make_unique_for_overwrite<char[]>(kSize + kOverread)) {}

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
  errno = 0;
  if (!out_.write(data, static_cast<std::streamsize>(size))) {
    failed_ = true;
    error_number_ = errno;
  }
}

void TextSink::Flush() {
  Write(buffer_.get(), used_);
  used_ = 0;
}

void TextSink::PutLarge(std::string_view text) {
  Flush();
  if (text.size() >= kSize) return Write(text.data(), text.size());
  text.copy(buffer_.get(), text.size());
  used_ = text.size();
}

}  // namespace sn
