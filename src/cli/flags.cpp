#include "cli/flags.h"

#include <algorithm>
#include <array>

namespace cli {

bool ParseBool(std::string_view text, bool& result) {
  static constexpr std::array<std::string_view, 6> kTrue = {"1", "t", "T", "true", "TRUE", "True"};
  static constexpr std::array<std::string_view, 6> kFalse = {"0", "f", "F", "false", "FALSE", "False"};
  if (std::find(kTrue.begin(), kTrue.end(), text) != kTrue.end()) {
    result = true;
    return true;
  }
  if (std::find(kFalse.begin(), kFalse.end(), text) != kFalse.end()) {
    result = false;
    return true;
  }
  return false;
}

Flag& FlagSet::AddText(std::string name, std::string default_value, std::string usage, char shorthand) {
  Flag& flag = flags_.emplace_back();
  flag.name = std::move(name);
  flag.shorthand = shorthand;
  flag.kind = FlagKind::kText;
  flag.usage = std::move(usage);
  flag.default_value = default_value;
  flag.value = std::move(default_value);
  return flag;
}

Flag& FlagSet::AddBool(std::string name, bool default_value, std::string usage, char shorthand) {
  Flag& flag = AddText(std::move(name), default_value ? "true" : "false", std::move(usage), shorthand);
  flag.kind = FlagKind::kBool;
  return flag;
}

Flag* FlagSet::Find(std::string_view name) {
  for (Flag& flag : flags_) {
    if (flag.name == name) return &flag;
  }
  return nullptr;
}

const Flag* FlagSet::Find(std::string_view name) const {
  return const_cast<FlagSet*>(this)->Find(name);
}

Flag* FlagSet::FindShorthand(char shorthand) {
  for (Flag& flag : flags_) {
    if (flag.shorthand != 0 && flag.shorthand == shorthand) return &flag;
  }
  return nullptr;
}

const Flag* FlagSet::FindShorthand(char shorthand) const {
  return const_cast<FlagSet*>(this)->FindShorthand(shorthand);
}

std::vector<const Flag*> FlagSet::InDefinitionOrder() const {
  std::vector<const Flag*> result;
  result.reserve(flags_.size());
  for (const Flag& flag : flags_) result.push_back(&flag);
  return result;
}

std::vector<const Flag*> FlagSet::Listed() const {
  std::vector<const Flag*> result = InDefinitionOrder();
  if (sort_) {
    std::stable_sort(result.begin(), result.end(),
                     [](const Flag* a, const Flag* b) { return a->name < b->name; });
  }
  return result;
}

std::string SetFlagValue(Flag& flag, std::string_view text) {
  if (flag.kind == FlagKind::kBool) {
    bool parsed = false;
    if (!ParseBool(text, parsed)) {
      std::string shown = flag.shorthand ? std::string("-") + flag.shorthand + ", --" + flag.name
                                         : "--" + flag.name;
      return "invalid argument \"" + std::string(text) + "\" for \"" + shown +
             "\" flag: expected true or false";
    }
    flag.value = parsed ? "true" : "false";
    if (flag.bound_bool) *flag.bound_bool = parsed;
  } else {
    flag.value = std::string(text);
    if (flag.bound_text) *flag.bound_text = flag.value;
  }
  flag.changed = true;
  return "";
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
    const bool zero_default = flag.default_value.empty() ||
                              (flag.kind == FlagKind::kBool && flag.default_value == "false");
    if (!zero_default) {
      out += flag.kind == FlagKind::kText ? " (default \"" + flag.default_value + "\")"
                                          : " (default " + flag.default_value + ")";
    }
    out += '\n';
  }
  return out;
}

}  // namespace cli
