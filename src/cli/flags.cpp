/*
 * Flag declarations live in FlagSet, and the values of one command line live in FlagValues, whose
 * entries point back at those declarations. AddText and AddBool hand back the stored Flag so
 * callers can set its other fields. Lookups are linear scans in definition order, so the first
 * flag of a duplicated name wins. FormatFlagUsages renders a list of flag pointers as aligned help
 * lines, and ShownFlags filters that list first.
 */
#include "cli/flags.h"

#include <algorithm>
#include <array>

namespace cli {
namespace {

bool ByName(const Flag* a, const Flag* b) { return a->name < b->name; }

// How errors name a flag: "-d, --debug" or "--debug".
std::string ShownName(const Flag& flag) {
  // For shorthand 'd' and name "debug", the result is "-d, --debug".
  return flag.shorthand ? std::string("-") + flag.shorthand + ", --" + flag.name : "--" + flag.name;
}

}  // namespace

// Only these exact spellings are accepted, so "yes", "tRUE" and the empty string all give nullopt.
std::optional<bool> ParseBool(std::string_view text) {
  static constexpr std::array<std::string_view, 6> kTrue = {"1", "t", "T", "true", "TRUE", "True"};
  static constexpr std::array<std::string_view, 6> kFalse = {"0",     "f",     "F",
                                                             "false", "FALSE", "False"};
  if (std::find(kTrue.begin(), kTrue.end(), text) != kTrue.end()) return true;
  if (std::find(kFalse.begin(), kFalse.end(), text) != kFalse.end()) return false;
  return std::nullopt;
}

// The reference points into flags_ and stays valid only until the set's next Add, because
// emplace_back may reallocate.
Flag& FlagSet::AddText(std::string name, std::string default_value, std::string usage,
                       char shorthand) {
  return flags_.emplace_back(Flag{.name = std::move(name),
                                  .shorthand = shorthand,
                                  .kind = FlagKind::kText,
                                  .usage = std::move(usage),
                                  .default_text = std::move(default_value)});
}

Flag& FlagSet::AddBool(std::string name, bool default_value, std::string usage, char shorthand) {
  return flags_.emplace_back(Flag{.name = std::move(name),
                                  .shorthand = shorthand,
                                  .kind = FlagKind::kBool,
                                  .usage = std::move(usage),
                                  .default_bool = default_value});
}

const Flag* FlagSet::Find(std::string_view name) const {
  const auto it = std::find_if(flags_.begin(), flags_.end(),
                               [name](const Flag& flag) { return flag.name == name; });
  return it == flags_.end() ? nullptr : &*it;
}

const Flag* FlagSet::FindShorthand(char shorthand) const {
  // A shorthand of 0 means the flag has none, so without this check a lookup of 0 would match
  // every flag without one.
  if (shorthand == 0) return nullptr;
  const auto it = std::find_if(flags_.begin(), flags_.end(), [shorthand](const Flag& flag) {
    return flag.shorthand == shorthand;
  });
  return it == flags_.end() ? nullptr : &*it;
}

std::vector<const Flag*> FlagSet::Listed() const {
  std::vector<const Flag*> result;
  result.reserve(flags_.size());
  for (const Flag& flag : flags_) result.push_back(&flag);
  // The sort is stable, so flags with equal names keep their definition order.
  if (sort_) std::stable_sort(result.begin(), result.end(), ByName);
  return result;
}

void FlagValues::Declare(const Flag& flag) {
  if (Find(flag.name)) return;
  // The entry stores the Flag's address, so the FlagSet must outlive these values and must not
  // gain flags meanwhile.
  entries_.push_back({.flag = &flag, .text = flag.default_text, .boolean = flag.default_bool});
}

sn::Status FlagValues::Set(std::string_view name, std::string_view text) {
  const Entry* found = Find(name);
  if (!found) return sn::Error{"unknown flag: --" + std::string(name)};
  // Find is const, so the entry's index is recovered from the pointer to get a writable Entry.
  Entry& entry = entries_[static_cast<std::size_t>(found - entries_.data())];
  // A bool value that fails to parse returns before any field changes. A text flag takes any text,
  // including the empty string.
  if (entry.flag->kind == FlagKind::kBool) {
    const std::optional<bool> parsed = ParseBool(text);
    if (!parsed) {
      return sn::Error{"invalid argument \"" + std::string(text) + "\" for \"" +
                       ShownName(*entry.flag) + "\" flag: expected true or false"};
    }
    entry.boolean = *parsed;
  } else {
    entry.text = std::string(text);
  }
  // Changed is set even when the value given equals the default.
  entry.changed = true;
  return sn::Success();
}

const std::string* FlagValues::Text(std::string_view name) const {
  const Entry* entry = Find(name);
  return entry && entry->flag->kind == FlagKind::kText ? &entry->text : nullptr;
}

std::optional<bool> FlagValues::Bool(std::string_view name) const {
  const Entry* entry = Find(name);
  if (!entry || entry->flag->kind != FlagKind::kBool) return std::nullopt;
  return entry->boolean;
}

bool FlagValues::Changed(std::string_view name) const {
  const Entry* entry = Find(name);
  return entry && entry->changed;
}

const FlagValues::Entry* FlagValues::Find(std::string_view name) const {
  const auto it = std::find_if(entries_.begin(), entries_.end(),
                               [name](const Entry& entry) { return entry.flag->name == name; });
  return it == entries_.end() ? nullptr : &*it;
}

std::vector<const Flag*> ShownFlags(std::vector<const Flag*> flags) {
  std::erase_if(flags, [](const Flag* flag) { return flag->hidden; });
  return flags;
}

std::string FormatFlagUsages(const std::vector<const Flag*>& flags) {
  std::vector<std::string> heads;
  std::size_t width = 0;
  for (const Flag* flag : flags) {
    std::string head = flag->shorthand ? std::string("  -") + flag->shorthand + ", --" + flag->name
                                       : "      --" + flag->name;
    if (flag->kind == FlagKind::kText) head += " string";
    width = std::max(width, head.size());
    heads.push_back(std::move(head));
  }
  std::string out;
  for (std::size_t i = 0; i < flags.size(); ++i) {
    const Flag& flag = *flags[i];
    out += heads[i];
    out.append(width - heads[i].size() + 3, ' ');
    out += flag.usage;
    // An empty text default or a false bool default adds no default note.
    if (flag.kind == FlagKind::kText && !flag.default_text.empty()) {
      out += " (default \"" + flag.default_text + "\")";
    } else if (flag.kind == FlagKind::kBool && flag.default_bool) {
      out += " (default true)";
    }
    out += '\n';
  }
  return out;
}

}  // namespace cli
