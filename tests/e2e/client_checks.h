// Checks shared by the end-to-end tests of the API client.
#pragma once

#include <regex>
#include <string>
#include <vector>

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

// err without the token prompt that a first run with its output on a pipe
// writes there before anything else.
inline std::string AfterTokenPrompt(const std::string& err) {
  const std::string prompt =
      "You will need a valid Sonaris API Refresh Token to continue.\nEnter refresh token: \n";
  return err.starts_with(prompt) ? err.substr(prompt.size()) : err;
}

// The messages of the log lines in err, each behind its date and time; a line
// without them comes back whole behind "NO DATE: ".
inline std::vector<std::string> LogMessages(const std::string& err) {
  const std::regex dated(R"(\d{4}/\d\d/\d\d \d\d:\d\d:\d\d (.*))");
  std::vector<std::string> messages;
  std::size_t start = 0;
  while (start < err.size()) {
    const std::size_t end = err.find('\n', start);
    const std::string line = err.substr(start, end - start);
    std::smatch match;
    messages.push_back(std::regex_match(line, match, dated) ? match[1].str() : "NO DATE: " + line);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return messages;
}

}  // namespace sntest
