// Walks every leaf command record: each declared flag, set to a value of its
// own, must reach the request exactly as its role says, every placeholder of
// the endpoint must be filled, every endpoint of the list must serve exactly
// one command, and every command an endpoint of the list. A misspelt flag name
// in a hook, a placeholder the template lacks, an endpoint bound twice or one
// missing from the list fails here. Each flag's allowed values must be those
// its usage text lists.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "cli/complete.h"
#include "cmd/root_command.h"
#include "cmd/search/search.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

struct NamedLeaf {
  std::string path;  // "albums charts"
  LeafRecord record;
};

std::vector<NamedLeaf> AllLeaves() {
  std::vector<NamedLeaf> leaves;
  for (const GroupRecord& group : CommandGroups()) {
    for (const LeafRecord& leaf : group.leaves()) {
      leaves.push_back({group.name + " " + leaf.use.substr(0, leaf.use.find(' ')), leaf});
    }
  }
  leaves.push_back({"search", SearchCommand()});
  return leaves;
}

// A value that no other flag of the command has, and that survives escaping unchanged.
std::string DistinctValue(const LeafFlag& flag, std::size_t index) {
  const std::string base = "v" + std::to_string(index) + "x";
  return flag.role == Role::kList ? base + "a," + base + "b" : base;
}

bool Mentions(const ApiCall& call, const std::string& value) {
  if (call.path.find(value) != std::string::npos) return true;
  for (const auto& [key, sent] : call.query) {
    if (const auto* text = std::get_if<std::string>(&sent); text && *text == value) return true;
  }
  return false;
}

// Plans the command with every flag set; a command whose hook wants
// positional words (search, tracks charts) gets two.
Plan PlanWithEverything(const LeafRecord& record, const LeafValues& values) {
  Plan plan = PlanLeaf(record, values, {});
  if (std::holds_alternative<ShowHelp>(plan)) plan = PlanLeaf(record, values, {"w1", "w2"});
  return plan;
}

TEST(CommandTree, EveryFlagReachesTheRequestAsItsRoleSays) {
  for (const NamedLeaf& leaf : AllLeaves()) {
    SCOPED_TRACE(leaf.path);
    LeafValues values;
    std::set<std::string> names;
    for (std::size_t i = 0; i < leaf.record.flags.size(); ++i) {
      const LeafFlag& flag = leaf.record.flags[i];
      EXPECT_TRUE(names.insert(flag.name).second) << "flag declared twice: " << flag.name;
      values.Set(flag.name, DistinctValue(flag, i));
    }
    Plan plan;
    ASSERT_NO_THROW(plan = PlanWithEverything(leaf.record, values))
        << "a hook reads an undeclared flag";
    ASSERT_TRUE(std::holds_alternative<ApiCall>(plan)) << "shows help with every flag set";
    const ApiCall& call = std::get<ApiCall>(plan);

    for (std::size_t i = 0; i < leaf.record.flags.size(); ++i) {
      const LeafFlag& flag = leaf.record.flags[i];
      const std::string value = DistinctValue(flag, i);
      SCOPED_TRACE(flag.name);
      switch (flag.role) {
        case Role::kPath:
          EXPECT_NE(leaf.record.endpoint.path.find(flag.wire), std::string_view::npos)
              << "placeholder " << flag.wire << " is not in " << leaf.record.endpoint.path;
          EXPECT_NE(call.path.find(value), std::string::npos);
          if (!flag.also_query.empty()) {
            EXPECT_EQ(call.query.at(flag.also_query), QueryValue(value));
          }
          break;
        case Role::kQuery:
          ASSERT_TRUE(call.query.contains(flag.wire));
          EXPECT_EQ(call.query.at(flag.wire), QueryValue(value));
          break;
        case Role::kList:
          EXPECT_TRUE(flag.wire.ends_with("[]"));
          ASSERT_TRUE(call.query.contains(flag.wire));
          EXPECT_EQ(call.query.at(flag.wire),
                    QueryValue(std::vector<std::string>{value.substr(0, value.find(',')),
                                                        value.substr(value.find(',') + 1)}));
          break;
        case Role::kUnsent:
          EXPECT_FALSE(flag.wire.empty()) << "an unsent flag must say why";
          EXPECT_FALSE(Mentions(call, value));
          break;
        case Role::kHook:
          EXPECT_NE(leaf.record.hook, nullptr) << "read by a hook the command does not have";
          EXPECT_TRUE(Mentions(call, value)) << "the hook drops it";
          break;
      }
    }
    EXPECT_EQ(call.path.find("/:"), std::string::npos) << "unfilled placeholder in " << call.path;
  }
}

