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

void AddFlags(const Chain& chain, std::vector<std::string>& out) {
  for (const Flag* flag : AcceptedFlags(chain)) {
    out.push_back("--" + flag->name);
    if (flag->shorthand) out.push_back(std::string("-") + flag->shorthand);
  }
}

void AddDefault(const Flag* flag, const std::string& prefix, std::vector<std::string>& out) {
  if (IsTextFlag(flag) && !flag->default_text.empty()) out.push_back(prefix + flag->default_text);
}

}  // namespace

std::vector<std::string> Complete(const Command& root, const Args& words) {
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

  std::vector<std::string> out;
  if (value_of) {
    AddDefault(value_of, "", out);
  } else if (!flags_ended && current.starts_with("--") && current.find('=') != std::string::npos) {
    const std::string name = current.substr(2, current.find('=') - 2);
    AddDefault(chain.LookupFlag(name), "--" + name + "=", out);
  } else if (!flags_ended && current.starts_with('-')) {
    AddFlags(chain, out);
  } else {
    for (const Command* child : chain.command().SortedChildren()) {
      if (child->IsAvailable()) out.push_back(child->Name());
    }
    // A command without sub-commands has only its flags to offer.
    if (out.empty() && current.empty() && !flags_ended) AddFlags(chain, out);
  }
  std::erase_if(out, [&](const std::string& candidate) { return !candidate.starts_with(current); });
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace cli
