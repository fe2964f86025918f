#pragma once

#include "cmd/flag_sets.h"

namespace sn {

GroupSpec TracksGroup();

// Shows help only when short of two positional arguments.
LeafSpec TracksCharts();

// The required `id` of the commands that look up one Sonaris track.
LeafFlag TrackId();

}  // namespace sn
