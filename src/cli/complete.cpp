#include "cli/complete.h"

#include <algorithm>
#include <string_view>

namespace cli {
namespace {

bool IsTextFlag(const Flag* flag) { return flag != nullptr && flag->kind == FlagKind::kText; }

// The text flag whose value the next word is ("--name" or "-x" alone), if any.
const Flag* FlagTakingNextWord(const Chain& chain, std::string_view word) {
  if (word.starts_with("--")) {
    if (word.find('=') != std::string_view::npos) return nullptr;
    const Flag* flag = chain.LookupFlag(word.substr(2));
    return IsTextFlag(flag) ? flag : nullptr;
  }
  // In a cluster of one-letter flags (-dr), a text flag takes the rest of the
  // word as its value, or the next word when it comes last.
  if (word.size() < 2 || word[0] != '-') return nullptr;
  for (std::size_t i = 1; i < word.size(); ++i) {
    const Flag* flag = chain.LookupShorthand(word[i]);
    if (IsTextFlag(flag)) return i + 1 == word.size() ? flag : nullptr;
  }
  return nullptr;
}

std::vector<const Flag*> AcceptedFlags(const Chain& chain) {
  std::vector<const Flag*> flags = chain.LocalFlagsListed();
  for (const Flag* flag : chain.InheritedFlagsListed()) flags.push_back(flag);
  return flags;
}

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

void AddFlags(const Chain& chain, std::vector<Candidate>& out) {
  for (const Flag* flag : AcceptedFlags(chain)) {
    const std::string description = FirstLine(flag->usage);
    out.push_back({"--" + flag->name, description});
    if (flag->shorthand) out.push_back({std::string("-") + flag->shorthand, description});
  }
}

// The values a text flag is known to take, each behind prefix ("--name=" or
// nothing). typed is the value so far: in a list, the pieces before its last
// comma stay in front, and are not offered again.
void AddValues(const Flag* flag, std::string prefix, std::string_view typed,
               std::vector<Candidate>& out) {
  if (!IsTextFlag(flag)) return;
  std::vector<std::string_view> chosen;
  if (const std::size_t comma = typed.rfind(','); flag->list && comma != std::string_view::npos) {
    prefix.append(typed.substr(0, comma + 1));
    for (std::string_view rest = typed.substr(0, comma + 1); !rest.empty();) {
      const std::size_t end = rest.find(',');
      chosen.push_back(rest.substr(0, end));
      rest.remove_prefix(end + 1);
    }
  }
  const auto add = [&](const std::string& value) {
    if (value.empty() || std::find(chosen.begin(), chosen.end(), value) != chosen.end()) return;
    out.push_back({prefix + value, ""});
  };
  for (const std::string& value : flag->allowed) add(value);
  for (const std::string& value : flag->examples) add(value);
  add(flag->default_text);
}

}  // namespace

std::vector<Candidate> Complete(const Command& root, const Args& words) {
  Chain chain(root);
  const std::string current = words.empty() ? "" : words.back();
  const Flag* value_of = nullptr;  // the flag the current word is the value of
  bool flags_ended = false;        // after "--" every word is an argument
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    const std::string& word = words[i];
    if (value_of) {
      value_of = nullptr;
    } else if (!flags_ended && word == "--") {
      flags_ended = true;
    } else if (!flags_ended && word.starts_with('-')) {
      value_of = FlagTakingNextWord(chain, word);
    } else if (const Command* child = chain.command().FindChild(word)) {
      chain = chain.Child(*child);
    }
  }

  std::vector<Candidate> out;
  if (value_of) {
    AddValues(value_of, "", current, out);
  } else if (!flags_ended && current.starts_with("--") && current.find('=') != std::string::npos) {
    const std::size_t equals = current.find('=');
    const std::string name = current.substr(2, equals - 2);
    AddValues(chain.LookupFlag(name), "--" + name + "=",
              std::string_view(current).substr(equals + 1), out);
  } else if (!flags_ended && current.starts_with('-')) {
    AddFlags(chain, out);
  } else {
    for (const Command* child : chain.command().SortedChildren()) {
      if (child->IsAvailable()) out.push_back({child->Name(), child->short_help});
    }
    // A command without sub-commands has only its flags to offer.
    if (out.empty() && current.empty() && !flags_ended) AddFlags(chain, out);
  }
  std::erase_if(out,
                [&](const Candidate& candidate) { return !candidate.text.starts_with(current); });
  // Stable, so that of two equal texts the first added (and described) stays.
  std::stable_sort(out.begin(), out.end(),
                   [](const Candidate& a, const Candidate& b) { return a.text < b.text; });
  out.erase(std::unique(out.begin(), out.end(),
                        [](const Candidate& a, const Candidate& b) { return a.text == b.text; }),
            out.end());
  return out;
}

}  // namespace cli
