// Invented names for people, works, places and companies, with the accents and letters of
// many languages, so answers exercise UTF-8 the way real catalogue data does.
#pragma once

#include <string>
#include <string_view>

#include "rng.h"

namespace sandbox {

struct Place {
  std::string_view city;
  std::string_view country_code;
  std::string_view country;
  double latitude;
  double longitude;
  int population;
};

struct Genre {
  int id;
  std::string_view name;
  int parent_id;  // 0 for a top-level genre
};

std::string PersonName(Rng& rng);
std::string ArtistName(Rng& rng);  // a person or a band
std::string TrackTitle(Rng& rng);
std::string AlbumTitle(Rng& rng);
std::string PlaylistName(Rng& rng);
std::string CuratorName(Rng& rng);
std::string BrandName(Rng& rng);
std::string LabelName(Rng& rng);
std::string StationName(Rng& rng);
std::string ShowTitle(Rng& rng);
const Place& PickPlace(Rng& rng);
const Genre& PickGenre(Rng& rng);
std::span<const Genre> Genres();
std::span<const Place> Places();
std::string_view PickPlatform(Rng& rng);

// Lower-case ASCII form of a name for URLs and handles: "Zoë Ångström" -> "zoe-angstrom".
std::string Slug(std::string_view name);

}  // namespace sandbox
