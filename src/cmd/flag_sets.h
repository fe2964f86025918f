// Flags that several commands share, with their exact usage texts.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "cmd/leaf.h"

namespace sn {

// Allowed-value lists that flags of several commands share, in the order
// their usage texts list them.
std::vector<std::string> TrueFalse();
std::vector<std::string> CurrentOrPast();
std::vector<std::string> AssetTypes();  // artist, track, album
std::vector<std::string> SpotifyAppleDeezer();
std::vector<std::string> SpotifyAppleDeezerAmazon();
std::vector<std::string> SpotifyAppleDeezerAmazonYoutube();

// Standard date and paging flags, by flag and wording; all sent under their own names.
LeafFlag StandardSince();
LeafFlag StandardUntil();
LeafFlag StandardLimit();
LeafFlag StandardOffset();
LeafFlag PagingOffset();
LeafFlag StandardLatest();
LeafFlag ChartingDate();

// A statistics series: the flag that picks the statistic (such as StatsField()), then
// since, until, latest and interpolated.
std::vector<LeafFlag> StatsSeries(LeafFlag statistic);
// The statistic of a series whose values the API documentation lists.
LeafFlag StatsField();

// The eighteen playlist-type filter flags, each sent under its own name;
// last_suffix is appended to the last usage text.
std::vector<LeafFlag> PlaylistTypeFilters(std::string_view last_suffix = "");

// The milestone commands' ordering flags (daysAgo, sortColumn, sortOrderDesc,
// grouped) and their star and platform list filters.
std::vector<LeafFlag> MilestoneOrdering();
std::vector<LeafFlag> MilestoneFilters();

// Concatenates flag lists, so a record can write Flags({{...}, PlaylistTypeFilters()}).
std::vector<LeafFlag> Flags(std::initializer_list<std::vector<LeafFlag>> parts);

}  // namespace sn
