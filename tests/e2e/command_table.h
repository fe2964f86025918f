// Table-driven checks of command lines: the exact request each one sends, or
// the help or refusal it shows instead.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "cmd/command_groups.h"
#include "support/sn_test.h"

namespace sntest {

// A command of a group and the short help its records give it, as a test pins it.
struct ListedCommand {
  std::string name;
  std::string short_help;
};

// The "Available Commands:" block of a group's help as the group's leaf records make it:
// every leaf by name, sorted, the names padded alike (to 11 columns at least), each with
// its short help.
inline std::string ListingFromRecords(const std::string& group) {
  std::vector<ListedCommand> listed;
  for (const sn::GroupRecord& record : sn::CommandGroups()) {
    if (record.name != group) continue;
    for (const sn::LeafRecord& leaf : record.leaves()) {
      listed.push_back({leaf.use.substr(0, leaf.use.find(' ')), leaf.short_help});
    }
  }
  std::sort(listed.begin(), listed.end(),
            [](const ListedCommand& a, const ListedCommand& b) { return a.name < b.name; });
  std::size_t padding = 11;
  for (const ListedCommand& command : listed) padding = std::max(padding, command.name.size());
  std::string out = "Available Commands:\n";
  for (ListedCommand& command : listed) {
    command.name.resize(padding, ' ');
    out += "  " + command.name + " " + command.short_help + "\n";
  }
  return out + "\n";
}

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

  // `sn <group> --help` lists the group's commands as their records say, and the
  // commands in `pinned` with the very texts given there. A command added to the group
  // is listed by its record and needs no row here.
  void ExpectGroupListing(const std::string& group, const std::vector<ListedCommand>& pinned) {
    const std::string help = Sn({group, "--help"}).out;
    const std::string listing = ListingFromRecords(group);
    EXPECT_NE(listing, "Available Commands:\n\n") << "no group " << group;
    EXPECT_NE(help.find(listing), std::string::npos) << help << "\nwants\n" << listing;
    for (const ListedCommand& command : pinned) {
      const std::size_t line = listing.find("\n  " + command.name + " ");
      const std::size_t end = listing.find('\n', line + 1);
      EXPECT_TRUE(line != std::string::npos &&
                  listing.substr(line, end - line).ends_with(" " + command.short_help))
          << group << " " << command.name << " is not listed as \"" << command.short_help << "\"\n"
          << listing;
    }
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
