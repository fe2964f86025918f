// The things the service knows about, each written as a JSON object. An entity is drawn
// from its kind and id alone, so artist 1054 has the same name and figures in every
// answer that mentions it.
#pragma once

#include <cstdint>
#include <string_view>

#include "json_writer.h"

namespace sandbox {

using Id = std::int64_t;
using EntityWriter = void (*)(JsonWriter&, Id);

void WriteArtist(JsonWriter& w, Id id);
void WriteTrack(JsonWriter& w, Id id);
void WriteAlbum(JsonWriter& w, Id id);
void WritePlaylist(JsonWriter& w, Id id);
void WriteCurator(JsonWriter& w, Id id);
void WriteCity(JsonWriter& w, Id id);
void WriteGenre(JsonWriter& w, Id id);
void WriteBrand(JsonWriter& w, Id id);
void WriteStation(JsonWriter& w, Id id);

// Entries that tie an entity to a time or a place.
void WritePlaylistEntry(JsonWriter& w, Id playlist_id);  // a playlist and when a track entered it
void WriteTrackEntry(JsonWriter& w, Id track_id);        // a track and its position in a playlist
void WriteMilestone(JsonWriter& w, Id id);
void WriteTvPlacement(JsonWriter& w, Id id);
void WriteAward(JsonWriter& w, Id id);
void WriteAirplay(JsonWriter& w, Id id);
void WriteMarket(JsonWriter& w, Id id);

// The short {"id", "name"} form used inside other objects.
void WriteArtistRef(JsonWriter& w, Id id);
void WriteTrackRef(JsonWriter& w, Id id);

}  // namespace sandbox
