// Standard output without the C library's stream in between: a buffer that
// writes to a descriptor in large blocks and keeps the errno of the first
// write that failed, which a later flush must not lose.
#pragma once

#include <array>
#include <optional>
#include <streambuf>
#include <string>

#include "lib/text/terminal_guard.h"

namespace sn {

class OutputBuffer : public std::streambuf {
 public:
  explicit OutputBuffer(int fd);
  ~OutputBuffer() override;
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

  // The errno of the first failed write, 0 while every write has succeeded.
  int error() const { return error_; }

  // From now on, what is written reaches the descriptor escaped for a
  // terminal (TerminalGuard); what is pending goes out as it is.
  void GuardTerminal();

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* data, std::streamsize size) override;
  int sync() override;

 private:
  bool WriteAll(const char* data, std::size_t size);
  // WriteAll, through the guard when there is one.
  bool Write(const char* data, std::size_t size);
  bool Drain();

  int fd_;
  int error_ = 0;
  // Not zeroed: a run that writes a line would otherwise touch all 16 pages of it.
  std::array<char, 64 * 1024> buffer_;
  std::optional<TerminalGuard> guard_;
  std::string guarded_;  // a block as the guard wrote it
};

}  // namespace sn
