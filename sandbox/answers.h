// The JSON answer to a matched GET: a payload shaped after the endpoint, wrapped with the
// paging it applied and an echo of the request, so a client can see what it asked for.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "routes.h"

namespace sandbox {

// An endpoint without a recipe of its own answers a plain series.
std::string AnswerBody(const ApiRequest& request);

// A track list of about `bytes` bytes, whatever the request's paging.
std::string LargeBody(const ApiRequest& request, std::size_t bytes);

}  // namespace sandbox
