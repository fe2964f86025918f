/*
 * Writes each kind of entity as a JSON object whose figures are all drawn from an Rng seeded by
 * the kind's name and the id, so the same id always yields the same object. Each writer draws in a
 * fixed order, so moving, adding or removing a draw shifts every later value of that entity.
 * Related entities get ids from the same stream and are written either as a short {id, name}
 * reference or in full through their own writer, which starts its own stream.
 */
#include "entities.h"

#include <array>
#include <string>

#include "calendar.h"
#include "names.h"
#include "rng.h"

namespace sandbox {
namespace {

using Words = std::span<const std::string_view>;

// These word lists are drawn with rng.Pick, so their order is part of the output and reordering
// one changes existing entities.
constexpr std::array<std::string_view, 5> kStages = {"undiscovered", "developing", "mid-level",
                                                     "mainstream", "superstar"};
constexpr std::array<std::string_view, 4> kTrends = {"decline", "steady", "growth",
                                                     "explosive growth"};
constexpr std::array<std::string_view, 5> kCertifications = {"Gold", "Platinum", "2× Platinum",
                                                             "Diamond", "Multi-Platinum"};
constexpr std::array<std::string_view, 6> kFormats = {
    "Top 40", "Adult Contemporary", "Rock", "Latin", "Jazz", "Hot AC"};
constexpr std::array<std::string_view, 6> kCategories = {"Fashion",    "Beverages",  "Automotive",
                                                         "Sportswear", "Technology", "Cosmetics"};

Rng EntityRng(std::string_view kind, Id id) {
  // The kind goes into the hash, so artist 7 and track 7 start different streams.
  return Rng(HashText(kind, static_cast<std::uint64_t>(id) * 0x9e3779b97f4a7c15ull));
}

// Ids of related entities come from the entity's own stream, so they too never change.
Id OtherId(Rng& rng) { return rng.Between(1000, 9'999'999); }

// ArtistName is also the first draw of WriteArtist's stream, so a reference shows the same name as
// the full artist object; this holds only while it stays the first draw there.
std::string ArtistNameOf(Id id) {
  Rng rng = EntityRng("artist", id);
  return ArtistName(rng);
}

// Matches the name WriteTrack draws first from the same seed.
std::string TrackTitleOf(Id id) {
  Rng rng = EntityRng("track", id);
  return TrackTitle(rng);
}

// kToday minus a draw of 0 to days_back days.
Day DayWithin(Rng& rng, int days_back) {
  return kToday - std::chrono::days{rng.Between(0, days_back)};
}

std::string PlatformCode(Rng& rng, std::size_t length) {
  static constexpr std::string_view kAlphabet =
      "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  std::string code;
  // Each character is the draw taken modulo 62, the alphabet's length.
  for (std::size_t i = 0; i < length; ++i) code += kAlphabet[rng.Next() % kAlphabet.size()];
  return code;
}

void WriteGenreRef(JsonWriter& w, const Genre& genre) {
  w.BeginObject().Field("id", genre.id).Field("name", genre.name).EndObject();
}

void WritePlaceRef(JsonWriter& w, const Place& place) {
  w.BeginObject().Field("name", place.city).Field("code2", place.country_code).EndObject();
}

}  // namespace

void WriteArtistRef(JsonWriter& w, Id id) {
  w.BeginObject().Field("id", id).Field("name", ArtistNameOf(id)).EndObject();
}

void WriteTrackRef(JsonWriter& w, Id id) {
  w.BeginObject().Field("id", id).Field("name", TrackTitleOf(id)).EndObject();
}

void WriteArtist(JsonWriter& w, Id id) {
  Rng rng = EntityRng("artist", id);
  std::string name = ArtistName(rng);
  const Place& home = PickPlace(rng);
  w.BeginObject().Field("id", id).Field("name", name);
  w.Field("code2", home.country_code).Key("hometown_city");
  WritePlaceRef(w, home);
  // Genres follow one another in the table from a random start, so none repeats.
  std::span<const Genre> genres = Genres();
  // With 16 genres, a start of 14 and two secondaries give 14, then (14+5)%16 = 3 and (14+10)%16 =
  // 8; steps of 5, 10 and 15 never reach a multiple of 16.
  std::size_t first = rng.Next() % genres.size();
  w.Key("genres").BeginObject().Key("primary");
  WriteGenreRef(w, genres[first]);
  w.Key("secondary").BeginArray();
  for (std::int64_t i = 1, n = rng.Between(0, 3); i <= n; ++i)
    WriteGenreRef(w, genres[(first + i * 5) % genres.size()]);
  w.EndArray().EndObject();
  w.Field("sonaris_score", rng.Real(20, 99.9)).Field("rank", rng.Between(1, 250000));
  w.Key("career_status").BeginObject();
  w.Field("stage", rng.Pick(Words(kStages))).Field("trend", rng.Pick(Words(kTrends))).EndObject();
  w.Field("verified", rng.Chance(0.6));
  // The Chance draw comes first, and LabelName draws only when a label is written, so every later
  // value depends on which branch ran.
  if (rng.Chance(0.3)) {
    w.Field("record_label", nullptr);
  } else {
    w.Field("record_label", LabelName(rng));
  }
  w.Field("spotify_followers", rng.Between(1200, 48'000'000))
      .Field("monthly_listeners", rng.Between(900, 85'000'000));
  // The image path runs the drawn name through Slug, so it changes whenever the name does.
  w.Field("image_url", "https://img.sonaris.example/artist/" + Slug(name) + ".jpg");
  w.Field("created_at", IsoDate(DayWithin(rng, 3000))).EndObject();
}

void WriteTrack(JsonWriter& w, Id id) {
  Rng rng = EntityRng("track", id);
  std::string name = TrackTitle(rng);
  // Kept to about 220 bytes, the size of a track in the service's big list answers.
  w.BeginObject().Field("id", id).Field("name", name).Key("artists").BeginArray();
  // Most tracks have one artist and about one in ten has two; each artist is a fresh id from this
  // track's stream.
  for (int i = rng.Chance(0.1) ? 2 : 1; i > 0; --i) WriteArtistRef(w, OtherId(rng));
  w.EndArray().Field("release_date", IsoDate(DayWithin(rng, 9000)));
  w.Field("duration_ms", rng.Between(95'000, 420'000)).Field("explicit", rng.Chance(0.25));
  w.Field("score", rng.Real(5, 99.99));
  w.Field("streams", rng.Between(1000, 2'900'000'000));
  if (rng.Chance(0.35)) {
    w.Field("tiktok_posts", nullptr);
  } else {
    w.Field("tiktok_posts", rng.Between(0, 4'000'000));
  }
  w.EndObject();
}

void WriteAlbum(JsonWriter& w, Id id) {
  Rng rng = EntityRng("album", id);
  w.BeginObject().Field("id", id).Field("name", AlbumTitle(rng));
  // A 12-digit number written as a string.
  w.Field("upc", std::to_string(rng.Between(100'000'000'000, 999'999'999'999)));
  w.Field("release_date", IsoDate(DayWithin(rng, 9000))).Field("label", LabelName(rng));
  w.Key("artists").BeginArray();
  WriteArtistRef(w, OtherId(rng));
  w.EndArray();
  w.Field("tracks_count", rng.Between(4, 24)).Field("score", rng.Real(5, 99.99));
  w.Field("total_plays", rng.Between(10'000, 5'000'000'000)).EndObject();
}

void WritePlaylist(JsonWriter& w, Id id) {
  Rng rng = EntityRng("playlist", id);
  std::string name = PlaylistName(rng);
  // Drawn before the owner, so an editorial playlist skips the CuratorName draw and shows a fixed
  // owner name.
  bool editorial = rng.Chance(0.3);
  w.BeginObject().Field("id", id).Field("name", name).Field("platform", PickPlatform(rng));
  w.Field("platform_id", PlatformCode(rng, 22));
  w.Key("owner")
      .BeginObject()
      .Field("id", OtherId(rng))
      .Field("name", editorial ? "Sonaris Editorial" : CuratorName(rng))
      .EndObject();
  w.Field("followers", rng.Between(12, 35'000'000)).Field("tracks_count", rng.Between(10, 300));
  w.Field("editorial", editorial).Field("code2", PickPlace(rng).country_code);
  w.Field("last_updated", IsoDateTime(DayWithin(rng, 60), static_cast<int>(rng.Between(0, 1439))));
  if (rng.Chance(0.4)) {
    w.Field("description", nullptr);
  } else {
    // A second PlaylistName draw, separate from the playlist's own name.
    w.Field("description",
            "Die besten Songs für deinen " + std::string(PlaylistName(rng)) + " – updated weekly.");
  }
  w.Key("tags").BeginArray();
  std::size_t first = rng.Next() % Genres().size();
  // Tags step by 3 through the genre table from a random start; one to three such steps stay
  // distinct among 16 genres.
  for (std::int64_t i = 0, n = rng.Between(1, 3); i < n; ++i)
    WriteGenreRef(w, Genres()[(first + i * 3) % Genres().size()]);
  w.EndArray().EndObject();
}

void WriteCurator(JsonWriter& w, Id id) {
  Rng rng = EntityRng("curator", id);
  w.BeginObject()
      .Field("id", id)
      .Field("name", CuratorName(rng))
      .Field("platform", PickPlatform(rng));
  w.Field("followers", rng.Between(10, 9'000'000)).Field("playlists_count", rng.Between(1, 2400));
  w.Field("code2", PickPlace(rng).country_code).Field("verified", rng.Chance(0.5)).EndObject();
}

void WriteCity(JsonWriter& w, Id id) {
  Rng rng = EntityRng("city", id);
  const Place& place = PickPlace(rng);
  w.BeginObject().Field("id", id).Field("name", place.city).Field("code2", place.country_code);
  w.Field("country", place.country).Field("population", place.population);
  // Coordinates use four decimals instead of the default two.
  w.Key("latitude")
      .Number(place.latitude, 4)
      .Key("longitude")
      .Number(place.longitude, 4)
      .EndObject();
}

void WriteGenre(JsonWriter& w, Id id) {
  Rng rng = EntityRng("genre", id);
  const Genre* genre = nullptr;
  // An id found in the genre table is written as that genre. Any other id gets a genre picked from
  // its stream, so its name can repeat a listed genre's name.
  for (const Genre& g : Genres()) {
    if (g.id == id) genre = &g;
  }
  if (genre == nullptr) genre = &PickGenre(rng);
  w.BeginObject().Field("id", id).Field("name", genre->name).Key("parent");
  // A parent id of 0 marks a top-level genre; otherwise the parent is looked up in the same table.
  if (genre->parent_id == 0) {
    w.Null();
  } else {
    for (const Genre& g : Genres()) {
      if (g.id == genre->parent_id) WriteGenreRef(w, g);
    }
  }
  w.Field("artists_count", rng.Between(200, 180'000)).Field("popularity", rng.Real(0, 1));
  w.Key("top_artists").BeginArray();
  for (int i = 0; i < 3; ++i) WriteArtistRef(w, OtherId(rng));
  w.EndArray().EndObject();
}

void WriteBrand(JsonWriter& w, Id id) {
  Rng rng = EntityRng("brand", id);
  w.BeginObject()
      .Field("id", id)
      .Field("name", BrandName(rng))
      .Field("category", rng.Pick(Words(kCategories)));
  w.Field("interest_score", rng.Real(0, 1))
      .Field("instagram_followers", rng.Between(1000, 60'000'000));
  w.Key("affine_artists").BeginArray();
  for (int i = 0; i < 2; ++i) WriteArtistRef(w, OtherId(rng));
  w.EndArray().EndObject();
}

void WriteStation(JsonWriter& w, Id id) {
  Rng rng = EntityRng("station", id);
  const Place& place = PickPlace(rng);
  w.BeginObject().Field("id", id).Field("name", StationName(rng)).Field("city", place.city);
  w.Field("code2", place.country_code).Field("format", rng.Pick(Words(kFormats)));
  // Frequency drawn between 87.5 and 108 and written with one decimal.
  w.Key("frequency")
      .Number(rng.Real(87.5, 108), 1)
      .Field("weekly_reach", rng.Between(5000, 4'000'000))
      .EndObject();
}

void WritePlaylistEntry(JsonWriter& w, Id playlist_id) {
  Rng rng = EntityRng("entry", playlist_id);
  // The entry's own stream holds its dates and positions. The nested playlist comes from the
  // playlist's stream, so it matches what WritePlaylist gives for that id anywhere.
  Day added = DayWithin(rng, 400);
  w.BeginObject().Key("playlist");
  WritePlaylist(w, playlist_id);
  w.Field("position", rng.Between(1, 100)).Field("peak_position", rng.Between(1, 60));
  w.Field("added_at", IsoDate(added));
  if (rng.Chance(0.6)) {
    w.Field("removed_at", nullptr);
  } else {
    // A removal falls 1 to 90 days after the day the entry was added.
    w.Field("removed_at", IsoDate(added + std::chrono::days{rng.Between(1, 90)}));
  }
  w.EndObject();
}

void WriteTrackEntry(JsonWriter& w, Id track_id) {
  // The position and date come from this entry's stream; the nested track is the full object
  // WriteTrack gives for the id.
  Rng rng = EntityRng("entry", track_id);
  w.BeginObject()
      .Field("position", rng.Between(1, 100))
      .Field("added_at", IsoDate(DayWithin(rng, 200)))
      .Key("track");
  WriteTrack(w, track_id);
  w.EndObject();
}

void WriteMilestone(JsonWriter& w, Id id) {
  Rng rng = EntityRng("milestone", id);
  static constexpr std::array<std::string_view, 5> kKinds = {
      "followers", "playlist_add", "chart_entry", "streams", "certification"};
  std::string_view kind = rng.Pick(Words(kKinds));
  w.BeginObject().Field("id", id).Field("date", IsoDate(DayWithin(rng, 720))).Field("type", kind);
  w.Field("platform", PickPlatform(rng)).Field("stars", rng.Between(1, 5));
  // The follower figure is a draw of 2 to 900 with a k suffix, so a draw of 37 reads "(37k
  // followers)".
  w.Field("summary", "Added to “" + PlaylistName(rng) + "” (" +
                         std::to_string(rng.Between(2, 900)) + "k followers)");
  w.EndObject();
}

void WriteTvPlacement(JsonWriter& w, Id id) {
  Rng rng = EntityRng("tv", id);
  w.BeginObject()
      .Field("show", ShowTitle(rng))
      .Field("season", rng.Between(1, 8))
      .Field("episode", rng.Between(1, 12));
  w.Field("aired_at", IsoDate(DayWithin(rng, 2000))).Key("track");
  WriteTrackRef(w, OtherId(rng));
  // The scene text is the same for every placement.
  w.Field("scene", "Montage at the café, end of episode").EndObject();
}

void WriteAward(JsonWriter& w, Id id) {
  Rng rng = EntityRng("award", id);
  w.BeginObject().Key("album");
  // The album is written in full from its own id, so its figures match WriteAlbum for that id
  // elsewhere.
  WriteAlbum(w, OtherId(rng));
  w.Field("certification", rng.Pick(Words(kCertifications)))
      .Field("units", rng.Between(500'000, 10'000'000));
  w.Field("certified_at", IsoDate(DayWithin(rng, 5000))).EndObject();
}

void WriteAirplay(JsonWriter& w, Id id) {
  Rng rng = EntityRng("airplay", id);
  w.BeginObject().Key("station");
  // The station is nested in full; the track appears only as a reference.
  WriteStation(w, OtherId(rng));
  w.Key("track");
  WriteTrackRef(w, OtherId(rng));
  w.Field("played_at", IsoDateTime(DayWithin(rng, 30), static_cast<int>(rng.Between(0, 1439))));
  w.Field("spins", rng.Between(1, 140)).Field("audience", rng.Between(1000, 900'000)).EndObject();
}

void WriteMarket(JsonWriter& w, Id id) {
  Rng rng = EntityRng("market", id);
  const Place& place = PickPlace(rng);
  // city_id repeats the requested id, but the city itself is drawn from the stream, not looked up
  // by that id.
  w.BeginObject().Field("city_id", id).Field("city", place.city).Field("code2", place.country_code);
  w.Field("country", place.country).Field("listeners", rng.Between(100, 3'000'000));
  w.Field("share", rng.Real(0, 0.25)).Field("rank_change", rng.Between(-20, 20)).EndObject();
}

}  // namespace sandbox
