#pragma once

#include "cmd/group.h"

namespace sn {

GroupRecord ChartsGroup();

// Sends the country it is given as the country of a country chart.
LeafRecord ChartsTikTok();

// The charting date and "latest" of a chart that shows its help unless one of
// them (or, on some charts, "since") is given.
LeafFlag ChartDate();
LeafFlag ChartLatest();

}  // namespace sn
