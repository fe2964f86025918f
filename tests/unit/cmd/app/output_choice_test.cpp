/*
 * Tests ColorWanted over a table of NO_COLOR value, TERM value and whether output is a terminal,
 * where a null pointer means the variable is unset. In these cases colour is wanted only on a
 * terminal where NO_COLOR is unset or empty and TERM is not "dumb".
 */
#include "cmd/app/output_choice.h"

#include <gtest/gtest.h>

namespace sn {
namespace {

TEST(OutputChoice, ColourIsForATerminalThatNeitherNoColorNorADumbTermRefuses) {
  struct Case {
    const char* no_color;
    const char* term;
    bool terminal;
    bool color;
  };
  for (const Case& c : {
           Case{nullptr, "xterm", true, true},
           Case{"", "xterm", true, true},  // NO_COLOR set but empty counts as unset
           Case{nullptr, nullptr, true, true},
           Case{"1", "xterm", true, false},
           Case{nullptr, "dumb", true, false},
           Case{nullptr, "xterm", false, false},
       }) {
    EXPECT_EQ(ColorWanted(c.no_color, c.term, c.terminal), c.color)
        << (c.no_color ? c.no_color : "(unset)") << " " << (c.term ? c.term : "(unset)") << " "
        << c.terminal;
  }
}

}  // namespace
}  // namespace sn
