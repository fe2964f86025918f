// A stream buffer whose writes fail, for tests of how a failed write of the
// output is reported.
#pragma once

#include <cerrno>
#include <cstddef>
#include <streambuf>

namespace sntest {

// A stream whose writes fail once room bytes are taken, with errno set as a
// failed write() sets it; it counts the writes tried after that.
class FailingBuffer final : public std::streambuf {
 public:
  FailingBuffer(std::size_t room, int error) : room_(room), error_(error) {}
  int tries_after_failure() const { return tries_after_failure_; }

 protected:
  std::streamsize xsputn(const char*, std::streamsize size) override {
    if (failed_) ++tries_after_failure_;
    if (failed_ || taken_ + static_cast<std::size_t>(size) > room_) {
      failed_ = true;
      errno = error_;
      return 0;
    }
    taken_ += static_cast<std::size_t>(size);
    return size;
  }
  int_type overflow(int_type c) override {
    const char byte = traits_type::to_char_type(c);
    return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
  }

 private:
  std::size_t room_, taken_ = 0;
  int error_;
  bool failed_ = false;
  int tries_after_failure_ = 0;
};

}  // namespace sntest
