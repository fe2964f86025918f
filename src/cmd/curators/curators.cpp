#include "cmd/curators/curators.h"

#include "lib/helpers/command_helpers.h"

namespace sn {

std::unique_ptr<cli::Command> NewCuratorsCommand() {
  auto group = NewGroupCommand("curators", "Lookup information related to curators");
  group->AddCommand(NewCuratorsFanMetricsCommand());
  group->AddCommand(NewCuratorsLinkedUrlsCommand());
  group->AddCommand(NewCuratorsListCommand());
  group->AddCommand(NewCuratorsMetadataCommand());
  group->AddCommand(NewCuratorsPlaylistsCommand());
  return group;
}

}  // namespace sn
