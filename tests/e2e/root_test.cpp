// The root command: help, framework errors and their exit statuses.
#include "support/sn_test.h"

namespace sntest {
namespace {

using RootTest = SnTest;

// The bare run's help is the reference: every one-argument run here (--help, -h, --debug, -dV)
// must print exactly the same text, while genres get --help is checked for status only, since its
// text differs.
TEST_F(RootTest, HelpNeverLoadsOrCreatesTheConfiguration) {
  const RunResult help = Sn({});
  ASSERT_TRUE(ExitedWith(help, 0));
  EXPECT_TRUE(help.out.starts_with("\nEasily query the Sonaris API from the command line."));
  EXPECT_NE(help.out.find("Usage:\n  sn [command]\n\nAvailable Commands:\n"
                          "  albums      Lookup information related to albums\n"
                          "  artists     "),
            std::string::npos);
  EXPECT_NE(help.out.find("\n  tracks      Lookup information related to tracks\n\nFlags:\n"
                          "  -d, --debug   "),
            std::string::npos);
  EXPECT_TRUE(
      help.out.ends_with("\nUse \"sn [command] --help\" for more information about a command.\n"));
  // The hidden generate-docs and completion commands must not appear in the root listing.
  EXPECT_EQ(help.out.find("generate-docs"), std::string::npos);
  EXPECT_EQ(help.out.find("completion"), std::string::npos);
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--help"}, {"-h"}, {"--debug"}, {"-dV"}, {"genres", "get", "--help"}}) {
    const RunResult same = Sn(args);
    EXPECT_TRUE(ExitedWith(same, 0));
    if (args.size() == 1) {
      EXPECT_EQ(same.out, help.out);
    }
  }
  // None of these runs may create the configuration file, so help works before any setup.
  EXPECT_FALSE(sn.ConfigExists());
}

// libcurl and the libraries it pulls in are loaded by the first request only:
// help, a mistyped command and completion start without them.
TEST_F(RootTest, RunsThatSendNothingNeverLoadLibcurl) {
  // LD_DEBUG=libs makes the dynamic loader trace library loading to stderr; finding 'calling init'
  // proves the trace was on, so the absence of libcurl means it was never loaded rather than never
  // traced.
  const RunOptions trace_libraries{.env = {{"LD_DEBUG", "libs"}}};
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--help"}, {"frobnicate"}, {"__complete", "tr"}, {"tracks", "list", "--help"}}) {
    const RunResult result = Sn(args, trace_libraries);
    const std::string label = ::testing::PrintToString(args);
    EXPECT_NE(result.err.find("calling init"), std::string::npos) << label << " was not traced";
    EXPECT_EQ(result.err.find("libcurl"), std::string::npos) << label;
  }
}

// A mistyped word is echoed escaped, so it cannot retitle or clear the terminal.
TEST_F(RootTest, MistypedWordsAreEchoedEscaped) {
  const RunResult command = Sn({"frob\x1b[2J"});
  EXPECT_TRUE(command.err.starts_with("Error: unknown command \"frob\\u001b[2J\" for \"sn\""))
      << command.err;
  const RunResult flag = Sn({"--\x1b]2;x\a"});
  EXPECT_TRUE(flag.err.starts_with("Error: unknown flag: --\\u001b]2;x\\u0007\n")) << flag.err;
  EXPECT_EQ(command.err.find('\x1b'), std::string::npos);
  EXPECT_EQ(flag.err.find('\x1b'), std::string::npos);
}

// Both completion and completion bash print only the placeholder's description with status 0, and
// neither creates configuration.
TEST_F(RootTest, CompletionPlaceholderShowsItsDescription) {
  for (const auto& args :
       std::vector<std::vector<std::string>>{{"completion"}, {"completion", "bash"}}) {
    const RunResult result = Sn(args);
    EXPECT_TRUE(ExitedWith(result, 0));
    EXPECT_EQ(result.out, "Generate the autocompletion script for the specified shell\n\n");
  }
  EXPECT_FALSE(sn.ConfigExists());
}

// Every case exits 1 with nothing on stdout. help is itself an unknown command here, album draws a
// suggestion of albums, flag errors are followed by usage text, and command errors by the 'Run sn
// --help' hint.
TEST_F(RootTest, UnknownCommandsAndFlagsFailWithStatusOne) {
  struct Case {
    std::vector<std::string> args;
    std::string err_start;
  };
  const std::vector<Case> cases = {
      {{"frobnicate"},
       "Error: unknown command \"frobnicate\" for \"sn\"\nRun 'sn --help' for usage.\n"},
      {{"help"}, "Error: unknown command \"help\" for \"sn\"\nRun 'sn --help' for usage.\n"},
      {{"help", "albums"}, "Error: unknown command \"help\" for \"sn\"\n"},
      {{"album"},
       "Error: unknown command \"album\" for \"sn\"\n\nDid you mean this?\n\talbums\n\n"
       "Run 'sn --help' for usage.\n"},
      {{"--frob"}, "Error: unknown flag: --frob\nUsage:\n  sn [command]\n"},
      {{"genres", "list", "--frob=1"},
       "Error: unknown flag: --frob\nUsage:\n  sn genres list [flags]\n"},
      {{"genres", "list", "-r"}, "Error: flag needs an argument: 'r' in -r\nUsage:"},
      {{"genres", "list", "--debug=maybe"},
       "Error: invalid argument \"maybe\" for \"-d, --debug\" flag"},
  };
  for (const Case& c : cases) {
    const RunResult result = Sn(c.args);
    EXPECT_TRUE(ExitedWith(result, 1)) << ::testing::PrintToString(c.args);
    EXPECT_TRUE(result.err.starts_with(c.err_start)) << result;
    EXPECT_EQ(result.out, "");
  }
  const RunResult flag_error = Sn({"--frob"});
  // A flag error's output ends with the full usage text: the help hint followed by an extra blank
  // line.
  EXPECT_TRUE(flag_error.err.ends_with("for more information about a command.\n\n"));
  EXPECT_FALSE(sn.ConfigExists());
}

// A group with a word after it is a mistyped command (mistyped_command_test.cpp).
TEST_F(RootTest, GroupsShowHelpAlone) {
  UseServer();
  // genres alone must exit 0 and print exactly what genres --help prints.
  const RunResult group = Sn({"genres"});
  EXPECT_TRUE(ExitedWith(group, 0));
  EXPECT_EQ(group.out, Sn({"genres", "--help"}).out);
  EXPECT_TRUE(
      group.out.starts_with("Lookup Sonaris genre names and ids\n\nUsage:\n"
                            "  sn genres [command] [flags]\n  sn genres [command]\n"));
}

// generate-docs is left out of the root listing (checked above) yet still answers --help with
// status 0.
TEST_F(RootTest, GenerateDocsIsHiddenButRuns) {
  UseServer();
  const RunResult result = Sn({"generate-docs", "--help"});
  EXPECT_TRUE(ExitedWith(result, 0));
  EXPECT_TRUE(
      result.out.starts_with("This command will generate documentation for the Sonaris CLI "
                             "application in Markdown format."));
}

}  // namespace
}  // namespace sntest
