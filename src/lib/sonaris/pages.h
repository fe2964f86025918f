// Every page of a list answer, requested one after another: the offset moves
// by the items each page brought until the answer says the list is over.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "lib/json/answer_list.h"
#include "lib/sonaris/query.h"

namespace sn {

// A list as paging gathers it: its items and the text they are written in.
struct PageList {
  std::size_t open;        // the token of its "["
  std::size_t close;       // the token of its "]"
  std::size_t count;       // its items
  std::string_view items;  // as written, without the brackets and the blanks inside them
};

// The answer's list (FindAnswerList) with its items counted.
std::optional<PageList> FindPageList(const JsonTokens& tokens);

// The first token of the value of the top-level member called name, if the
// top level is an object that has one.
std::optional<std::size_t> FindTopMember(const JsonTokens& tokens, std::string_view name);

// How a command's requests page: the query parameter of the offset and the
// page size asked (none: the service's own).
struct Paging {
  std::string offset_parameter = "offset";
  long long first_offset = 0;
  std::optional<long long> limit;
  bool operator==(const Paging&) const = default;
};

// More pages than this is a list that never ends.
inline constexpr long long kMaxPages = 9'999;

// Receives each page as it arrives, in order.
class PageSink {
 public:
  // page holds the answer's tokens (and its text), list the list in it.
  [[nodiscard]] virtual Status Page(const JsonTokens& page, const PageList& list) = 0;

 protected:
  ~PageSink() = default;
};

// The first page's document with its list holding the items of every page.
class GatheredPages final : public PageSink {
 public:
  [[nodiscard]] Status Page(const JsonTokens& page, const PageList& list) override;
  // The whole document; only once, after the last page.
  std::string Take();

 private:
  std::string head_;  // the first page up to and with its list's "["
  std::string items_;
  std::string tail_;  // from the first page's "]" on
  bool first_ = true;
};

// The body of a 200 answer to a GET of url, or an Error that names url.
using PageFetch = std::function<Result<std::string>(const std::string& url)>;

// Requests base + path with query and the offsets of paging, page after page,
// through fetch, and hands each page to sink. Stops
// after a page whose list is empty, whose next_offset member is null, that
// reaches its total member, or that brought fewer items than the limit. An
// Error, naming the page's address, when a page fails, is not a JSON object
// with a list, would repeat an earlier offset, or would be past kMaxPages.
[[nodiscard]] Status GetPages(const PageFetch& fetch, const std::string& address, QueryMap query,
                              const Paging& paging, PageSink& sink);

}  // namespace sn
