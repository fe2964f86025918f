#include "cmd/batch/line_planner.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "cmd/root_command.h"
#include "lib/text/terminal.h"

namespace sn {

LinePlanner::LinePlanner()
    : root_(NewRootCommand([this](const ApiCall& call, const cli::Invocation& inv) {
        if (std::optional<std::string> refused = BatchRefusesOutputFlags(inv.flags)) {
          return cli::Outcome::Error(std::move(*refused));
        }
        planned_ = call;
        return cli::Outcome::Done();
      })) {
  // The tools, and batch itself, are no requests: a line naming one is an
  // unknown command, as it is to the single run's tree of leaves.
  std::erase_if(root_.children, [](const cli::Command& child) { return child.hidden; });
}

Result<ApiCall> LinePlanner::Plan(const std::vector<std::string>& words) {
  planned_.reset();
  for (std::ostringstream* stream : {&out_, &err_}) {
    stream->str({});
    stream->clear();
  }
  const cli::Outcome outcome = cli::Execute(root_, words, {out_, err_, TerminalSafe});
  if (planned_) return std::move(*planned_);
  if (outcome.kind() == cli::Outcome::Kind::kFailed) return Error{outcome.message()};
  std::string said = err_.str();
  said = said.substr(0, said.find('\n'));
  if (said.starts_with("Error: ")) said.erase(0, 7);
  if (!said.empty()) return Error{said};
  return Error{"The line shows help instead of sending a request"};
}

}  // namespace sn
