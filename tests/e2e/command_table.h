// Table-driven checks of command lines: the exact request each one sends, or
// the help or refusal it shows instead.
#pragma once

#include <string>
#include <vector>

#include "support/sn_test.h"

namespace sntest {

// A command line and the request target it must produce: the path, and "?"
// with the raw query string when there is one.
struct RequestRow {
  std::vector<std::string> args;
  std::string target;
};

class CommandTableTest : public SnTest {
 protected:
  void SetUp() override { UseServer(); }

  void ExpectRequest(const RequestRow& row) {
    const std::size_t before = server.GetRequests().size();
    const RunResult result = Sn(row.args);
    const std::string label = ::testing::PrintToString(row.args);
    EXPECT_TRUE(ExitedWith(result, 0)) << label;
    const std::vector<RecordedRequest> requests = server.GetRequests();
    ASSERT_EQ(requests.size(), before + 1) << label << "\n" << result;
    EXPECT_EQ(requests.back().target, row.target) << label;
    EXPECT_EQ(requests.back().method, "GET") << label;
  }

  void ExpectRequests(const std::vector<RequestRow>& rows) {
    for (const RequestRow& row : rows) ExpectRequest(row);
  }

  // args must show the same help as `sn <command...> --help`, exit 0, and send nothing.
  void ExpectHelp(const std::vector<std::string>& args, std::vector<std::string> command) {
    const std::size_t before = server.GetRequests().size();
    const RunResult result = Sn(args);
    command.push_back("--help");
    const std::string label = ::testing::PrintToString(args);
    EXPECT_TRUE(ExitedWith(result, 0)) << label;
    EXPECT_EQ(result.out, Sn(command).out) << label;
    EXPECT_EQ(server.GetRequests().size(), before) << label;
  }

  // names as the message shows them, e.g. "\"platform\", \"id\"".
  void ExpectRequiredFlags(const std::vector<std::string>& args, const std::string& names) {
    const std::size_t before = server.GetRequests().size();
    const RunResult result = Sn(args);
    const std::string label = ::testing::PrintToString(args);
    EXPECT_TRUE(ExitedWith(result, 1)) << label;
    EXPECT_TRUE(result.err.starts_with("Error: required flag(s) " + names + " not set\nUsage:"))
        << label << "\n"
        << result;
    EXPECT_EQ(server.GetRequests().size(), before) << label;
  }
};

}  // namespace sntest
