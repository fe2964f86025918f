/*
 * A streambuf whose put area is the fixed buffer. overflow, xsputn and sync drain it through
 * Write, which sends blocks through the terminal guard once GuardTerminal has installed one. Write
 * hands the result to WriteAll, which keeps the first failure.
 */
#include "lib/io/output_buffer.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sn {

OutputBuffer::OutputBuffer(int fd) : fd_(fd) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

OutputBuffer::~OutputBuffer() {
  Drain();
  if (guard_) {
    guarded_.clear();
    // The guard gets a last call to Finish, and whatever it appends is written after the final
    // block.
    guard_->Finish(guarded_);
    WriteAll(guarded_.data(), guarded_.size());
  }
}

void OutputBuffer::GuardTerminal() {
  Drain();
  guard_.emplace();
}

bool OutputBuffer::Write(const char* data, std::size_t size) {
  if (!guard_) return WriteAll(data, size);
  guarded_.clear();
  guard_->Filter(std::string_view(data, size), guarded_);
  return WriteAll(guarded_.data(), guarded_.size());
}

bool OutputBuffer::WriteAll(const char* data, std::size_t size) {
  if (error_ != 0) return false;  // after a failure, nothing more reaches the descriptor
  while (size > 0) {
    const ssize_t written = ::write(fd_, data, size);
    if (written < 0) {
      // An interrupted write is retried, and a partial write goes on from where it stopped.
      if (errno == EINTR) continue;
      error_ = errno;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool OutputBuffer::Drain() {
  const std::size_t pending = static_cast<std::size_t>(pptr() - pbase());
  // The put area is reset before writing, so a block that fails is dropped and not tried again on
  // the next drain.
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return Write(buffer_.data(), pending);
}

OutputBuffer::int_type OutputBuffer::overflow(int_type c) {
  if (!Drain()) return traits_type::eof();
  // A plain flush request (EOF) succeeds once the buffer is drained, and nothing is stored.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

std::streamsize OutputBuffer::xsputn(const char* data, std::streamsize size) {
  const auto length = static_cast<std::size_t>(size);
  const auto room = static_cast<std::size_t>(epptr() - pptr());
  if (length <= room) {
    std::memcpy(pptr(), data, length);
    pbump(static_cast<int>(length));
    return size;
  }
  // A large block goes straight to the descriptor after what is pending.
  if (!Drain()) return 0;
  // The buffer is empty now, so anything shorter than it is copied in. Only a block as large as
  // the whole buffer bypasses it.
  if (length < buffer_.size()) {
    std::memcpy(pptr(), data, length);
    pbump(static_cast<int>(length));
    return size;
  }
  return Write(data, length) ? size : 0;
}

int OutputBuffer::sync() { return Drain() ? 0 : -1; }

}  // namespace sn
