// Payloads that are not plain entity lists: time series, audience breakdowns, id and URL
// sets.
#pragma once

#include "json_writer.h"
#include "routes.h"

namespace sandbox {

// One series of daily points per metric between the request's since and until (or the
// last 30 days), or only the latest point when latest=true.
void WriteSeries(JsonWriter& w, const ApiRequest& request, std::string_view metrics);
void WriteAudience(JsonWriter& w, const ApiRequest& request);
void WriteIds(JsonWriter& w, const ApiRequest& request);
void WriteUrls(JsonWriter& w, const ApiRequest& request);
void WriteDates(JsonWriter& w, const ApiRequest& request);
void WriteLastUpdated(JsonWriter& w, const ApiRequest& request);

// The numeric id in a path value, or a stable number made from any other text.
std::int64_t SubjectId(std::string_view value);
// The entity at a position of a list, fixed by the list and the position alone, so that
// pages line up.
std::int64_t ListItemId(const ApiRequest& request, int index);
// The seed of everything an answer invents: the endpoint and its path values, not the query,
// so paging through a list shows one list.
std::uint64_t RequestSeed(const ApiRequest& request);

}  // namespace sandbox
