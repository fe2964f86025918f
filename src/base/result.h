// The one way the library reports failure: a value that holds either a
// result or the reason it could not be had. Only the top of the program turns
// a failure into a message and an exit status.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace sn {

// What kind of failure an error is: the one place that reports failures
// (sn::ReportFailure) writes each kind in its form, and code that must tell
// failures apart asks the kind, never the message.
enum class ErrorKind {
  kRun,          // the run cannot go on: logged behind the date and time
  kCommandLine,  // the command line is wrong: the message is the whole report, usage included
  kInvalidUtf8,  // a JSON document holds bytes that are not UTF-8
};

struct Error {
  std::string message;   // empty: already reported, only the status is left
  int status = 1;        // the exit status when the failure ends the run
  int error_number = 0;  // the errno of the failed system call behind it, if any
  ErrorKind kind = ErrorKind::kRun;
};

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : data_(std::in_place_index<0>, std::move(value)) {}
  Result(Error error) : data_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return data_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(data_); }
  const T& value() const& { return std::get<0>(data_); }
  T&& value() && { return std::get<0>(std::move(data_)); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }

  const Error& error() const { return std::get<1>(data_); }

 private:
  std::variant<T, Error> data_;
};

// Success without a value.
struct Ok {};
using Status = Result<Ok>;

inline Status Success() { return Ok{}; }

}  // namespace sn
