/*
 * Gives Command its queries over the tree and maps a Status to an Outcome.
 */
#include "cli/command.h"

#include <algorithm>

namespace cli {

Outcome OutcomeOf(const sn::Status& status) {
  if (status) return Outcome::Done();
  // A failure keeps its message, exit status and kind. A success becomes Done with status 0.
  return Outcome::Failed(status.error().message, status.error().status, status.error().kind);
}

// With no blank in use, the whole use is the name.
std::string Command::Name() const { return use.substr(0, use.find(' ')); }

const Command* Command::FindChild(std::string_view name) const {
  const auto it = std::find_if(children.begin(), children.end(),
                               [name](const Command& child) { return child.Name() == name; });
  return it == children.end() ? nullptr : &*it;
}

std::vector<const Command*> Command::SortedChildren() const {
  std::vector<const Command*> result;
  result.reserve(children.size());
  for (const Command& child : children) result.push_back(&child);
  std::stable_sort(result.begin(), result.end(),
                   [](const Command* a, const Command* b) { return a->Name() < b->Name(); });
  return result;
}

bool Command::HasAvailableSubCommands() const {
  return std::any_of(children.begin(), children.end(),
                     [](const Command& child) { return child.IsAvailable(); });
}

// Availability is recursive: a command with no handler is shown only if some child is available.
bool Command::IsAvailable() const { return !hidden && (Runnable() || HasAvailableSubCommands()); }

}  // namespace cli
