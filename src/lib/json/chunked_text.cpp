#include "lib/json/chunked_text.h"

#include <cerrno>
#include <cstring>

namespace sn {

ChunkedText::ChunkedText(std::ostream& out) : out_(out) { text_.reserve(kChunk * 2); }

void ChunkedText::Write() {
  WriteBytes(text_);
  text_.clear();
}

void ChunkedText::Put(std::string_view bytes) {
  Write();
  WriteBytes(bytes);
}

void ChunkedText::WriteBytes(std::string_view bytes) {
  if (failed_ || bytes.empty()) return;
  errno = 0;
  if (!out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
    failed_ = true;
    error_number_ = errno;
  }
}

Status ChunkedText::Flush() {
  Write();
  if (!failed_) {
    errno = 0;
    if (!out_.flush()) {
      failed_ = true;
      error_number_ = errno;
    }
  }
  if (!failed_) return Success();
  return Error{
      .message = error_number_ != 0 ? std::strerror(error_number_) : "the output refused a write",
      .error_number = error_number_};
}

}  // namespace sn
