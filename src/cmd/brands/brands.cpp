#include "cmd/brands/brands.h"

#include "lib/helpers/command_helpers.h"

namespace sn {

std::unique_ptr<cli::Command> NewBrandsCommand() {
  auto group = NewGroupCommand("brands", "Lookup information related to brands");
  return group;
}

}  // namespace sn