TEST(CommandTree, EveryEndpointServesExactlyOneCommand) {
  // The client posts to the token endpoint; the plain airplays endpoint has no command.
  const std::set<std::string_view> kWithoutCommand = {endpoints::kToken.key,
                                                      endpoints::kRadioAirplays.key};
  std::map<std::string_view, std::vector<std::string>> users;
  for (const NamedLeaf& leaf : AllLeaves()) {
    // A record's endpoint is one of the list as it stands there, never one of its own.
    EXPECT_NE(std::find(EndpointPaths.begin(), EndpointPaths.end(), leaf.record.endpoint),
              EndpointPaths.end())
        << leaf.path << ": " << leaf.record.endpoint.key << " " << leaf.record.endpoint.path;
    users[leaf.record.endpoint.key].push_back(leaf.path);
  }
  for (const Endpoint& endpoint : EndpointPaths) {
    const std::size_t expected = kWithoutCommand.contains(endpoint.key) ? 0 : 1;
    EXPECT_EQ(users[endpoint.key].size(), expected) << endpoint.key;
  }
}

TEST(CommandTree, TheCliTreeDeclaresEachRecordsFlagsInOrder) {
  const cli::Command root =
      NewRootCommand([](const ApiCall&, const cli::Invocation&) { return cli::Outcome::Done(); });
  for (const NamedLeaf& leaf : AllLeaves()) {
    SCOPED_TRACE(leaf.path);
    const cli::Command* cmd = &root;
    for (std::size_t start = 0; cmd && start < leaf.path.size();) {
      const std::size_t end = std::min(leaf.path.find(' ', start), leaf.path.size());
      cmd = cmd->FindChild(leaf.path.substr(start, end - start));
      start = end + 1;
    }
    ASSERT_NE(cmd, nullptr);
    const std::vector<cli::Flag>& declared = cmd->flags.InDefinitionOrder();
    // The record's flags, then the hidden --all that every leaf takes.
    ASSERT_EQ(declared.size(), leaf.record.flags.size() + 1);
    EXPECT_EQ(declared.back().name, kAllPagesFlag);
    EXPECT_TRUE(declared.back().hidden);
    for (std::size_t i = 0; i < leaf.record.flags.size(); ++i) {
      EXPECT_EQ(declared[i].name, leaf.record.flags[i].name);
      EXPECT_EQ(declared[i].default_text, leaf.record.flags[i].default_value);
      EXPECT_EQ(declared[i].required, leaf.record.flags[i].required);
      EXPECT_EQ(declared[i].allowed, leaf.record.flags[i].allowed);
    }
  }
}

// The values a usage text lists after "Allowed values...:" as 'a', 'b' (or
// as [a, b]), every such list taken together, in order, without repeats.
// A list that ends in "..." gives examples only: nothing is then listed as
// the whole set, and neither is a range such as "10 to 100".
struct Listed {
  std::vector<std::string> values;
  bool open = false;
};

Listed AllowedInUsage(const std::string& usage) {
  Listed listed;
  const auto add = [&listed](std::string value) {
    if (value == "...") {
      listed.open = true;
    } else if (std::find(listed.values.begin(), listed.values.end(), value) ==
               listed.values.end()) {
      listed.values.push_back(std::move(value));
    }
  };
  std::string lower = usage;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (std::size_t at = lower.find("allowed values"); at != std::string::npos;
       at = lower.find("allowed values", at + 1)) {
    std::size_t i = usage.find(": ", at);
    if (i == std::string::npos) break;
    i += 2;
    if (i < usage.size() && usage[i] == '[') {
      const std::size_t end = usage.find(']', i);
      std::istringstream items(usage.substr(i + 1, end - i - 1));
      for (std::string item; std::getline(items >> std::ws, item, ',');) add(item);
      continue;
    }
    while (i < usage.size() && usage[i] == '\'') {
      // A list's last quote may be missing at the end of the text.
      const std::size_t end = std::min(usage.find('\'', i + 1), usage.size());
      add(usage.substr(i + 1, end - i - 1));
      i = std::min(end + 1, usage.size());
      if (usage.compare(i, 3, ", '") == 0) {
        i += 2;
      } else if (usage.compare(i, 5, ", ...") == 0) {
        add("...");
      }
    }
  }
  return listed;
}

