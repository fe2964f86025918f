// The refresh-token prompt.
#pragma once

#include <functional>
#include <istream>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace sn {

// Writes a message to standard error behind one date-and-time prefix, as the
// fatal log does (a second line of the message gets no prefix of its own).
using LogFunction = std::function<void(std::string_view)>;

// A descriptor read one byte at a time, as an input stream's buffer: what
// follows the answer to the prompt stays unread for whoever reads the
// descriptor next, such as the shell that shares it.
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

// Prompts on out and reads one line from in, without echo when in reads a
// terminal (a DescriptorInput on one, or std::cin). Returns the line with
// surrounding white space removed; "" when the input ends before a line
// break or cannot be read, after logging why.
std::string enterRefreshToken(std::istream& in, std::ostream& out, const LogFunction& log);

}  // namespace sn
