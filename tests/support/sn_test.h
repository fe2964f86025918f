// GoogleTest glue for end-to-end tests: readable failure output for runs and requests,
// and a fixture holding one local server and one fresh home per test.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "sn_runner.h"
#include "test_server.h"

namespace sntest {

// Also what GoogleTest prints for these values in a failed expectation.
std::ostream& operator<<(std::ostream& os, const RunResult& result);
std::ostream& operator<<(std::ostream& os, const RecordedRequest& request);

// Passes when the child exited by itself with this status; otherwise shows all it printed.
::testing::AssertionResult ExitedWith(const RunResult& result, int code);

#ifdef SN_BINARY
class SnTest : public ::testing::Test {
 protected:
  SnTest() : sn(SN_BINARY) {}

  // Writes a .sonaris pointing at this test's server.
  void UseServer(ConfigValues values = {}) {
    WriteServerConfig(sn, server.Origin(), std::move(values));
  }

  RunResult Sn(const std::vector<std::string>& args, const RunOptions& options = {}) const {
    return sn.Run(args, options);
  }

  TestServer server;
  SnRunner sn;
};
#endif

}  // namespace sntest
