/*
 * Shortens a token for display by keeping its two ends around "...".
 */
#include "lib/text/truncate.h"

#include <algorithm>

namespace sn {

std::string TruncateMiddle(std::string_view text, std::optional<std::size_t> head,
                           std::optional<std::size_t> tail) {
  const std::size_t n = text.size();
  // For 30 bytes, k is 30 / 3 = 10, giving 10 + "..." + 10 = 23 bytes. For 100 bytes, 100 / 4 = 25
  // is capped at 20.
  const std::size_t k = std::min<std::size_t>(n <= 40 ? n / 3 : n / 4, 20);
  const std::size_t keep_head = head.value_or(k);
  const std::size_t keep_tail = tail.value_or(k);
  if (keep_head + keep_tail >= n) return std::string(text);
  std::string result(text.substr(0, keep_head));
  result += "...";
  result += text.substr(n - keep_tail);
  return result;
}

}  // namespace sn
