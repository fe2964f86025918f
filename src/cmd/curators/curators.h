#pragma once

#include <memory>

#include "cli/command.h"

namespace sn {

std::unique_ptr<cli::Command> NewCuratorsCommand();
std::unique_ptr<cli::Command> NewCuratorsFanMetricsCommand();
std::unique_ptr<cli::Command> NewCuratorsLinkedUrlsCommand();
std::unique_ptr<cli::Command> NewCuratorsListCommand();
std::unique_ptr<cli::Command> NewCuratorsMetadataCommand();
std::unique_ptr<cli::Command> NewCuratorsPlaylistsCommand();

}  // namespace sn
