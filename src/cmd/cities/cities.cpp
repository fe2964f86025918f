/*
 * Declares the cities group as three leaf records, with shared builders for the city id flag and
 * the platform flag. Path flags fill placeholders in the endpoint path and query flags become
 * query keys; the platform flag does both. CitiesGroup passes the function CitiesLeaves itself, so
 * building the records is left to whoever calls it.
 */
#include "cmd/cities/cities.h"

#include <string>
#include <utility>
#include <vector>

namespace sn {
namespace {

// Maps --id onto the :id placeholder, required, with help shown when it is empty.
LeafFlag CityId() { return Path("id", ":id", "Sonaris city id").Required().HelpIfEmpty(); }

// The service wants the platform in the path and in the query alike. The
// usage lists the allowed values as 'a', 'b', ...
LeafFlag Platform(std::vector<std::string> allowed) {
  // Builds the quoted list from the allowed values. For {"youtube", "radio", "shazam"}, i=0 adds
  // "'youtube'" and later steps add ", 'radio'" and ", 'shazam'". An empty vector leaves the text
  // ending after "Allowed values: ".
  std::string usage = "Filter by streaming platform (aka \"source\" in API). Allowed values: ";
  for (std::size_t i = 0; i < allowed.size(); ++i) {
    usage += (i ? ", '" : "'") + allowed[i] + "'";
  }
  // allowed is read by the loop above before it is moved here; moving it first would leave the
  // usage built from a moved-from vector.
  return Path("platform", ":source", std::move(usage))
      .Allowed(std::move(allowed))
      .AlsoQuery("platform")
      .Required()
      .HelpIfEmpty();
}

// top-artists and top-tracks share CityId and Platform but pass different allowed platform lists,
// so each leaf checks its own set.
std::vector<LeafRecord> CitiesLeaves() {
  return {
      {
          // No help here: an empty country sends a bare request.
          .use = "list [flags]",
          .short_help = "Get a list of cities covered, for a specific country code. Response "
                        "payloads may be large depending on the country.",
          .long_help = DocSentence("#api-Search-SearchCity"),
          .example = "  sn cities list --country_code=US\n  sn cities list --country_code=DE",
          .endpoint = endpoints::kCitiesForCountry,
          .flags = {Query("country_code",
                          "Filter by country code in ISO Alpha-2 format. Allowed values: "
                          "'US', 'JP', 'DE', 'CA', ...")
                        .Required()},
      },
      {
          .use = "top-artists [flags]",
          .short_help = "Get top 100 artists for a specific city.",
          .long_help = DocSentence("#api-City-GetTopArtists"),
          .example = "  sn cities top-artists --id=7060 --platform=spotify",
          .endpoint = endpoints::kCitiesTopArtists,
          .flags = {CityId(), Platform({"spotify", "youtube", "shazam", "radio", "instagram"})},
      },
      {
          .use = "top-tracks [flags]",
          .short_help = "Get top 100 tracks for this city.",
          .long_help = DocSentence("#api-City-GetTopTracks"),
          .example = "  sn cities top-tracks --id=7060 --platform=youtube",
          .endpoint = endpoints::kCitiesTopTracks,
          .flags = {CityId(), Platform({"youtube", "radio", "shazam"})},
      },
  };
}

}  // namespace

// The group carries only a name, a short help line and the function that makes its leaves.
GroupRecord CitiesGroup() {
  return {
      .name = "cities",
      .short_help = "Lookup top artists and top tracks for cities",
      .leaves = CitiesLeaves,
  };
}

}  // namespace sn
