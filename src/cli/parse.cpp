/*
 * Reads a command line in two passes. FindCommand walks the words from the root, descending while
 * plain words name children and collecting everything else into rest. A flag word's value is
 * copied along with it, so that value is never mistaken for a command word. ParseFlags then reads
 * rest against the found chain: it starts from the chain's defaults, hands long flags to
 * SetLongFlag and short groups to SetShortFlags, and keeps the other words as positional
 * arguments. Both passes stop treating words as flags at "--".
 */
#include "cli/parse.h"

namespace cli {
namespace {

// A lone "-" is one character long, so it is not flag-like and counts as a plain word.
bool IsFlagLike(const std::string& arg) { return arg.size() > 1 && arg[0] == '-'; }

// Whether a flag word takes the following word as its value, judged with the
// flags known at the current level of the descent (an unknown flag is assumed to).
bool ConsumesNextWord(const Chain& chain, const std::string& arg) {
  // A word such as "--id=5" carries its own value, so the next word stays free.
  if (arg.find('=') != std::string::npos) return false;
  if (arg.starts_with("--")) {
    const Flag* flag = chain.LookupFlag(std::string_view(arg).substr(2));
    return !flag || flag->kind == FlagKind::kText;
  }
  // Only a single letter such as "-o" is judged here; a longer group is not.
  if (arg.size() != 2) return false;
  const Flag* flag = chain.LookupShorthand(arg[1]);
  return !flag || flag->kind == FlagKind::kText;
}

// Sets one long flag and, when it takes the next word as its value, advances i past that word.
// "--id=5" sets id to "5", "--verbose" on a bool flag sets "true", and "--id 5" takes "5" and
// moves i on by one.
sn::Status SetLongFlag(const Chain& chain, FlagValues& values, const Args& words, std::size_t& i) {
  const std::string body = words[i].substr(2);
  const std::size_t eq = body.find('=');
  const std::string name = body.substr(0, eq);
  // A word "--" followed by "=" gives an empty name, which is rejected rather than looked up.
  if (name.empty()) return sn::Error{"bad flag syntax: " + words[i]};
  const Flag* flag = chain.LookupFlag(name);
  if (!flag) return sn::Error{"unknown flag: --" + name};
  // An explicit value wins even for a bool flag, so "--verbose=false" works and "--id=" sets the
  // empty string.
  if (eq != std::string::npos) return values.Set(name, std::string_view(body).substr(eq + 1));
  if (flag->kind == FlagKind::kBool) return values.Set(name, "true");
  // A text flag that is the last word has nothing to take.
  if (i + 1 >= words.size()) return sn::Error{"flag needs an argument: --" + name};
  return values.Set(name, words[++i]);
}

// Walks the letters after '-'. A bool letter sets "true" and goes on to the next letter. The first
// text letter takes the rest of the group, dropping one leading '=', or else the next word, and
// ends the group. "-vi5" sets v to "true" and i to "5"; "-vi 5" does the same and advances i.
sn::Status SetShortFlags(const Chain& chain, FlagValues& values, const Args& words,
                         std::size_t& i) {
  const std::string& group = words[i];
  for (std::size_t j = 1; j < group.size(); ++j) {
    const char letter = group[j];
    const Flag* flag = chain.LookupShorthand(letter);
    if (!flag) {
      return sn::Error{std::string("unknown shorthand flag: '") + letter + "' in " + group};
    }
    const std::string_view after = std::string_view(group).substr(j + 1);
    if (flag->kind == FlagKind::kBool) {
      // "-v=false" gives the bool its value from the rest of the group and ends the group there.
      if (after.starts_with('=')) return values.Set(flag->name, after.substr(1));
      if (sn::Status set = values.Set(flag->name, "true"); !set) return set;
      continue;
    }
    if (!after.empty()) {
      return values.Set(flag->name, after.starts_with('=') ? after.substr(1) : after);
    }
    if (i + 1 >= words.size()) {
      return sn::Error{std::string("flag needs an argument: '") + letter + "' in " + group};
    }
    return values.Set(flag->name, words[++i]);
  }
  return sn::Success();
}

}  // namespace

// Once a plain word names no child, descending stays false for good. Later words that match a
// child's name then go to rest as ordinary arguments.
Found FindCommand(const Command& root, const Args& args) {
  Found found{.chain = Chain(root)};
  bool descending = true;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--") {
      // "--" itself is kept in rest so that ParseFlags still sees where the flags end.
      found.rest.insert(found.rest.end(), args.begin() + static_cast<std::ptrdiff_t>(i),
                        args.end());
      break;
    }
    if (IsFlagLike(arg)) {
      found.rest.push_back(arg);
      // For "--id fruit", "fruit" is copied as the flag's value instead of selecting a child named
      // fruit. A flag that is the last word is copied alone.
      if (ConsumesNextWord(found.chain, arg) && i + 1 < args.size()) {
        found.rest.push_back(args[++i]);
      }
      continue;
    }
    if (descending) {
      if (const Command* child = found.chain.command().FindChild(arg)) {
        found.chain = found.chain.Child(*child);
        continue;
      }
      descending = false;
      // Only the first word that names no child is recorded, since descending is off afterwards.
      found.stray_word = arg;
    }
    found.rest.push_back(arg);
  }
  return found;
}

sn::Result<Parsed> ParseFlags(const Chain& chain, const Args& words) {
  // Defaults are filled in first, so any flag on the line overrides them.
  Parsed result{.values = chain.DefaultValues()};
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word == "--") {
      // The +1 drops "--" itself; every word after it is positional, even one that starts with
      // '-'.
      result.positional.insert(result.positional.end(),
                               words.begin() + static_cast<std::ptrdiff_t>(i) + 1, words.end());
      break;
    }
    if (word.starts_with("--")) {
      if (sn::Status set = SetLongFlag(chain, result.values, words, i); !set) return set.error();
    } else if (IsFlagLike(word)) {
      if (sn::Status set = SetShortFlags(chain, result.values, words, i); !set) return set.error();
    } else {
      result.positional.push_back(word);
    }
  }
  return result;
}

}  // namespace cli
