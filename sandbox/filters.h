// The filters and the order of a list request, honoured where the listed entities hold
// what a parameter speaks of: a country, a platform, a count, a date.
#pragma once

#include <vector>

#include "entities.h"
#include "routes.h"

namespace sandbox {

// The ids of the whole list, before paging: the first `length` entries of the endpoint's
// stream of entities that pass the request's filters, in the order it asks for. A filter
// looks no further than the first few thousand entries, so a narrow one gives a short list.
std::vector<Id> ListIds(const ApiRequest& request, EntityWriter entity, int length);

}  // namespace sandbox
