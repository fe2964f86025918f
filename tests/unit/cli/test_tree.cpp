/*
 * Builds the fixed command tree used by the framework tests and runs command lines against it.
 * Every handler except secret's shares one recording handler, and the root's on_initialize
 * increments a counter. Both write into run_, which Execute resets before each run. After the run,
 * Execute copies run_ into the returned Result and adds the outcome fields and the text captured
 * from out and err. Find and ChainOf walk a space-separated path of command names down from the
 * root, so tests can change a command before a run or render its chain.
 */
#include "unit/cli/test_tree.h"

#include <algorithm>
#include <sstream>

namespace cli::testing {
namespace {

Command NewCommand(std::string use, std::string short_help, Handler run) {
  Command cmd;
  cmd.use = std::move(use);
  cmd.short_help = std::move(short_help);
  cmd.run = std::move(run);
  return cmd;
}

// fruit takes the recording handler too, so the group runs by itself when no child is named.
// secret is hidden, and its handler fails with Outcome::Error only when it receives positional
// arguments.
Command NewFruit(const Handler& record) {
  Command fruit = NewCommand("fruit [command] [flags]", "Fruit things", record);

  Command& apple = fruit.Add(NewCommand("apple [flags]", "An apple", record));
  apple.example = "  tool fruit apple --color=red";
  // Sorting is turned off so that help, usage and required-flag messages list apple's and banana's
  // flags in the order they are added here.
  apple.flags.set_sort(false);
  apple.flags.AddText("color", "green", "Its colour").allowed = {"red", "green"};
  // The help text ends in blank lines, which lets rendering tests check that trailing newlines are
  // dropped.
  apple.flags.AddText("bite", "", "A bite\n\n");
  apple.flags.AddText("id", "", "An id");

  Command& banana = fruit.Add(NewCommand("banana", "A banana", record));
  banana.flags.set_sort(false);
  banana.flags.AddText("size", "", "Its size").required = true;
  banana.flags.AddText("bend", "", "Its bend").required = true;

  Command& secret = fruit.Add(NewCommand("secret", "Hidden", [](const Invocation& inv) {
    if (!inv.args.empty()) return Outcome::Error("cannot do " + inv.args.front());
    return Outcome::Done();
  }));
  secret.hidden = true;
  return fruit;
}

}  // namespace

TestTree::TestTree() {
  // The handler captures `this`, so it writes into the run_ of the tree that built it.
  const Handler record = [this](const Invocation& inv) {
    Record(inv);
    return Outcome::Done();
  };
  root_.use = "tool [command] [flags]";
  root_.short_help = "A tool.";
  root_.long_help = "\nA tool for tests.";
  root_.persistent_flags.AddText("global", "", "A global text", 'g');
  root_.persistent_flags.AddBool("loud", false, "Be loud", 'l');
  root_.persistent_flags.AddBool("quiet", false, "Be quiet", 'q');
  root_.on_initialize = [this](const Invocation&) {
    ++run_.initialized;
    return Outcome::Done();
  };
  root_.Add(NewFruit(record));
  Command& plain = root_.Add(NewCommand("plain [flags]", "Plain", record));
  // zeta is added before alpha, and plain keeps sorting on, so a listing that shows alpha first
  // shows the flags were sorted.
  plain.flags.AddText("zeta", "", "Last letter");
  plain.flags.AddText("alpha", "", "First letter");
}

// Records the leaf's own listed flags and then its inherited ones. A text flag is stored as its
// text. Any other flag is read through Bool, whose result is dereferenced and stored as "true" or
// "false".
void TestTree::Record(const Invocation& inv) {
  run_.ran = inv.chain.Path();
  run_.args = inv.args;
  std::vector<const Flag*> flags = inv.chain.LocalFlagsListed();
  for (const Flag* flag : inv.chain.InheritedFlagsListed()) flags.push_back(flag);
  for (const Flag* flag : flags) {
    const std::string* text = inv.flags.Text(flag->name);
    run_.values[flag->name] = text ? *text : (*inv.flags.Bool(flag->name) ? "true" : "false");
    if (inv.flags.Changed(flag->name)) run_.changed.insert(flag->name);
  }
}

Result TestTree::Execute(const Args& args) {
  std::ostringstream out;
  std::ostringstream err;
  // Reset before the run, so values, the changed set and the initialized count from an earlier
  // Execute on the same tree never appear in this result.
  run_ = Result{};
  const Outcome outcome = cli::Execute(root_, args, {out, err});
  Result result = run_;
  result.kind = outcome.kind();
  result.status = outcome.status();
  result.message = outcome.message();
  result.error_kind = outcome.error_kind();
  result.out = out.str();
  result.err = err.str();
  return result;
}

// Words are split on whitespace, and each word is matched against a child's Name(). An empty path
// returns the root.
Command& TestTree::Find(const std::string& path) {
  Command* cmd = &root_;
  std::istringstream words(path);
  for (std::string word; words >> word;) {
    cmd = &*std::find_if(cmd->children.begin(), cmd->children.end(),
                         [&word](const Command& child) { return child.Name() == word; });
  }
  return *cmd;
}

Chain TestTree::ChainOf(const std::string& path) const {
  Chain chain(root_);
  std::istringstream words(path);
  // The lookup goes through FindChild, while Find compares Name() itself. Each step builds the
  // next chain from the one before, so the result covers every command from the root down.
  for (std::string word; words >> word;) chain = chain.Child(*chain.command().FindChild(word));
  return chain;
}

}  // namespace cli::testing
