// A descriptor read one byte at a time, as an input stream's buffer: what
// follows the answer to the prompt stays unread for whoever reads the
// descriptor next, such as the shell that shares it.
#pragma once

#include <streambuf>

namespace sn {

class DescriptorInput : public std::streambuf {
 public:
  explicit DescriptorInput(int fd) : fd_(fd) {}
  int fd() const { return fd_; }

 protected:
  int_type underflow() override;

 private:
  int fd_;
  char byte_ = 0;
};

}  // namespace sn
