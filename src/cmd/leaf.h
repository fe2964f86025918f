// Leaf commands as data. Each leaf is one LeafRecord: its texts, its endpoint,
// and its flags with the role each plays in the request. One generic planner
// turns a record and the values of a command line into the request to send (or
// into "show help"); the few commands with rules of their own add a hook.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/command.h"
#include "lib/sonaris/context.h"
#include "lib/sonaris/endpoints.h"
#include "lib/sonaris/pages.h"
#include "lib/sonaris/query.h"

namespace sn {

// What a flag's value does to the request.
enum class Role {
  kPath,    // fills the placeholder `wire` (":id") of the endpoint's path
  kQuery,   // sent under `wire` when not empty
  kList,    // split at every ",", sent under `wire` ("stars[]") when the first piece is not empty
  kUnsent,  // listed in help, never sent; `wire` says why
  kHook,    // read by the command's hook, which decides what it sends
};

// When an empty value shows the command's help instead of sending.
enum class HelpRule {
  kNone,
  kIfEmpty,        // help when this value is empty
  kUnlessAnyGiven  // help when every flag marked so is empty
};

struct LeafFlag {
  std::string name;
  std::string usage;
  Role role = Role::kQuery;
  std::string wire;        // placeholder, parameter name, or the reason it is not sent
  std::string also_query;  // a path flag also sent as this query parameter when not empty
  std::string default_value;
  // The values the usage text lists as allowed; empty when it lists none (or
  // only examples, ending in "..."). sn sends any value all the same.
  std::vector<std::string> allowed;
  bool required = false;
  HelpRule help = HelpRule::kNone;

  // Modifiers, so that a flag reads as one line: Query("limit", ...).Default("10").
  // Each takes the flag it changes, so a chain copies nothing.
  LeafFlag Default(std::string value) &&;
  LeafFlag Allowed(std::vector<std::string> values) &&;
  LeafFlag Required() &&;
  LeafFlag HelpIfEmpty() &&;
  LeafFlag HelpUnlessAnyGiven() &&;
  // Sent under another name than the flag's own (query and list flags).
  LeafFlag As(std::string wire_name) &&;
  // A path flag whose value the service also wants as a query parameter.
  LeafFlag AlsoQuery(std::string wire_name) &&;
  // Appended to the usage text ("\n\n" ends a group of flags in help).
  LeafFlag UsageSuffix(std::string_view suffix) &&;
};

// A query parameter sent under the flag's own name.
LeafFlag Query(std::string name, std::string usage);
// Fills a path placeholder such as ":id".
LeafFlag Path(std::string name, std::string placeholder, std::string usage);
// A comma-separated list sent under wire_name, which ends in "[]".
LeafFlag List(std::string name, std::string wire_name, std::string usage);
// Shown in help, never sent, for the reason given.
LeafFlag Unsent(std::string name, std::string reason, std::string usage);
// Read by the command's hook only.
LeafFlag ForHook(std::string name, std::string usage);

// The request a command line asks for: a filled path and its query map (an
// empty map sends no query string).
struct ApiCall {
  std::string path;
  QueryMap query;
  // With --all: every page, from the offset in query on.
  std::optional<Paging> pages;
  bool operator==(const ApiCall&) const = default;
};
struct ShowHelp {
  bool operator==(const ShowHelp&) const = default;
};
using Plan = std::variant<ShowHelp, ApiCall>;

// The values of a leaf's own flags for one command line.
class LeafValues {
 public:
  void Set(std::string_view name, std::string value, bool changed = true);
  // The value of a declared flag; asking for an undeclared one is a
  // programming error, thrown as std::out_of_range so that the test that
  // walks every command finds it.
  const std::string& operator[](std::string_view name) const;
  bool Changed(std::string_view name) const;

 private:
  std::map<std::string, std::string, std::less<>> values_;
  std::set<std::string, std::less<>> changed_;
};

struct LeafRecord;
// A command's own rules: given the values and the positional arguments,
// returns the plan (usually through BuildCall after adjusting the values).
using LeafHook = Plan (*)(const LeafRecord& record, LeafValues values, const cli::Args& args);

struct LeafRecord {
  std::string use;
  std::string short_help;
  std::string long_help;
  std::string example;
  Endpoint endpoint;
  std::vector<LeafFlag> flags;
  // Placeholders filled with fixed values, after the flags (":platform", "spotify").
  std::vector<std::pair<std::string, std::string>> fixed_path;
  // Query parameters always sent with fixed values.
  std::vector<std::pair<std::string, std::string>> fixed_query;
  bool sort_flags = false;  // every leaf but one lists its flags in definition order
  LeafHook hook = nullptr;
};

// The help rule of the record's flags: with no positional argument, help when a
// kIfEmpty value is empty, or when every kUnlessAnyGiven value is.
bool WantsHelp(const LeafRecord& record, const LeafValues& values, const cli::Args& args);
// The request of the record's roles: placeholders filled in declaration order
// (then the fixed ones), query and list parameters, fixed parameters.
ApiCall BuildCall(const LeafRecord& record, const LeafValues& values);
// The whole plan: the hook when there is one, else the help rule then BuildCall.
Plan PlanLeaf(const LeafRecord& record, const LeafValues& values, const cli::Args& args);

// Sends a planned request and shows its answer; supplied by the program's top.
using CallSender = std::function<cli::Outcome(const ApiCall& call, const cli::Invocation& inv)>;
// Work that sends requests through the run's client (settings, tokens, a
// transport), given the options any further transport of the run takes.
using ClientWork =
    std::function<cli::Outcome(ClientContext& context, const TransportOptions& options)>;

// The cli command of a record: its flags declared, its handler reading them
// into LeafValues, planning, and handing the request to send. Every leaf also
// takes the hidden flag --all, which a leaf with an "offset" flag turns into
// paging and any other refuses.
cli::Command NewLeafCommand(LeafRecord record, const CallSender& send);

// The name of the hidden flag that asks for every page.
inline constexpr std::string_view kAllPagesFlag = "all";

// "Full API endpoint documentation at <doc page><anchor>", optionally after a lead sentence.
std::string DocSentence(std::string_view anchor, std::string_view lead = "");
// The address of the service's API documentation page.
inline constexpr std::string_view kApiDocUrl = "https://api.sonaris.io/apidoc/";

}  // namespace sn
