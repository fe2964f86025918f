/*
 * Turns the command line into an Options value for the sandbox server, driven by a table of rules
 * keyed by option name. ParseOptions reads "--name=value" or "--name value", finds the rule by
 * name and hands the text to it. A valued rule checks and stores its value and may fail. A switch
 * rule only sets a member. Any failure stops parsing with an error message and no Options.
 */
#include "options.h"

#include <charconv>
#include <functional>
#include <limits>
#include <string_view>

namespace sandbox {

// Every option listed here has a rule of the same name in OptionRules, so renaming an option means
// editing both places.
const char* const kUsage =
    "Usage: sn-sandbox [options]\n"
    "\n"
    "A local stand-in for the Sonaris API on 127.0.0.1, for demos, tests and benchmarks.\n"
    "It prints \"sn-sandbox listening on http://127.0.0.1:PORT\" when ready and serves until\n"
    "interrupted. Every GET endpoint answers with invented but stable music-analytics data,\n"
    "checked as the service would: a value outside a flag's allowed set, an id that is not\n"
    "a whole number or a date not written YYYY-MM-DD gets 400 and a JSON error naming the\n"
    "parameter. search matches the names the sandbox holds; lists honour the filters their\n"
    "entities can answer.\n"
    "\n"
    "Options:\n"
    "  --port N             port to listen on (default 0: any free port)\n"
    "  --refresh-token T    refresh token accepted by POST /api/token (default "
    "sandbox-refresh-token)\n"
    "  --token-uses N       GET requests an access token serves before it expires (default 0: "
    "never)\n"
    "  --latency-ms N       wait N milliseconds before every answer\n"
    "  --fail-status N      answer GET requests with status N and a JSON error\n"
    "  --fail-count K       only the first K GET requests fail (default: all)\n"
    "  --large-bytes N      answer the large path with about N bytes of track objects\n"
    "  --large-path P       the path of the large answer (default /api/track/list/filter)\n"
    "  --large-file F       answer the large path with the bytes of file F\n"
    "  --rate-limit R       answer 429 with Retry-After to GETs beyond R a second\n"
    "  --log                print one line per request on standard error\n"
    "  --help               show this text\n"
    "\n"
    "Also: GET /sandbox/stats (connections and requests served), GET /sandbox/endpoints (each\n"
    "endpoint with the parameters it checks).\n";

namespace {

// from_chars must consume the whole text, so "", "12x" and " 12" fail, and so does a value too
// large for long long. "-5" parses but fails any range whose low is 0.
bool ReadNumber(std::string_view text, long long low, long long high, long long& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value >= low && value <= high;
}

struct OptionRule {
  std::string_view name;
  // When set is empty the rule is a switch, and flag runs in its place.
  std::function<bool(Options&, std::string_view)> set;  // nullptr: a switch without value
  std::function<void(Options&)> flag = nullptr;
};

// The range is checked on the long long before the cast to T, so the cast cannot wrap. kBig keeps
// int members within int, and "--large-bytes 4294967296" (4LL << 30) is accepted while 4294967297
// is refused. A default such as fail_count's -1 can only come from Options itself, since its rule
// starts at 0.
template <typename T>
std::function<bool(Options&, std::string_view)> Number(T Options::*member, long long low,
                                                       long long high) {
  return [member, low, high](Options& options, std::string_view text) {
    long long value = 0;
    if (!ReadNumber(text, low, high, value)) return false;
    options.*member = static_cast<T>(value);
    return true;
  };
}

// The value is copied into a std::string because the view points into the caller's args. Any text
// is accepted, including an empty one from "--large-path=".
std::function<bool(Options&, std::string_view)> Text(std::string Options::*member) {
  return [member](Options& options, std::string_view text) {
    options.*member = std::string(text);
    return true;
  };
}

const std::vector<OptionRule>& OptionRules() {
  // The vector is built once, on the first call, and reused by every later parse.
  constexpr long long kBig = std::numeric_limits<int>::max();
  static const std::vector<OptionRule> rules = {
      {"port", Number(&Options::port, 0, 65535)},
      {"refresh-token", Text(&Options::refresh_token)},
      {"token-uses", Number(&Options::token_uses, 0, kBig)},
      {"latency-ms", Number(&Options::latency_ms, 0, kBig)},
      {"fail-status", Number(&Options::fail_status, 100, 599)},
      {"fail-count", Number(&Options::fail_count, 0, kBig)},
      {"large-bytes", Number(&Options::large_bytes, 0, 4LL << 30)},
      {"large-path", Text(&Options::large_path)},
      {"large-file", Text(&Options::large_file)},
      // Left out of the usage: bench/run.sh's paced case, the large answer as a network
      // slower than the loopback delivers it.
      {"pace-bytes-per-second", Number(&Options::pace_bytes_per_second, 1, 1LL << 40)},
      {"rate-limit", Number(&Options::rate_limit, 0, kBig)},
      {"log", nullptr, [](Options& options) { options.log = true; }},
      {"help", nullptr, [](Options& options) { options.help = true; }},
  };
  return rules;
}

}  // namespace

// Options are applied in order, so a repeated option keeps its last value. Setting help does not
// stop parsing; deciding what to do with it is left to the caller.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    // A bare "--" passes this check and then fails as "unknown option --" with an empty name.
    if (!arg.starts_with("--")) {
      error = "unexpected argument \"" + args[i] + "\"";
      return std::nullopt;
    }
    arg.remove_prefix(2);
    // Only the first '=' separates the name, so "--large-path=/a=b" gives the value "/a=b".
    std::size_t equals = arg.find('=');
    std::string_view name = arg.substr(0, equals);
    const OptionRule* rule = nullptr;
    for (const OptionRule& candidate : OptionRules()) {
      if (candidate.name == name) rule = &candidate;
    }
    if (rule == nullptr) {
      error = "unknown option --" + std::string(name);
      return std::nullopt;
    }
    if (!rule->set) {
      rule->flag(options);
      continue;
    }
    std::string_view value;
    if (equals != std::string_view::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      // The next argument is taken as the value even if it starts with "--". For example, "--port
      // --log" tries "--log" as a port and fails with a bad value.
      value = args[++i];
    } else {
      error = "option --" + std::string(name) + " needs a value";
      return std::nullopt;
    }
    if (!rule->set(options, value)) {
      error = "bad value \"" + std::string(value) + "\" for --" + std::string(name);
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace sandbox
