// Flags of the command-line framework: declarations (text and yes/no flags
// with optional one-letter shorthands, kept in definition order) and the
// values one command line gives them. Declarations never change once the
// tree is built; parsing fills a FlagValues instead.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace cli {

enum class FlagKind { kText, kBool };

struct Flag {
  std::string name;
  char shorthand = 0;
  FlagKind kind = FlagKind::kText;
  std::string usage;
  std::string default_text;   // text flags
  bool default_bool = false;  // yes/no flags
  bool required = false;      // must be given on the command line, even when empty
  // Text flags: the values the flag accepts, which completion offers and man
  // pages list; empty when any value is accepted. Parsing does not check them.
  std::vector<std::string> allowed;
  // Text flags that accept other values too: some that the usage names, which
  // completion offers.
  std::vector<std::string> examples;
  // Text flags: the value is a comma-separated list, completed piece by piece.
  bool list = false;
  // Left out of help and Markdown pages, whose texts are fixed; still parsed,
  // completed and listed in man pages.
  bool hidden = false;
};

// Parses a yes/no value the way GNU-style tools accept it (1, t, true, TRUE, ...).
std::optional<bool> ParseBool(std::string_view text);

class FlagSet {
 public:
  Flag& AddText(std::string name, std::string default_value, std::string usage, char shorthand = 0);
  Flag& AddBool(std::string name, bool default_value, std::string usage, char shorthand = 0);

  // Sorting is on by default; with it off, listings keep definition order.
  void set_sort(bool sort) { sort_ = sort; }
  bool sort() const { return sort_; }

  const Flag* Find(std::string_view name) const;
  const Flag* FindShorthand(char shorthand) const;

  bool empty() const { return flags_.empty(); }
  const std::vector<Flag>& InDefinitionOrder() const { return flags_; }
  // Definition order, or by name when sorting is on.
  std::vector<const Flag*> Listed() const;

 private:
  std::vector<Flag> flags_;
  bool sort_ = true;
};

// The value of every flag a command accepts, for one command line: what was
// typed, or the declared default.
class FlagValues {
 public:
  // Adds a flag at its default value; a later declaration of the same name is ignored.
  void Declare(const Flag& flag);
  // Sets a declared flag from command-line text; an undeclared name is an
  // unknown flag, and a failure leaves the value as it was.
  [[nodiscard]] sn::Status Set(std::string_view name, std::string_view text);

  // The value of a text flag, or nullptr when no text flag of that name exists.
  const std::string* Text(std::string_view name) const;
  // The value of a yes/no flag, or nothing when no yes/no flag of that name exists.
  std::optional<bool> Bool(std::string_view name) const;
  // Whether the flag was given on the command line.
  bool Changed(std::string_view name) const;

 private:
  struct Entry {
    const Flag* flag;
    std::string text;
    bool boolean = false;
    bool changed = false;
  };
  const Entry* Find(std::string_view name) const;
  std::vector<Entry> entries_;
};

// flags without the hidden ones, for help and Markdown pages.
std::vector<const Flag*> ShownFlags(std::vector<const Flag*> flags);

// The aligned listing that help and Markdown pages show, one line per flag.
std::string FormatFlagUsages(const std::vector<const Flag*>& flags);

}  // namespace cli
