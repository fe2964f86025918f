/*
 * Checks a configured API origin before any request and trims it: problem() returns why a value is
 * refused, or an empty view when it passes, and NormalizeApiHost turns that reason into an Error
 * naming subject, else returns the value with the trailing slashes of its path dropped.
 */
#include "lib/sonaris/api_host.h"

#include <algorithm>

#include "lib/text/terminal.h"

namespace sn {
namespace {

// Case-insensitive for ASCII letters only, and lower must be lowercase; lengths must match, so
// "HTTPS" matches "https" but "httpsx" does not.
bool isScheme(std::string_view text, std::string_view lower) {
  return std::equal(text.begin(), text.end(), lower.begin(), lower.end(), [](char a, char b) {
    return (a >= 'A' && a <= 'Z' ? static_cast<char>(a + 32) : a) == b;
  });
}

// Why value cannot be an origin, as the end of a sentence about subject.
std::string_view problem(std::string_view value) {
  // The cast keeps bytes of 0x80 and above (UTF-8) from counting as controls.
  const bool blank = std::any_of(value.begin(), value.end(), [](char c) {
    return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F;
  });
  if (blank) return "holds white space or a control character";
  const std::size_t separator = value.find("://");
  if (separator == std::string_view::npos || !(isScheme(value.substr(0, separator), "http") ||
                                               isScheme(value.substr(0, separator), "https"))) {
    return "is not an http or https URL";
  }
  const std::string_view rest = value.substr(separator + 3);
  if (rest.find('#') != std::string_view::npos) return "holds a fragment";
  if (rest.find('?') != std::string_view::npos) return "holds a query";
  const std::string_view authority = rest.substr(0, rest.find('/'));
  if (authority.find('@') != std::string_view::npos) return "holds user information";
  if (authority.empty()) return "names no host";
  return {};
}

// User information may hold a password, which is not repeated in a message.
bool holdsUserInformation(std::string_view value) {
  const std::size_t separator = value.find("://");
  const std::string_view rest =
      separator == std::string_view::npos ? value : value.substr(separator + 3);
  return rest.substr(0, rest.find_first_of("/?#")).find('@') != std::string_view::npos;
}

}  // namespace

Result<std::string> NormalizeApiHost(std::string_view value, std::string_view subject) {
  if (const std::string_view why = problem(value); !why.empty()) {
    const std::string shown =
        holdsUserInformation(value) ? "it" : "\"" + TerminalSafe(value) + "\"";
    return Error{"Invalid " + TerminalSafe(subject) + ": " + shown + " " + std::string(why)};
  }
  // The path prefix, if any, starts at the first "/" after the host.
  const std::size_t path = value.find('/', value.find("://") + 3);
  while (path != std::string_view::npos && value.size() > path && value.back() == '/') {
    value.remove_suffix(1);
  }
  return std::string(value);
}

}  // namespace sn
