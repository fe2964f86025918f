#include "lib/json/text_sink.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>

namespace sn {

void TextSink::Flush() {
  if (!failed_) {
    char* next = Drain(buffer_, used_);
    if (next != nullptr) {
      buffer_ = next;
    } else {
      failed_ = true;  // the old block stays, to take what is dropped
    }
  }
  used_ = 0;
}

void TextSink::PutLarge(std::string_view text) {
  while (!text.empty()) {
    if (used_ == kSize) Flush();
    const std::size_t part = std::min(text.size(), kSize - used_);
    Append(text.substr(0, part));
    text.remove_prefix(part);
  }
}

StreamSink::StreamSink(std::ostream& out)
    : StreamSink(out, std::make_unique_for_overwrite<char[]>(kSize + kOverread)) {}

StreamSink::StreamSink(std::ostream& out, std::unique_ptr<char[]> block)
    : TextSink(block.get()), out_(out), block_(std::move(block)) {}

void StreamSink::PutBlock(std::string_view text) {
  if (text.size() < kSize / 4) return Put(text);
  Flush();
  if (!failed() && !Write(text.data(), text.size())) Stop();
}

Status StreamSink::Finish() {
  Flush();
  if (!failed()) {
    errno = 0;
    if (!out_.flush()) {
      Stop();
      error_number_ = errno;
    }
  }
  if (!failed()) return Success();
  std::string message =
      error_number_ != 0 ? std::strerror(error_number_) : "the output refused a write";
  return Error{.message = std::move(message), .error_number = error_number_};
}

char* StreamSink::Drain(char* block, std::size_t size) {
  return Write(block, size) ? block : nullptr;
}

bool StreamSink::Write(const char* data, std::size_t size) {
  errno = 0;
  if (out_.write(data, static_cast<std::streamsize>(size))) return true;
  error_number_ = errno;
  return false;
}

}  // namespace sn
