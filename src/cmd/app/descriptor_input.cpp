/*
 * Refills the stream one byte per read call, so nothing past the byte just read is taken from the
 * descriptor.
 */
#include "cmd/app/descriptor_input.h"

#include <unistd.h>

#include <cerrno>

namespace sn {

DescriptorInput::int_type DescriptorInput::underflow() {
  while (true) {
    // A read interrupted by a signal is retried rather than treated as the end.
    const ssize_t n = ::read(fd_, &byte_, 1);
    if (n == 1) {
      // The get area is just the one stored byte.
      setg(&byte_, &byte_, &byte_ + 1);
      return traits_type::to_int_type(byte_);
    }
    if (n < 0 && errno == EINTR) continue;
    // End of input and every read error other than EINTR both end the stream.
    return traits_type::eof();
  }
}

}  // namespace sn
