#pragma once

#include "cmd/group.h"

namespace sn {

GroupRecord TracksGroup();

// Shows help only when short of two positional arguments.
LeafRecord TracksCharts();

// The required `id` of the commands that look up one Sonaris track.
LeafFlag TrackId();

}  // namespace sn