TEST(CommandTree, EveryFlagDeclaresTheValuesItsUsageListsAsAllowed) {
  const std::vector<std::pair<std::string, Listed>> kParsed = {
      {"Allowed values: 'a', 'b' (default: 'a')", {{"a", "b"}}},
      {"Allowed values: 'a', 'b', ...", {{"a", "b"}, true}},
      {"allowed values: [a, b, c]", {{"a", "b", "c"}}},
      {"Allowed values for x: 'a'. Allowed values for y: 'b', 'a'.", {{"a", "b"}}},
      {"Allowed values: 'a', 'b", {{"a", "b"}}},
      {"Allowed values: 10 to 100 (default: 10).", {}},
      {"Any value", {}},
  };
  for (const auto& [usage, expected] : kParsed) {
    EXPECT_EQ(AllowedInUsage(usage).values, expected.values) << usage;
    EXPECT_EQ(AllowedInUsage(usage).open, expected.open) << usage;
  }

  std::size_t declared = 0;
  for (const NamedLeaf& leaf : AllLeaves()) {
    for (const LeafFlag& flag : leaf.record.flags) {
      SCOPED_TRACE(leaf.path + " --" + flag.name);
      const Listed listed = AllowedInUsage(flag.usage);
      EXPECT_EQ(flag.allowed, listed.open ? std::vector<std::string>() : listed.values);
      if (!flag.allowed.empty() && !flag.default_value.empty()) {
        EXPECT_THAT(flag.allowed, ::testing::Contains(flag.default_value));
      }
      declared += flag.allowed.empty() ? 0 : 1;
    }
  }
  EXPECT_GT(declared, 0U);
}

// What one command line does to a tree: its output, errors, status and the
// request it would send.
struct Seen {
  std::string out, err, sent;
  int status = 0;
  bool operator==(const Seen&) const = default;
};

Seen RunOn(const GroupFilter& with_leaves, const cli::Args& args) {
  Seen run;
  const cli::Command root = NewRootCommand(
      [&run](const ApiCall& call, const cli::Invocation&) {
        run.sent = call.path + " " + std::to_string(call.query.size());
        return cli::Outcome::Done();
      },
      with_leaves);
  std::ostringstream out, err;
  run.status = cli::Execute(root, args, {out, err}).status();
  run.out = out.str();
  run.err = err.str();
  return run;
}

TEST(CommandTree, ACommandLineSeesTheWholeTreeThroughTheGroupsItNames) {
  const std::vector<cli::Args> command_lines = {
      {},
      {"--help"},
      {"frobnicate"},
      {"trakcs"},
      {"tracks"},
      {"tracks", "--help"},
      {"tracks", "lsit"},
      {"tracks", "list", "--limti=3"},
      {"-r", "token", "tracks", "list", "--limit=3"},
      {"--debug", "charts", "airplay", "--type=popularity", "--latest=true"},
      {"search", "velde", "--type=tracks"},
  };
  for (const cli::Args& args : command_lines) {
    SCOPED_TRACE(testing::PrintToString(args));
    const Seen whole = RunOn(EveryGroup, args);
    EXPECT_EQ(RunOn(GroupsReachedBy(args), args), whole);
  }

  const std::vector<cli::Args> completions = {
      {""}, {"tr"}, {"tracks", ""}, {"tracks", "list", "--li"}, {"-d", "charts", "a"}};
  for (const cli::Args& words : completions) {
    SCOPED_TRACE(testing::PrintToString(words));
    const auto send = [](const ApiCall&, const cli::Invocation&) { return cli::Outcome::Done(); };
    EXPECT_EQ(cli::Complete(NewRootCommand(send, GroupsReachedBy(words)), words),
              cli::Complete(NewRootCommand(send), words));
  }
}

TEST(CommandTree, TheDocumentationCommandsReachEveryGroup) {
  for (const cli::Args& args :
       {cli::Args{"generate-docs", "-o", "docs"}, cli::Args{"__man", "man"}}) {
    const GroupFilter reached = GroupsReachedBy(args);
    for (const GroupRecord& group : CommandGroups()) EXPECT_TRUE(reached(group.name)) << group.name;
  }
}

}  // namespace
}  // namespace sn
