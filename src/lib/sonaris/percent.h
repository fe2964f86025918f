// Percent-encoding lives in lib/text/percent.h; this header only keeps older
// includes working and can go once none is left.
#pragma once

#include "lib/text/percent.h"
