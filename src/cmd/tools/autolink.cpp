#include "cmd/tools/autolink.h"

namespace sn {
namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Length of the address starting at pos, or 0 when none starts there: a scheme
// alone, with nothing but white space after it, is no address.
std::size_t AddressLength(std::string_view text, std::size_t pos) {
  std::string_view rest = text.substr(pos);
  std::size_t scheme = 0;
  if (rest.starts_with("http://")) {
    scheme = 7;
  } else if (rest.starts_with("https://")) {
    scheme = 8;
  } else {
    return 0;
  }
  std::size_t end = scheme;
  while (end < rest.size() && !IsSpace(rest[end])) ++end;
  return end > scheme ? end : 0;
}

}  // namespace

std::string autoLinkUrlsMarkdown(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 16);
  std::size_t done = 0;
  for (std::size_t pos = text.find("http"); pos != std::string_view::npos;) {
    const std::size_t length = AddressLength(text, pos);
    if (length == 0) {
      pos = text.find("http", pos + 1);
      continue;
    }
    const std::string_view address = text.substr(pos, length);
    out.append(text, done, pos - done);
    out.append("[").append(address).append("](").append(address).append(")");
    done = pos + length;
    pos = text.find("http", done);
  }
  out.append(text, done);
  return out;
}

void AutoLinkCommandsLongText(cli::Command& cmd) {
  cmd.long_help = autoLinkUrlsMarkdown(cmd.long_help);
  for (cli::Command& child : cmd.children) AutoLinkCommandsLongText(child);
}

}  // namespace sn
