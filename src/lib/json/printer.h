// The coloured, indented JSON printer through which every answer reaches the user.
#pragma once

#include <ostream>
#include <string>
#include <utility>

namespace sn {

// Decided once per process: off when NO_COLOR is set and not empty, TERM is
// "dumb", or standard output is not a terminal.
bool ColorEnabled();

// What a caller accepts at the top level of a document.
enum class JsonTopLevel { kAnyValue, kObjectOrNull };

// How a print ended. The printer only reports; the caller decides what to
// say and which exit status follows.
class [[nodiscard]] PrintResult {
 public:
  enum class Kind {
    kPrinted,
    kUndecodable,  // not JSON (or a top level refused): nothing was written
    kWriteFailed,  // the output refused a write; what came before it stands
  };

  static PrintResult Printed() { return PrintResult(Kind::kPrinted, "", 0); }
  static PrintResult Undecodable(std::string message) {
    return PrintResult(Kind::kUndecodable, std::move(message), 0);
  }
  static PrintResult WriteFailed(int error_number);

  Kind kind() const { return kind_; }
  bool ok() const { return kind_ == Kind::kPrinted; }
  explicit operator bool() const { return ok(); }
  // kUndecodable: the decoder's message; kWriteFailed: the system's text for
  // the errno, or a general one when the stream set none.
  const std::string& message() const { return message_; }
  // kWriteFailed: the errno of the failed write (0 when the stream set none).
  int error_number() const { return error_number_; }
  // Whether the reader of the output went away (EPIPE): a pipe into a pager
  // or head that has seen enough, where a message would only be noise.
  bool ReaderGone() const;

 private:
  PrintResult(Kind kind, std::string message, int error_number)
      : kind_(kind), message_(std::move(message)), error_number_(error_number) {}

  Kind kind_;
  std::string message_;
  int error_number_;
};

// Decodes json and writes it to out indented by two blanks per level, each
// piece in its colour when color is set, then a line break. The whole
// document is checked first, so when it cannot be decoded, or its top level
// is of a kind accept refuses, nothing is written. A UTF-8 byte-order mark
// at the start is skipped; invalid UTF-8 is replaced by U+FFFD in place.
// json is also padded in place (capacity grown when short) so that the
// decoder needs no copy; its size and other content are left as they were.
// Output goes out in large blocks with out.write, and out is flushed at the end.
PrintResult WriteJson(std::string& json, std::ostream& out, JsonTopLevel accept, bool color);

// Any JSON value, coloured when ColorEnabled() (for std::cout).
PrintResult PrintJson(std::string& json, std::ostream& out);

// An API answer, which must be an object or null, coloured when
// ColorEnabled() (for std::cout).
PrintResult PrintJsonObject(std::string& json, std::ostream& out);

}  // namespace sn
