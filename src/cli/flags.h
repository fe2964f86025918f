// Flags of the command-line framework: text and yes/no flags with optional
// one-letter shorthands, kept in definition order.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

enum class FlagKind { kText, kBool };

struct Flag {
  std::string name;
  char shorthand = 0;
  FlagKind kind = FlagKind::kText;
  std::string usage;
  std::string default_value;  // "true"/"false" for yes/no flags
  std::string value;
  bool changed = false;  // given on the command line
  bool required = false;
  bool* bound_bool = nullptr;          // updated whenever a yes/no flag is set
  std::string* bound_text = nullptr;   // updated whenever a text flag is set
};

// Parses a yes/no value the way GNU-style tools accept it (1, t, true, TRUE, ...).
bool ParseBool(std::string_view text, bool& result);

class FlagSet {
 public:
  Flag& AddText(std::string name, std::string default_value, std::string usage, char shorthand = 0);
  Flag& AddBool(std::string name, bool default_value, std::string usage, char shorthand = 0);

  // Sorting is on by default; with it off, listings keep definition order.
  void set_sort(bool sort) { sort_ = sort; }
  bool sort() const { return sort_; }

  Flag* Find(std::string_view name);
  const Flag* Find(std::string_view name) const;
  Flag* FindShorthand(char shorthand);
  const Flag* FindShorthand(char shorthand) const;

  bool empty() const { return flags_.empty(); }
  // Definition order, or by name when sorting is on.
  std::vector<const Flag*> Listed() const;
  std::vector<const Flag*> InDefinitionOrder() const;

 private:
  std::deque<Flag> flags_;  // deque: flag addresses stay valid as flags are added
  bool sort_ = true;
};

// Sets a flag from command-line text; returns an error message or "".
std::string SetFlagValue(Flag& flag, std::string_view text);

// The aligned listing that help and Markdown pages show, one line per flag.
std::string FormatFlagUsages(const std::vector<const Flag*>& flags);

}  // namespace cli
