/*
 * Tests the escaping of one query component and the merging of a query map into a URL.
 * EscapeQueryComponent writes a space as '+', keeps letters, digits and -_.~, and turns every
 * other byte into %XX with upper-case hex, one escape per byte of a multibyte character. WithQuery
 * combines the new pairs with those already in the URL and writes all of them sorted by key.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/sonaris/query.h"

namespace sn {
namespace {

struct EscapeCase {
  std::string text;
  std::string expected;
};

// The empty string stays empty, and a literal '+' is escaped so that it cannot be read back as a
// space.
TEST(EscapeQueryComponent, KeepsUnreservedAndEscapesTheRest) {
  const std::vector<EscapeCase> cases = {
      {"tomas velde", "tomas+velde"}, {"stars[]", "stars%5B%5D"},
      {"A-z_0.9~", "A-z_0.9~"},       {"a+b&c=d", "a%2Bb%26c%3Dd"},
      {"/?#%", "%2F%3F%23%25"},       {"caf\xc3\xa9", "caf%C3%A9"},
      {"tab\there", "tab%09here"},    {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(EscapeQueryComponent(c.text), c.expected) << c.text;
}

struct QueryCase {
  std::string name;
  std::string url;
  QueryMap query;
  std::string expected;
};

// Keys sort by byte value, so "B" precedes "a". A list value repeats its key once per element in
// list order, an empty element still writes "key=", and an empty list writes nothing. Pairs
// already in the URL come before new values of the same key, and one that fails to decode, such as
// %zz, is dropped.
TEST(WithQuery, SortsByKeyAndRepeatsListValues) {
  using List = std::vector<std::string>;
  const std::vector<QueryCase> cases = {
      {"empty map adds nothing", "http://h/api/genres", {}, "http://h/api/genres"},
      {"sorted by key",
       "http://h/api/search",
       {{"type", "artists"}, {"q", "tomas velde"}},
       "http://h/api/search?q=tomas+velde&type=artists"},
      {"byte order puts upper case first",
       "http://h/x",
       {{"b", "1"}, {"B", "2"}, {"a", "3"}},
       "http://h/x?B=2&a=3&b=1"},
      {"list values in list order",
       "http://h/x",
       {{"stars[]", List{"5", "4"}}},
       "http://h/x?stars%5B%5D=5&stars%5B%5D=4"},
      {"empty list element kept",
       "http://h/x",
       {{"ids[]", List{"1", ""}}},
       "http://h/x?ids%5B%5D=1&ids%5B%5D="},
      {"empty list adds no pair", "http://h/x", {{"a", List{}}, {"b", "1"}}, "http://h/x?b=1"},
      {"existing parameters come first within a key",
       "http://h/x?b=old+one&z=9",
       {{"b", "new"}, {"a", "1"}},
       "http://h/x?a=1&b=old+one&b=new&z=9"},
      {"a broken existing pair is dropped",
       "http://h/x?bad=%zz&ok=1",
       {{"a", "1"}},
       "http://h/x?a=1&ok=1"},
  };
  // The case name is streamed on failure to show which row broke.
  for (const auto& c : cases) EXPECT_EQ(WithQuery(c.url, c.query), c.expected) << c.name;
}

}  // namespace
}  // namespace sn
