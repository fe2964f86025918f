/*
 * Global settings for the run, with the same defaults as Settings.
 */
#include "lib/sonaris/settings.h"

namespace sn {

ApiSettings ApiConfig;
long long RetriesMax = 3;
long long RetriesDelayMs = 500;
bool Debug = false;
bool Verbose = false;
long long TimeoutMs = 0;

}  // namespace sn
