/*
 * Writes a man page for each command of the whole tree through cli::WriteManTree, labelling the
 * pages "sn" plus SN_VERSION. The pages come from the command tree itself, and RootSections adds
 * four fixed sections of prose to the root page: environment, files, exit status and examples.
 * RunManPages reads the output directory from its single argument and turns the writer's status
 * into the command's outcome.
 */
#include "cmd/tools/man_pages.h"

#include "cli/man.h"
#include "sn/version.h"

namespace sn {
namespace {

// The sections of sn(1) beyond what the command tree says: how the environment,
// the configuration file and the exit status bear on every command.
std::vector<cli::ManSection> RootSections() {
  // Each section has a title and a text, a list of term and description items, or both. Nothing
  // here reads or checks the values these sentences state: the precedence of flag, environment and
  // file, the defaults (retries 3, delay 500 ms, timeout 10 minutes, connect bound 30 seconds),
  // the file mode 0600 and the exit codes 0 and 1. Only editing this text when that behaviour
  // changes keeps them true. The examples use the same command lines as the leaf records' own
  // examples.
  return {
      {.title = "ENVIRONMENT",
       .text = "Settings from the environment serve the one run and are never written to the "
               "configuration file. A command-line flag comes before the environment, and the "
               "environment before the file.",
       .items =
           {
               {"SONARIS_REFRESH_TOKEN",
                "The refresh token to use instead of the stored one, as --refresh_token does: "
                "the stored access token is not used, the access token obtained serves this run "
                "only, no prompt is shown, and no configuration file is created."},
               {"SONARIS_API_HOST",
                "The API origin to use instead of api_host, checked as api_host is."},
               {"SONARIS_CONFIG",
                "The path of the configuration file, instead of ~/.sonaris; it is created, "
                "asked for and written exactly as ~/.sonaris is."},
               {"SSL_CERT_FILE, CURL_CA_BUNDLE",
                "A PEM file of the certificate authorities to trust, instead of the system's "
                "store. A missing or unreadable file stops the run before any request; host "
                "names and chains are verified all the same."},
               {"SSL_CERT_DIR",
                "A hashed directory of certificate authorities to trust, instead of the "
                "system's store; a missing or unreadable one stops the run as well."},
               {"https_proxy, http_proxy, HTTPS_PROXY, ALL_PROXY, NO_PROXY",
                "The proxy to use, as libcurl reads them. An upper-case HTTP_PROXY is ignored."},
               {"NO_COLOR", "When set to a value that is not empty, the output is not coloured."},
               {"TERM",
                "With TERM=dumb the output is not coloured. Output that is not a terminal never "
                "is."},
               {"HOME", "Where ~/.sonaris is."},
           }},
      {.title = "FILES",
       .items =
           {
               {"~/.sonaris",
                "The configuration, a YAML mapping that sn creates with mode 0600 (read and "
                "write for its owner alone) on its first run, after asking for the refresh "
                "token, and rewrites in place of the old file when a token changes. Its keys: "
                "api_host (the API origin, default https://api.sonaris.io), refresh_token, "
                "access_token (cached and renewed by sn), retries_max (retries after a failed "
                "request, default 3), retries_delay_ms (the wait after each retried request, "
                "default 500) and the optional timeout_ms (a bound on each whole attempt and on "
                "the wait for another run's token exchange, 10 minutes when unset; 0 sets none "
                "beyond the connect bound of 30 seconds and the stall bound of 1 KiB in 60). "
                "Other keys are kept. A file that is not a YAML mapping holding one of these "
                "keys stops sn and is never overwritten."},
           }},
      {.title = "EXIT STATUS",
       .items =
           {
               {"0", "Success, and every help display."},
               {"1",
                "The command line is wrong; the service still answered with a status other "
                "than 200 after the retries (its answer is printed first); or a request, the "
                "configuration or the answer could not be handled. The reason goes to standard "
                "error, except in debug mode for a missing refresh token, which is said on "
                "standard output."},
           }},
      {.title = "EXAMPLES",
       .items =
           {
               {"sn albums metadata --id=3911589", "Looks up one album."},
               {"sn search \"tomas velde\" --type=artists", "Searches the artists by name."},
               {"sn charts spotify-tracks --country_code=US --type=regional --interval=daily "
                "--latest=true | jq '.obj[0]'",
                "Shows the first entry of the latest chart; output that is not a terminal is "
                "plain JSON."},
               {"SONARIS_REFRESH_TOKEN=$TOKEN sn tracks metadata --id=1",
                "Runs with a token from the environment, without a configuration file, as in "
                "CI."},
               {"sn --version", "Prints the version of sn and of the libraries it uses."},
           }},
  };
}

}  // namespace

// __man is a kOneWord tool, so FindTool calls it only when exactly one word follows its name.
// RunTool then strips the name, which leaves the directory as the only word and makes at(0)
// present.
cli::Outcome RunManPages(const cli::Invocation& inv) {
  // "sn " SN_VERSION is string-literal concatenation, so SN_VERSION must expand to a string
  // literal. The sections are built anew on every run.
  const cli::ManOptions options{.source = "sn " SN_VERSION, .root_sections = RootSections()};
  // The chain starts at the root of the invocation's tree, so the pages cover every command
  // whatever path led here.
  return cli::OutcomeOf(cli::WriteManTree(cli::Chain(inv.chain.root()), inv.args.at(0), options));
}

}  // namespace sn
