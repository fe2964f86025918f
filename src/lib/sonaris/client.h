// Authorised requests against the Sonaris API.
#pragma once

#include <string>

#include "base/result.h"
#include "lib/sonaris/context.h"
#include "lib/sonaris/query.h"

namespace sn {

// Sends one authorised GET of path, with the query string of query (none for
// an empty map), and prints the JSON answer to ctx.out. Fetches an access
// token first when none that can be sent is held; while the status is not
// 200, retries up to ctx.retries_max times with a fresh token, pausing first
// as a 429 or 503 answer's Retry-After asks (up to a minute; a longer pause
// ends the retries).
//
// An Error when the request cannot be made, the answer cannot be read or is
// not a JSON object (or null), or the output cannot be written (a reader that
// went away is no error). An answer whose last status is not 200 is printed
// all the same, then reported as an Error with status 1 that names the
// request, and the refused refresh token when an exchange refused it. An
// Error's message may hold several lines.
[[nodiscard]] Status APIGetRequest(ClientContext& ctx, const std::string& path,
                                   const QueryMap& query);

}  // namespace sn
