#include "cmd/brands/brands.h"

#include "lib/helpers/command_helpers.h"

namespace sn {

std::unique_ptr<cli::Command> NewBrandsCommand() {
  auto group = NewGroupCommand("brands", "Lookup information related to brands");
  group->AddCommand(NewBrandsListCommand());
  group->AddCommand(NewBrandsListByInterestCommand());
  group->AddCommand(NewBrandsMetadataCommand());
  return group;
}

}  // namespace sn
