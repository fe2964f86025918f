/*
 * Walks a paged list answer. GetPages sets the offset parameter for each page, fetches it, reads
 * it as JSON, finds its list with FindPageList and hands it to the sink. AfterPage then decides
 * from the item count, the limit and the page's next_offset and total members where the next page
 * begins. GatheredPages is one such sink: it keeps the first page's text around its list and joins
 * every page's items, so Take returns one document.
 */
#include "lib/sonaris/pages.h"

#include <charconv>
#include <set>

#include "lib/json/document.h"
#include "lib/json/token_walk.h"
#include "lib/text/terminal.h"

namespace sn {
namespace {

// The whole number at token i, if it holds one.
std::optional<long long> WholeNumberAt(const JsonTokens& tokens, std::size_t i) {
  const std::string_view text = tokens.Scalar(i);
  long long value = 0;
  // The whole scalar must be consumed, so "3.5" or "12abc" give none; a leading minus is accepted.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Where the page after one that began at offset and brought list begins;
// none when the page was the last.
struct NextPage {
  bool last = false;
  long long offset = 0;
};

NextPage AfterPage(const JsonTokens& page, const PageList& list, long long offset,
                   const Paging& paging) {
  const auto count = static_cast<long long>(list.count);
  // An empty page always ends the list; a short page ends it only when a limit was asked, so with
  // limit 50 a page of 20 items is the last.
  if (count == 0 || (paging.limit && count < *paging.limit)) return {.last = true};
  NextPage next{.offset = offset + count};
  // A null next_offset ends the list, a whole number replaces offset plus count, and any other
  // value leaves that sum.
  if (const std::optional<std::size_t> at = FindTopMember(page, "next_offset")) {
    if (page.Kind(*at) == 'n') return {.last = true};
    // The service knows best where its next page begins.
    if (const std::optional<long long> given = WholeNumberAt(page, *at)) next.offset = *given;
  }
  if (const std::optional<std::size_t> at = FindTopMember(page, "total")) {
    const std::optional<long long> total = WholeNumberAt(page, *at);
    // With offset 100, 50 items and total 150, the sum reaches 150, so no page follows; a total
    // that is not a whole number is ignored.
    if (total && offset + count >= *total) return {.last = true};
  }
  return next;
}

}  // namespace

std::optional<PageList> FindPageList(const JsonTokens& tokens) {
  const std::optional<AnswerList> list = FindAnswerList(tokens);
  if (!list) return std::nullopt;
  PageList page{.open = list->open, .close = list->end - 1, .count = 0};
  std::size_t first = 0;
  std::size_t last_end = 0;
  ForEachElement(tokens, list->open, [&](std::size_t item, std::size_t end) {
    if (page.count++ == 0) first = item;
    last_end = end;
  });
  // items spans the raw text from the first item's start to the last item's end, with the commas
  // and spacing between them; an empty list leaves it empty.
  if (page.count > 0) page.items = ValueText(tokens, first, last_end);
  return page;
}

std::optional<std::size_t> FindTopMember(const JsonTokens& tokens, std::string_view name) {
  if (tokens.size() == 0 || tokens.Kind(0) != '{') return std::nullopt;
  std::optional<std::size_t> found;
  std::string scratch;
  ForEachMember(tokens, 0, [&](std::size_t name_token, std::size_t value, std::size_t) {
    // Every member is visited, so when a name repeats the last one wins.
    if (StringText(tokens, name_token, scratch) == name) found = value;
  });
  return found;
}

Status GatheredPages::Page(const JsonTokens& page, const PageList& list) {
  if (first_) {
    const std::string_view text = page.text();
    const char* close = page.Start(list.close);
    // head_ takes everything before the list's closing token and tail_ that token and all after
    // it, so the first page's other members survive around the joined items.
    head_.assign(text.data(), static_cast<std::size_t>(close - text.data()));
    // Up to and with the "[": the first page's own items come back through items_.
    if (list.count > 0) head_.resize(static_cast<std::size_t>(list.items.data() - text.data()));
    tail_.assign(close, static_cast<std::size_t>(text.data() + text.size() - close));
    first_ = false;
  }
  // Pages without items add nothing, so no stray comma enters the joined list.
  if (list.items.empty()) return Success();
  if (!items_.empty()) items_ += ',';
  items_ += list.items;
  return Success();
}

std::string GatheredPages::Take() {
  std::string whole = std::move(head_);
  whole += items_;
  whole += tail_;
  items_.clear();
  tail_.clear();
  return whole;
}

Status GetPages(const PageFetch& fetch, const std::string& address, QueryMap query,
                const Paging& paging, PageSink& sink) {
  std::set<long long> offsets;
  long long offset = paging.first_offset;
  for (long long page = 1;; ++page) {
    // query is the caller's copy, so each page's offset overwrites the last one's.
    query[paging.offset_parameter] = std::to_string(offset);
    const std::string url = WithQuery(address, query);
    const std::string shown = "GET " + TerminalSafe(url);
    // Both stops are checked before the fetch, so a page beyond the cap or at a repeated offset is
    // never requested.
    if (page > kMaxPages) {
      return Error{"Stopped before page " + std::to_string(page) +
                   ", as a list of so many pages does not end: " + shown};
    }
    if (!offsets.insert(offset).second) {
      return Error{"Stopped: the page at offset " + std::to_string(offset) +
                   " was fetched already: " + shown};
    }
    Result<std::string> body = fetch(url);
    if (!body) return body.error();
    const Result<JsonDocument> document = ReadJson(*body, JsonTopLevel::kObjectOrNull);
    if (!document) return Error{"Error decoding JSON: " + document.error().message + ": " + shown};
    const std::optional<PageList> list = FindPageList(document->tokens());
    if (!list) {
      return Error{
          "The answer holds no list to page through (an \"obj\" array, or one array "
          "member): " +
          shown};
    }
    // A sink's failure ends the walk with its Status before the next offset is worked out.
    if (Status taken = sink.Page(document->tokens(), *list); !taken) return taken;
    const NextPage next = AfterPage(document->tokens(), *list, offset, paging);
    if (next.last) return Success();
    offset = next.offset;
  }
}

}  // namespace sn
