// The one place where a failure that ends a run is written.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

#include "cmd/app/log.h"

namespace sn {
namespace {

TEST(ReportFailure, EachKindInItsFormWithItsStatus) {
  const std::string prefix = "[0-9]{4}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} ";
  struct ReportCase {
    Error error;
    std::string err;  // a pattern
  };
  const ReportCase cases[] = {
      {{.message = "one\ntwo\n", .status = 2}, prefix + "one\n" + prefix + "two\n"},
      {{.message = "bad bytes", .kind = ErrorKind::kInvalidUtf8}, prefix + "bad bytes\n"},
      // As it stands, no prefix and no line break added.
      {{.message = "Error: x\nUsage:\n", .kind = ErrorKind::kCommandLine}, "Error: x\nUsage:\n"},
      {{.message = "", .status = 3}, ""},
  };
  for (const ReportCase& c : cases) {
    std::ostringstream out, err;
    out << "pending";
    EXPECT_EQ(ReportFailure(out, err, c.error), c.error.status) << c.error.message;
    EXPECT_TRUE(std::regex_match(err.str(), std::regex(c.err))) << err.str();
    EXPECT_EQ(out.str(), "pending");
  }
}

}  // namespace
}  // namespace sn
