/*
 * Formats log output for standard error. Each message gets the local date and time from Prefix and
 * is built whole into one string. Write then flushes standard output before writing, so that the
 * two streams keep their order on a shared terminal.
 */
#include "cmd/app/log.h"

#include <ctime>
#include <string>

namespace sn {
namespace {

std::string Prefix() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char prefix[32];
  const std::size_t size = std::strftime(prefix, sizeof prefix, "%Y/%m/%d %H:%M:%S ", &local);
  return std::string(prefix, size);
}

void Write(std::ostream& out, std::ostream& err, const std::string& text) {
  out.flush();
  err << text;
  err.flush();
}

}  // namespace

void LogMessage(std::ostream& out, std::ostream& err, std::string_view message) {
  std::string text = Prefix();
  text.append(message);
  if (text.back() != '\n') text.push_back('\n');
  Write(out, err, text);
}

void LogLines(std::ostream& out, std::ostream& err, std::string_view message) {
  const std::string prefix = Prefix();
  // Dropping one final line break keeps "a\n" from giving a second, empty prefixed line; "a\nb"
  // gives two prefixed lines, and "a\n" gives one.
  if (message.ends_with('\n')) message.remove_suffix(1);
  std::string text;
  while (true) {
    // When no break is left, end is npos and substr takes the rest, so the last line is written
    // before the loop ends.
    const std::size_t end = message.find('\n');
    text.append(prefix).append(message.substr(0, end)).push_back('\n');
    if (end == std::string_view::npos) break;
    message.remove_prefix(end + 1);
  }
  Write(out, err, text);
}

int ReportFailure(std::ostream& out, std::ostream& err, const Error& error) {
  if (error.message.empty()) return error.status;
  switch (error.kind) {
    case ErrorKind::kCommandLine:
      Write(out, err, error.message);
      break;
    case ErrorKind::kRun:
    case ErrorKind::kInvalidUtf8:
      LogLines(out, err, error.message);
      break;
  }
  return error.status;
}

}  // namespace sn
