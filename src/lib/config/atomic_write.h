// Replacing the configuration file so that no reader ever sees half of it and
// no copy of its secrets is left behind.
#pragma once

#include <filesystem>
#include <string_view>

#include "base/result.h"

namespace sn {

// Replaces target by a file of mode 0600 holding content, through a file in
// the same directory that is complete before it takes target's name. That
// file has no name while it is written (O_TMPFILE); where the filesystem
// cannot do that, it is named "<target>.tmp-XXXXXX". No signal that can be
// held lands while such a name exists, so an interrupt, hangup or
// termination leaves either the old file or the new one and no temporary
// file; only SIGKILL can leave one, which RemoveStaleTemporaries removes.
// Fails with "<open|write|rename> <target>: <reason>", target untouched.
[[nodiscard]] Status ReplaceFile(const std::filesystem::path& target, std::string_view content);
// The same, always through a named temporary file.
[[nodiscard]] Status ReplaceFileThroughNamedTemporary(const std::filesystem::path& target,
                                                      std::string_view content);

// Whether name is one that ReplaceFile gives a temporary file for target.
bool IsTemporaryName(const std::filesystem::path& target, std::string_view name);
// Removes the temporary files of target that a killed run left behind. Only
// while holding the target's lock, since a write in progress holds it too.
void RemoveStaleTemporaries(const std::filesystem::path& target);

}  // namespace sn
