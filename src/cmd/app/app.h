// The program's top: runs sn on the process's arguments and streams.
#pragma once

namespace sn {

// Returns the exit status. The only place where a failure becomes a message
// on standard error and an exit status.
int RunApp(int argc, char** argv);

}  // namespace sn
