#pragma once

#include "cmd/flag_sets.h"

namespace sn {

GroupSpec ChartsGroup();

// Sends the country it is given as the country of a country chart.
LeafSpec ChartsTikTok();

// The charting date and "latest" of a chart that shows its help unless one of
// them (or, on some charts, "since") is given.
LeafFlag ChartDate();
LeafFlag ChartLatest();

}  // namespace sn
