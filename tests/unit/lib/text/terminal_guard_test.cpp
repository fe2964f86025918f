#include "lib/text/terminal_guard.h"

#include <gtest/gtest.h>

#include <string>

namespace sn {
namespace {

// Every way of cutting the text into two chunks gives the same output: a
// character cut off by one chunk is escaped with the next.
TEST(TerminalGuard, EscapesWhatDrivesATerminalWhereverTheChunksEnd) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"plain, \xc3\xa9t\xc3\xa9, \xe2\x82\xac, \xf0\x9f\x92\xa1\n\ttab",
       "plain, \xc3\xa9t\xc3\xa9, \xe2\x82\xac, \xf0\x9f\x92\xa1\n\ttab"},
      {"a\x1b[2Jb\rc\x07\x7f", "a\\u001b[2Jb\\rc\\u0007\\u007f"},
      {"csi \xc2\x9b"
       "31m, nbsp \xc2\xa0",
       "csi \\u009b31m, nbsp \xc2\xa0"},
      {"rlo \xe2\x80\xae, ls \xe2\x80\xa8, lri \xe2\x81\xa6, dash \xe2\x80\x94",
       "rlo \\u202e, ls \\u2028, lri \\u2066, dash \xe2\x80\x94"},
      {"cut at the end \xe2\x80", "cut at the end \xe2\x80"},
      {"\xff\xc2", "\xff\xc2"},
  };
  for (const Case& c : cases) {
    for (std::size_t cut = 0; cut <= c.in.size(); ++cut) {
      TerminalGuard guard;
      std::string out;
      guard.Filter(std::string_view(c.in).substr(0, cut), out);
      guard.Filter(std::string_view(c.in).substr(cut), out);
      guard.Finish(out);
      EXPECT_EQ(out, c.out) << c.in << " cut at " << cut;
    }
  }
}

}  // namespace
}  // namespace sn
