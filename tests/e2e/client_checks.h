// Checks shared by the end-to-end tests of the API client.
#pragma once

#include <regex>
#include <string>

namespace sntest {

inline const std::string kOkOutput = "{\n  \"ok\": true\n}\n";

inline bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The fatal log: one line behind the local date and time.
inline bool IsFatalLine(const std::string& err, const std::string& message_start) {
  const std::regex line(R"(\d{4}/\d\d/\d\d \d\d:\d\d:\d\d (.*)\n)");
  std::smatch match;
  return std::regex_match(err, match, line) && match[1].str().starts_with(message_start);
}

}  // namespace sntest
