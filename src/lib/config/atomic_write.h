// Replacing the configuration file so that no reader ever sees half of it, no
// copy of its secrets is left behind, and nothing lands but where it was
// checked.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string_view>

#include "base/result.h"
#include "lib/config/location.h"

namespace sn {

struct FileReplacement {
  std::string_view content;
  std::optional<gid_t> group;  // the replaced file's group, kept where the user may set it
  // Asked last, once the new file is complete and just before it takes the
  // name: an Error leaves the file as it was, and is the result.
  std::function<Status()> confirm;
};

// Replaces the file where names by one of mode 0600 holding the content,
// through a file in the same directory that is complete before it takes the
// name. That file has no name while it is written (O_TMPFILE); where the
// filesystem cannot do that, it is named "<name>.tmp-XXXXXX". No signal that
// can be held lands while such a name exists, so an interrupt, hangup or
// termination leaves either the old file or the new one and no temporary
// file; only SIGKILL can leave one, which RemoveStaleTemporaries removes.
// Fails with "<open|write|rename> <target>: <reason>", the file untouched.
[[nodiscard]] Status ReplaceFile(const ConfigTarget& where, const FileReplacement& replacement);
// The same, always through a named temporary file.
[[nodiscard]] Status ReplaceFileThroughNamedTemporary(const ConfigTarget& where,
                                                      const FileReplacement& replacement);

// Whether name is one that ReplaceFile gives a temporary file for file_name.
bool IsTemporaryName(std::string_view file_name, std::string_view name);
// Removes the temporary files that a killed run left behind. Only while
// holding the file's lock, since a write in progress holds it too.
void RemoveStaleTemporaries(const ConfigTarget& where);

}  // namespace sn
