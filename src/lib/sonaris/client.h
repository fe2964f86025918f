// Authorised requests against the Sonaris API.
#pragma once

#include <string>

#include "base/result.h"
#include "lib/sonaris/context.h"
#include "lib/sonaris/pages.h"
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

// The same for every page of a list answer (see GetPages): the first page's
// document with its list holding every item is printed once all have come;
// nothing is printed when a page fails.
[[nodiscard]] Status APIGetAllPages(ClientContext& ctx, const std::string& path,
                                    const QueryMap& query, const Paging& paging);

// One authorised GET of url, with the token and the retries of
// APIGetRequest, unprinted: the body of a 200 answer. An Error that names
// url otherwise, with status 1 when an answer other than 200 came.
[[nodiscard]] Result<std::string> APIGetAnswer(ClientContext& ctx, const std::string& url);

// An access token in ctx.api that can be sent: the one held, else one
// exchange (shared with parallel runs as APIGetRequest shares it).
[[nodiscard]] Status HoldAccessToken(ClientContext& ctx);
// Replaces the access token held, which the service refused.
[[nodiscard]] Status RenewAccessToken(ClientContext& ctx);

}  // namespace sn
