// Authorised requests against the Sonaris API.
#pragma once

#include <string>

#include "lib/sonaris/query.h"

namespace sn {

// Sends one authorised GET of path (retrying with a fresh access token while
// the status is not 200) and prints the JSON answer. With no query map the
// request carries no query string. Ends the process with status 1 on failure,
// and also after printing an answer whose final status is not 200.
void APIGetRequest(const std::string& path);
void APIGetRequest(const std::string& path, const QueryMap& query);

// Fetches an access token when none is held.
void GetAccessToken();
// Exchanges the refresh token for an access token and saves it.
std::string FetchNewAccessToken();

}  // namespace sn
