/*
 * Tests the command-line parser and the outcome rules by running fixed command lines through a
 * TestTree and checking the Result it records. Most tests build a fresh tree for each case,
 * because each run writes the handlers' view into that tree's Result and some tests replace
 * handlers or hooks first. The success cases compare the path that ran, the positional arguments
 * and the flag values. The failure cases compare the full message handed back, which is the error
 * line followed by the usage text of the command that was reached. The last tests check how hooks
 * and handlers turn an Outcome into a status, a message or help output.
 */
#include <gtest/gtest.h>

#include "cli/help.h"
#include "unit/cli/test_tree.h"

namespace cli::testing {
namespace {

// One successful command line. `flags` lists only the flags a case checks; every other recorded
// value is ignored.
struct ParseCase {
  Args args;
  std::string ran;
  Args positional;
  std::vector<std::pair<std::string, std::string>> flags;  // values the handler saw
};

// Flags may come before the command words, even a leaf's own flag such as --color given ahead of
// "fruit apple". "-gvalue" and "-g=v" attach a shorthand value, and in "-lqgx" the booleans l and
// q take no value while g takes the rest of the word, "x". "--" ends flag parsing, so later words
// are positional and --color keeps its default "green". "--" also ends the command lookup, so
// "fruit -- frob apple" runs fruit itself. A word after a leaf is positional even when it names a
// command, and a lone "-" is positional too.
TEST(CliParse, FlagFormsAndPlacement) {
  const std::vector<ParseCase> cases = {
      {{"fruit", "apple", "--color=red"}, "tool fruit apple", {}, {{"color", "red"}}},
      {{"fruit", "apple", "--color", "red"}, "tool fruit apple", {}, {{"color", "red"}}},
      {{"--color", "red", "fruit", "apple"}, "tool fruit apple", {}, {{"color", "red"}}},
      {{"fruit", "--id=7", "apple", "x"}, "tool fruit apple", {"x"}, {{"id", "7"}}},
      {{"-g", "v", "fruit", "apple"}, "tool fruit apple", {}, {{"global", "v"}}},
      {{"fruit", "apple", "-gvalue"}, "tool fruit apple", {}, {{"global", "value"}}},
      {{"fruit", "apple", "-g=v"}, "tool fruit apple", {}, {{"global", "v"}}},
      {{"fruit", "apple", "-lq"}, "tool fruit apple", {}, {{"loud", "true"}, {"quiet", "true"}}},
      {{"fruit", "apple", "-lqgx"}, "tool fruit apple", {}, {{"quiet", "true"}, {"global", "x"}}},
      {{"fruit", "apple", "--loud=false"}, "tool fruit apple", {}, {{"loud", "false"}}},
      {{"fruit", "apple", "--loud"}, "tool fruit apple", {}, {{"loud", "true"}}},
      {{"fruit", "apple", "--", "--color=red", "-l"},
       "tool fruit apple",
       {"--color=red", "-l"},
       {{"color", "green"}, {"loud", "false"}}},
      {{"fruit", "apple", "--color="}, "tool fruit apple", {}, {{"color", ""}}},
      {{"fruit", "apple", "a", "apple"}, "tool fruit apple", {"a", "apple"}, {}},
      {{"fruit", "--", "frob", "apple"}, "tool fruit", {"frob", "apple"}, {}},
      {{"fruit", "apple", "-"}, "tool fruit apple", {"-"}, {}},
  };
  // A new tree for each case, so the values and the initialized count from one case cannot carry
  // into the next.
  for (const ParseCase& c : cases) {
    TestTree tree;
    const Result run = tree.Execute(c.args);
    const std::string label = ::testing::PrintToString(c.args);
    ASSERT_TRUE(run.ok()) << label << run.err;
    EXPECT_EQ(run.ran, c.ran) << label;
    EXPECT_EQ(run.args, c.positional) << label;
    for (const auto& [name, value] : c.flags) {
      EXPECT_EQ(run.values.at(name), value) << label << " " << name;
    }
    // on_initialize runs exactly once on every successful run.
    EXPECT_EQ(run.initialized, 1) << label;
  }
}

TEST(CliParse, ChangedMarksOnlyFlagsGivenOnTheCommandLine) {
  TestTree tree;
  // An empty value, as in "--id=", still marks the flag as changed, while the untouched color
  // reports its default.
  Result run = tree.Execute({"fruit", "apple", "--id="});
  ASSERT_TRUE(run.ok());
  EXPECT_EQ(run.changed, (std::set<std::string>{"id"}));
  EXPECT_EQ(run.values.at("color"), "green");
  // Given at its default value, a flag is still changed.
  run = tree.Execute({"-l", "fruit", "apple", "--loud=false", "--color", "green"});
  ASSERT_TRUE(run.ok());
  EXPECT_EQ(run.changed, (std::set<std::string>{"color", "loud"}));
}

TEST(CliParse, HandlersSeeTypedValues) {
  TestTree tree;
  std::optional<bool> loud, quiet, global_as_bool;
  const std::string* loud_as_text = nullptr;
  std::string global;
  // Text and Bool are typed accessors. Each returns null or nullopt for a flag of the other kind,
  // and Text does the same for a flag the running command does not accept.
  tree.Find("plain").run = [&](const Invocation& inv) {
    loud = inv.flags.Bool("loud");
    quiet = inv.flags.Bool("quiet");
    // Dereferenced without a check because global is a text flag inherited from the root, so Text
    // answers non-null for plain.
    global = *inv.flags.Text("global");
    global_as_bool = inv.flags.Bool("global");
    loud_as_text = inv.flags.Text("loud");
    EXPECT_EQ(inv.flags.Text("color"), nullptr);  // apple's flag, not plain's
    EXPECT_EQ(inv.command().Name(), "plain");
    return Outcome::Done();
  };
  ASSERT_TRUE(tree.Execute({"plain", "-l", "--global=x"}).ok());
  EXPECT_EQ(loud, true);
  EXPECT_EQ(quiet, false);
  EXPECT_EQ(global, "x");
  EXPECT_EQ(global_as_bool, std::nullopt);
  EXPECT_EQ(loud_as_text, nullptr);
}

// Uses FlagValues directly, without parsing. debug and name carry shorthands so that their error
// messages show the "-d, --debug" form, and color defaults to true to show that a failed Set
// leaves it true.
TEST(CliFlagValues, SetChecksKindsAndKeepsDefaultsOnError) {
  FlagSet set;
  set.AddBool("debug", false, "Debug", 'd');
  set.AddBool("color", true, "Colour");
  set.AddText("name", "anon", "Name", 'n');
  FlagSet later;
  later.AddText("debug", "shadowed", "Declared second, so ignored");

  struct SetCase {
    std::string name;
    std::string text;
    std::string error;
    std::string value;  // afterwards: text, or "true"/"false"
  };
  // Each case starts from fresh values. When `error` is not empty, `value` is the default that
  // must survive the failed Set.
  const std::vector<SetCase> cases = {
      {"debug", "TRUE", "", "true"},
      {"debug", "t", "", "true"},
      {"color", "0", "", "false"},
      {"color", "False", "", "false"},
      {"name", "", "", ""},
      {"name", "x y", "", "x y"},
      {"debug", "x", "invalid argument \"x\" for \"-d, --debug\" flag: expected true or false",
       "false"},
      {"color", "yes", "invalid argument \"yes\" for \"--color\" flag: expected true or false",
       "true"},
      {"debug", "", "invalid argument \"\" for \"-d, --debug\" flag: expected true or false",
       "false"},
      {"missing", "1", "unknown flag: --missing", ""},
  };
  for (const SetCase& c : cases) {
    FlagValues values;
    for (const Flag& flag : set.InDefinitionOrder()) values.Declare(flag);
    // A second flag named debug, a text flag, is declared after the first. The "debug" cases still
    // parse as booleans, so the first declaration of a name is the one kept.
    values.Declare(later.InDefinitionOrder().front());
    const std::string label = c.name + "=" + c.text;
    const sn::Status set = values.Set(c.name, c.text);
    EXPECT_EQ(set ? "" : set.error().message, c.error) << label;
    // Changed becomes true only when Set succeeded, so a rejected value leaves the flag unchanged.
    EXPECT_EQ(values.Changed(c.name), c.error.empty()) << label;
    // An undeclared name has neither a text nor a boolean value, so the reads below are skipped
    // for it.
    if (c.name == "missing") continue;
    const std::string* text = values.Text(c.name);
    EXPECT_EQ(text ? *text : (*values.Bool(c.name) ? "true" : "false"), c.value) << label;
    // For each declared flag, exactly one of the two accessors answers.
    EXPECT_EQ(values.Bool(c.name).has_value(), text == nullptr) << label;
  }
}

// Only the three casings shown are accepted. Mixed case such as "tRUE", a leading space, "yes" and
// the empty string all give nullopt.
TEST(CliFlagValues, ParseBoolAcceptsTheUsualSpellingsOnly) {
  for (const char* text : {"1", "t", "T", "true", "TRUE", "True"}) EXPECT_EQ(ParseBool(text), true);
  for (const char* text : {"0", "f", "F", "false", "FALSE", "False"}) {
    EXPECT_EQ(ParseBool(text), false);
  }
  for (const char* text : {"", "yes", "tRUE", "2", " true"}) {
    EXPECT_EQ(ParseBool(text), std::nullopt) << text;
  }
}

// Both parse errors and a handler's Outcome::Error come back in the same form: kFailed,
// kCommandLine, status 1, nothing written to out or err, and the message followed by the usage of
// the command that was reached.
TEST(CliParse, ErrorsAreReportedWithUsage) {
  struct ErrorCase {
    Args args;
    std::string message;
  };
  // The required-flag message lists the missing flags in declaration order, size before bend,
  // because banana's flag set is unsorted. Only those still missing are named.
  const std::vector<ErrorCase> cases = {
      {{"fruit", "apple", "--frob=1"}, "Error: unknown flag: --frob\n"},
      {{"fruit", "apple", "-x"}, "Error: unknown shorthand flag: 'x' in -x\n"},
      {{"fruit", "apple", "--color"}, "Error: flag needs an argument: --color\n"},
      {{"fruit", "apple", "-g"}, "Error: flag needs an argument: 'g' in -g\n"},
      {{"fruit", "apple", "--loud=maybe"},
       "Error: invalid argument \"maybe\" for \"-l, --loud\" flag: expected true or false\n"},
      {{"fruit", "apple", "--=x"}, "Error: bad flag syntax: --=x\n"},
      {{"fruit", "banana"}, "Error: required flag(s) \"size\", \"bend\" not set\n"},
      {{"fruit", "banana", "--bend=1"}, "Error: required flag(s) \"size\" not set\n"},
      {{"fruit", "secret", "now"}, "Error: cannot do now\n"},
  };
  // The last case reaches the hidden secret command, whose handler returns Outcome::Error for any
  // positional argument. It is reported like a parse error.
  for (const ErrorCase& c : cases) {
    TestTree tree;
    const Result run = tree.Execute(c.args);
    const std::string label = ::testing::PrintToString(c.args);
    // Handed back whole, for the program to write.
    EXPECT_EQ(run.kind, Outcome::Kind::kFailed) << label;
    EXPECT_EQ(run.error_kind, sn::ErrorKind::kCommandLine) << label;
    EXPECT_EQ(run.status, 1) << label;
    EXPECT_TRUE(run.out.empty()) << label;
    EXPECT_TRUE(run.err.empty()) << label;
    ASSERT_TRUE(run.message.starts_with(c.message)) << label << "\n" << run.message;
    // Every case names a command two words deep, so its first two words give the chain whose usage
    // must follow the error line.
    const Chain chain = tree.ChainOf(c.args[0] + " " + c.args[1]);
    EXPECT_EQ(run.message.substr(c.message.size()), UsageText(chain) + "\n") << label;
    EXPECT_TRUE(run.ran.empty()) << label;
  }
}

// With --size given and --bend missing, the run fails, but initialized is 1. So on_initialize ran
// before the required flags were checked.
TEST(CliParse, RequiredFlagsAreCheckedAfterTheHooks) {
  TestTree tree;
  const Result run = tree.Execute({"fruit", "banana", "--size="});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.initialized, 1);
  EXPECT_TRUE(tree.Execute({"fruit", "banana", "--size=", "--bend="}).ok());
}

// The suggestions are checked against the expected text. "fruits", "pl" and "FRUT" each suggest
// one command, "frobnicate" suggests none, and "secrt" suggests nothing because secret is hidden.
// Flags that come after the mistyped word do not change the result.
TEST(CliParse, UnknownCommandSuggestsCloseNamesAtTheRootAndInGroups) {
  struct SuggestCase {
    Args before;  // the command words that lead to the mistyped one
    std::string word;
    Args after;
    std::string suggestions;
  };
  const std::vector<SuggestCase> cases = {
      {{}, "frobnicate", {"--loud"}, ""},
      {{}, "fruits", {"--loud"}, "\tfruit\n"},
      {{}, "pl", {"--loud"}, "\tplain\n"},
      {{}, "FRUT", {"--loud"}, "\tfruit\n"},
      {{}, "secrt", {"--loud"}, ""},
      // A group that runs by itself still takes no word that names none of its commands.
      {{"fruit"}, "appel", {}, "\tapple\n"},
      {{"fruit"}, "cherry", {}, ""},
      {{"fruit"}, "bananna", {"--size=1", "--id", "7", "-q"}, "\tbanana\n"},
      {{"--loud", "fruit"}, "ap", {"--color=red"}, "\tapple\n"},
  };
  for (const SuggestCase& c : cases) {
    TestTree tree;
    Args args = c.before;
    args.push_back(c.word);
    args.insert(args.end(), c.after.begin(), c.after.end());
    const Result run = tree.Execute(args);
    const std::string label = ::testing::PrintToString(args);
    EXPECT_EQ(run.kind, Outcome::Kind::kFailed) << label;
    EXPECT_EQ(run.error_kind, sn::ErrorKind::kCommandLine) << label;
    EXPECT_EQ(run.status, 1) << label;
    // The message names the command under which the unknown word was looked up: the root, or the
    // fruit group.
    const std::string path = c.before.empty() ? "tool" : "tool fruit";
    std::string expected = "Error: unknown command \"" + c.word + "\" for \"" + path + "\"";
    if (!c.suggestions.empty()) expected += "\n\nDid you mean this?\n" + c.suggestions;
    expected += "\nRun '" + path + " --help' for usage.\n";
    EXPECT_EQ(run.message, expected) << label;
    EXPECT_EQ(run.err, "") << label;
    EXPECT_EQ(run.out, "") << label;
    // No hook runs when a command word is unknown.
    EXPECT_EQ(run.initialized, 0) << label;
    EXPECT_TRUE(run.ran.empty()) << label;
  }
  // fruit has its own handler, so it runs when no further word is given. This differs from the
  // "cherry" case above, where an extra word is rejected.
  TestTree tree;
  const Result group = tree.Execute({"fruit"});
  EXPECT_TRUE(group.ok());
  EXPECT_EQ(group.ran, "tool fruit");
}

// The root has no handler, so the root alone, or the root with only --loud, shows help just like
// -h and --help do. In every one of these runs on_initialize is never called and no handler runs.
TEST(CliParse, HelpAndNonRunnableCommandsShowHelpWithoutHooks) {
  for (const Args& args : std::vector<Args>{{},
                                            {"--help"},
                                            {"-h"},
                                            {"fruit", "apple", "-h"},
                                            {"fruit", "banana", "--help"},
                                            {"--loud"}}) {
    TestTree tree;
    const Result run = tree.Execute(args);
    EXPECT_TRUE(run.ok());
    EXPECT_FALSE(run.out.empty());
    EXPECT_EQ(run.initialized, 0);
    EXPECT_TRUE(run.ran.empty());
  }
}

TEST(CliParse, PersistentPreRunSeesTheCommandAndArguments) {
  TestTree tree;
  std::string seen;
  // A persistent_pre_run set on the root also runs for a leaf. It sees the leaf's whole chain and
  // the leaf's positional arguments, here just "one", so the count is 1.
  tree.root().persistent_pre_run = [&seen](const Invocation& inv) {
    seen = inv.chain.Path() + ":" + std::to_string(inv.args.size());
    return Outcome::Done();
  };
  ASSERT_TRUE(tree.Execute({"fruit", "apple", "one"}).ok());
  EXPECT_EQ(seen, "tool fruit apple:1");
}

// What the framework makes of an outcome, whether a hook or the handler returns it.
TEST(CliOutcome, AFailedStatusIsHandedBackAndSuccessFinishes) {
  // OutcomeOf turns an sn::Error into Failed, keeping its message and status. The error kind
  // defaults to kRun, and an explicit kind such as kInvalidUtf8 is kept.
  const Outcome failed = OutcomeOf(sn::Error{"boom", 3});
  EXPECT_EQ(failed.kind(), Outcome::Kind::kFailed);
  EXPECT_EQ(failed.status(), 3);
  EXPECT_EQ(failed.message(), "boom");
  EXPECT_EQ(failed.error_kind(), sn::ErrorKind::kRun);
  EXPECT_EQ(OutcomeOf(sn::Error{.message = "x", .kind = sn::ErrorKind::kInvalidUtf8}).error_kind(),
            sn::ErrorKind::kInvalidUtf8);
  const Outcome done = OutcomeOf(sn::Success());
  EXPECT_EQ(done.kind(), Outcome::Kind::kDone);
  EXPECT_TRUE(done.proceeds());
}

TEST(CliOutcome, HooksAndHandlersOutcomesAreShownOrHandedBack) {
  enum class Where { kInitialize, kPreRun, kHandler };
  enum class Shown { kNothing, kHelp, kError };
  struct OutcomeCase {
    Where where;
    Outcome outcome;
    Outcome::Kind kind;
    int status;
    Shown shown;
  };
  using K = Outcome::Kind;
  // Failed hands back its bare message with its status, which defaults to 1. Done(n) finishes with
  // status n, so Done(5) is not ok(). Help prints HelpText to out and ends with status 0. Error is
  // reported like a bad command line: the message gets the usage text, the kind is kCommandLine
  // and the status is 1.
  const std::vector<OutcomeCase> cases = {
      {Where::kInitialize, Outcome::Failed("boom", 3), K::kFailed, 3, Shown::kNothing},
      {Where::kPreRun, Outcome::Failed("boom"), K::kFailed, 1, Shown::kNothing},
      {Where::kHandler, Outcome::Failed("boom", 2), K::kFailed, 2, Shown::kNothing},
      {Where::kInitialize, Outcome::Done(5), K::kDone, 5, Shown::kNothing},
      {Where::kPreRun, Outcome::Done(2), K::kDone, 2, Shown::kNothing},
      {Where::kHandler, Outcome::Done(4), K::kDone, 4, Shown::kNothing},
      {Where::kHandler, Outcome::Done(), K::kDone, 0, Shown::kNothing},
      {Where::kInitialize, Outcome::Help(), K::kDone, 0, Shown::kHelp},
      {Where::kPreRun, Outcome::Help(), K::kDone, 0, Shown::kHelp},
      {Where::kHandler, Outcome::Help(), K::kDone, 0, Shown::kHelp},
      {Where::kInitialize, Outcome::Error("boom"), K::kFailed, 1, Shown::kError},
      {Where::kPreRun, Outcome::Error("boom"), K::kFailed, 1, Shown::kError},
      {Where::kHandler, Outcome::Error("boom"), K::kFailed, 1, Shown::kError},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const OutcomeCase& c = cases[i];
    TestTree tree;
    bool handled = false;
    const Handler give = [&c](const Invocation&) { return c.outcome; };
    Command& apple = tree.Find("fruit apple");
    // An initialize case replaces the counting on_initialize, so initialized stays 0 only in those
    // cases.
    if (c.where == Where::kInitialize) tree.root().on_initialize = give;
    if (c.where == Where::kPreRun) tree.Find("fruit").persistent_pre_run = give;
    // In the hook cases apple's handler only sets `handled`. The handled check shows that every
    // hook outcome in this table, Done with a status included, ends the run before the handler.
    apple.run = c.where == Where::kHandler ? give : [&handled](const Invocation&) {
      handled = true;
      return Outcome::Done();
    };
    const Result run = tree.Execute({"fruit", "apple"});
    const std::string label = "case " + std::to_string(i);
    EXPECT_EQ(run.kind, c.kind) << label;
    EXPECT_EQ(run.status, c.status) << label;
    const Chain chain = tree.ChainOf("fruit apple");
    // An Error comes back as a wrong command line, with the usage.
    const std::string report = "Error: boom\n" + UsageText(chain) + "\n";
    // Only Failed outcomes carry a message, and only Error adds the "Error: " prefix and the
    // usage.
    EXPECT_EQ(run.message, c.kind != K::kFailed       ? ""
                           : c.shown == Shown::kError ? report
                                                      : "boom")
        << label;
    EXPECT_EQ(run.error_kind,
              c.shown == Shown::kError ? sn::ErrorKind::kCommandLine : sn::ErrorKind::kRun)
        << label;
    EXPECT_FALSE(handled) << label;
    EXPECT_EQ(run.initialized, c.where == Where::kInitialize ? 0 : 1) << label;
    EXPECT_EQ(run.out, c.shown == Shown::kHelp ? HelpText(chain) : "") << label;
    EXPECT_EQ(run.err, "") << label;
  }
}

}  // namespace
}  // namespace cli::testing
