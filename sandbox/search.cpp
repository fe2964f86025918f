#include "search.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <span>
#include <string>
#include <vector>

#include "entity_reader.h"
#include "names.h"
#include "rng.h"

namespace sandbox {
namespace {

struct Kind {
  std::string_view name;
  EntityWriter write;
};

constexpr std::array<Kind, 8> kKinds = {{{"artists", WriteArtist},
                                         {"tracks", WriteTrack},
                                         {"playlists", WritePlaylist},
                                         {"curators", WriteCurator},
                                         {"albums", WriteAlbum},
                                         {"stations", WriteStation},
                                         {"cities", WriteCity},
                                         {"songwriters", WriteArtistRef}}};

// Entities of each kind that search knows, enough for a common name to turn up a few times.
constexpr int kCatalogueSize = 10000;

struct Entry {
  Id id;
  // Its name and its artists' names, each folded to "-tomas-velde-": a '-' before each word.
  std::vector<std::string> names;
};

using Catalogue = std::array<std::vector<Entry>, kKinds.size()>;

std::string Folded(std::string_view name) { return "-" + Slug(name) + "-"; }

std::vector<std::string> NamesOf(simdjson::dom::element entity) {
  std::vector<std::string> names;
  std::string_view text;
  if (entity["name"].get_string().get(text) == simdjson::SUCCESS) names.push_back(Folded(text));
  simdjson::dom::array artists;
  if (entity["artists"].get_array().get(artists) == simdjson::SUCCESS) {
    for (simdjson::dom::element artist : artists) {
      if (artist["name"].get_string().get(text) == simdjson::SUCCESS) names.push_back(Folded(text));
    }
  }
  return names;
}

// All the words in one name: "zoe angstrom" finds Zoë Ångström, not a track of Zoë
// Brönner featuring Søren Ångström.
bool Matches(const Entry& entry, const std::vector<std::string>& words) {
  return std::any_of(entry.names.begin(), entry.names.end(), [&](const std::string& name) {
    return std::all_of(words.begin(), words.end(), [&](const std::string& word) {
      return name.find(word) != std::string::npos;
    });
  });
}

// Built on the first search, so a sandbox that is never asked does not pay for it.
const Catalogue& TheCatalogue() {
  static const Catalogue catalogue = [] {
    Catalogue built;
    EntityReader reader;
    for (std::size_t k = 0; k < kKinds.size(); ++k) {
      Rng rng(HashText("catalogue", HashText(kKinds[k].name)));
      built[k].reserve(kCatalogueSize);
      for (int i = 0; i < kCatalogueSize; ++i) {
        Id id = rng.Between(1000, 9'999'999);
        built[k].push_back({id, NamesOf(reader.Read(kKinds[k].write, id))});
      }
    }
    return built;
  }();
  return catalogue;
}

std::vector<std::string> QueryWords(std::string_view query) {
  std::vector<std::string> words;
  std::string folded = Slug(query);
  std::size_t start = 0;
  while (start < folded.size()) {
    std::size_t dash = folded.find('-', start);
    if (dash == std::string::npos) dash = folded.size();
    words.push_back("-" + folded.substr(start, dash - start));
    start = dash + 1;
  }
  return words;
}

int QueryInt(const ApiRequest& request, std::string_view name, int fallback) {
  int value = fallback;
  if (auto text = request.Query(name))
    std::from_chars(text->data(), text->data() + text->size(), value);
  return value;
}

}  // namespace

void WriteSearch(JsonWriter& w, const ApiRequest& request) {
  std::string_view type = request.Query("type").value_or("all");
  const int limit = std::clamp(QueryInt(request, "limit", 3), 0, 100);
  const int offset = std::max(QueryInt(request, "offset", 0), 0);
  std::string_view query = request.Query("q").value_or("");
  std::vector<std::string> words = QueryWords(query);
  w.BeginObject().Field("q", query);
  for (std::size_t k = 0; k < kKinds.size(); ++k) {
    if (type != "all" && type != kKinds[k].name) continue;
    w.Key(kKinds[k].name).BeginArray();
    int seen = 0;
    // No word finds nothing, rather than everything.
    for (const Entry& entry : words.empty() ? std::span<const Entry>() : TheCatalogue()[k]) {
      if (!Matches(entry, words)) continue;
      if (seen >= offset && seen < offset + limit) kKinds[k].write(w, entry.id);
      ++seen;
    }
    w.EndArray();
  }
  w.EndObject();
}

}  // namespace sandbox
