/*
 * Builds the fixed command tree the CLI tests run against, and runs command lines on it while
 * recording what happened. The constructor wires the root's on_initialize and the run handler of
 * fruit, apple, banana and plain to write into the member outcome_. Run resets outcome_, calls
 * Execute with string streams, then copies outcome_ and adds the success flag and both streams'
 * text. Find walks the tree by space-separated names.
 */
#include "cli_test_tree.h"

namespace cli::testing {

TestTree::TestTree() : root_(std::make_unique<Command>()) {
  root_->use = "tool [command] [flags]";
  root_->short_help = "A tool.";
  root_->long_help = "\nA tool for tests.";
  root_->persistent_flags().AddText("global", "", "A global text", 'g');
  root_->persistent_flags().AddBool("loud", false, "Be loud", 'l');
  root_->persistent_flags().AddBool("quiet", false, "Be quiet", 'q');
  // These lambdas capture this, so once built, a TestTree must stay where it is; after a move, the
  // handlers would still write into the old object.
  root_->on_initialize = [this] { ++outcome_.initialized; };

  // Shared by fruit, apple, banana and plain: it records the path of the command that ran and the
  // positional arguments it got.
  auto record = [this](Command& cmd, const Args& args) {
    outcome_.ran = cmd.CommandPath();
    outcome_.args = args;
  };

  auto fruit = std::make_unique<Command>();
  fruit->use = "fruit [command] [flags]";
  fruit->short_help = "Fruit things";
  fruit->run = record;

  auto apple = std::make_unique<Command>();
  apple->use = "apple [flags]";
  apple->short_help = "An apple";
  apple->example = "  tool fruit apple --color=red";
  apple->run = record;
  // With sorting off, color, bite and id stay in the order added here, which the help test relies
  // on.
  apple->flags().set_sort(false);
  apple->flags().AddText("color", "green", "Its colour");
  apple->flags().AddText("bite", "", "A bite\n\n");
  apple->flags().AddText("id", "", "An id");
  fruit->AddCommand(std::move(apple));

  auto banana = std::make_unique<Command>();
  banana->use = "banana";
  banana->short_help = "A banana";
  banana->run = record;
  banana->flags().set_sort(false);
  // AddText returns the flag, so required is set in place. Both stay in this order for the "not
  // set" error message.
  banana->flags().AddText("size", "", "Its size").required = true;
  banana->flags().AddText("bend", "", "Its bend").required = true;
  fruit->AddCommand(std::move(banana));

  auto secret = std::make_unique<Command>();
  secret->use = "secret";
  secret->short_help = "Hidden";
  secret->hidden = true;
  // A returned string becomes the run's error and nullopt means success, so secret fails only when
  // given a positional argument.
  secret->run_e = [](Command&, const Args& args) -> std::optional<std::string> {
    if (!args.empty()) return "cannot do " + args.front();
    return std::nullopt;
  };
  fruit->AddCommand(std::move(secret));
  root_->AddCommand(std::move(fruit));

  auto plain = std::make_unique<Command>();
  plain->use = "plain [flags]";
  plain->short_help = "Plain";
  plain->run = record;
  plain->flags().AddText("zeta", "", "Last letter");
  plain->flags().AddText("alpha", "", "First letter");
  root_->AddCommand(std::move(plain));
}

Outcome TestTree::Run(const Args& args) {
  std::ostringstream out;
  std::ostringstream err;
  // Reset so that fields from an earlier Run do not carry into this result.
  outcome_ = Outcome{};
  const bool ok = Execute(*root_, args, {out, err});
  Outcome result = outcome_;
  result.ok = ok;
  result.out = out.str();
  result.err = err.str();
  return result;
}

// Each space-separated word picks a child through FindChild, and an empty path returns the root.
// For "fruit apple": find gives 5, so "fruit" is picked and start becomes 6. The next find gives
// npos, so substr(6) picks "apple" and the loop stops.
Command& TestTree::Find(const std::string& path) {
  Command* cmd = root_.get();
  std::size_t start = 0;
  while (start < path.size()) {
    const std::size_t end = path.find(' ', start);
    cmd = cmd->FindChild(path.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return *cmd;
}

}  // namespace cli::testing
