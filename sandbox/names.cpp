/*
 * Builds the names the answers carry from fixed word tables, each pick drawn from the Rng passed
 * in, so a name depends only on where that stream stands. Composite names join two picks with a
 * space, and some add a part after a Chance draw, so a caller's later draws depend on which branch
 * ran. The same code holds the place and genre tables the entities read, the platform list, and
 * Slug, which turns a name into lower-case ASCII words joined by dashes.
 */
#include "names.h"

#include <array>
#include <string_view>

namespace sandbox {
namespace {

using Words = std::span<const std::string_view>;

// Many entries contain letters outside ASCII; JsonWriter passes them through as UTF-8, and Slug
// folds them or leaves them out.
constexpr std::array<std::string_view, 40> kFirst = {
    "Tomás",    "Nuño",  "Zoë",    "Søren",  "Ángela", "Björk",  "Łukasz", "Inès",
    "Jürgen",   "Çağla", "Renée",  "Ólafur", "Dvořák", "Maëlle", "Ştefan", "Håkon",
    "Anaïs",    "Józef", "Noémie", "Ægir",   "Lucía",  "Kofi",   "Mei",    "Aroha",
    "Thandiwe", "Ilkka", "Zsófia", "Mátyás", "Chloé",  "Ñusta",  "Oisín",  "Siobhán",
    "Yusuf",    "Émile", "Dagný",  "Greta",  "Kenji",  "Paulo",  "Amara",  "Rúna"};
constexpr std::array<std::string_view, 40> kLast = {
    "Veldé",     "Fessel",    "Ångström", "Kávai",      "Ødegaard",  "Muñoz",     "Brönner",
    "Dąbrowska", "Lefèvre",   "Šimek",    "Þórsdóttir", "Özdemir",   "Castaño",   "Nørgaard",
    "Köhler",    "Grünewald", "Łęcka",    "Mäkelä",     "Jiménez",   "Aukštaitė", "Ferrão",
    "Kowalczyk", "Duarte",    "Okonkwo",  "Nakamura",   "Haraldsen", "Vázquez",   "Ibáñez",
    "Moreau",    "Szabó",     "Rønning",  "Çelik",      "Dubois",    "Albæk",     "Sørensen",
    "Pérez",     "Ó Briain",  "Ngata",    "Lindqvist",  "Väisänen"};
constexpr std::array<std::string_view, 24> kBandHead = {
    "Les",  "Die",    "The",   "Los",    "Os",    "De",   "El",    "Las",
    "Det",  "Il",     "La",    "Gli",    "Nuits", "Café", "Señor", "Frère",
    "Kōri", "Ölands", "Bruma", "Hjärta", "Mørke", "Øst",  "Über",  "Ñandú"};
constexpr std::array<std::string_view, 24> kBandTail = {
    "Étoiles Brûlées", "Glühwürmchen", "Velvet Fjords", "Niños Perdidos", "Saudade Elétrica",
    "Nachtfalter",     "Señales",      "Vågor",         "Lumières",       "Cœurs Sauvages",
    "Sirènes",         "Ghiaccio",     "Ørkener",       "Tormenta",       "Kärlek & Kaos",
    "Quartier Nord",   "Luz Fría",     "Sonámbulos",    "Midnattssol",    "Ásgarð",
    "Pájaros",         "Żurawie",      "Halcyon Drift", "Château Noir"};
constexpr std::array<std::string_view, 32> kTitleA = {
    "Midnight", "Café",   "Über",        "Fjärran",       "Corazón",   "Été",      "Noche",
    "Sølv",     "Golden", "Último",      "Blå",           "Nouvelle",  "Dernière", "Schwarzer",
    "Lento",    "Ćma",    "Neon",        "Kaleidoscopic", "Hopeful",   "Süße",     "Paper",
    "Electric", "Quiet",  "Bittersweet", "Wild",          "Flüchtige", "Velvet",   "Distant",
    "Lágrima",  "Frozen", "Half-Lit",    "Saudade"};
constexpr std::array<std::string_view, 32> kTitleB = {
    "Nocturne", "Señales", "den Wolken", "Ljus",   "Partido", "Indien", "de Verano", "Regn",
    "Hour",     "Baile",   "Timen",      "Vague",  "Danse",   "Kaffee", "Amor",      "Ciszy",
    "Dreams",   "Lights",  "Hearts",     "Träume", "Planes",  "Avenue", "Storms",    "Mañana",
    "Horizon",  "Momente", "Rain",       "Shores", "Cristal", "Hymn",   "Echoes",    "Stjärnor"};
constexpr std::array<std::string_view, 12> kAlbumWords = {"Live at the Olympia",
                                                          "Sessions",
                                                          "Deluxe Edition",
                                                          "Vol. II",
                                                          "Acoustic",
                                                          "Remixes",
                                                          "Unplugged in Reykjavík",
                                                          "Anniversary Edition",
                                                          "(Expanded)",
                                                          "Sunset Tapes",
                                                          "Demos",
                                                          "Édition Spéciale"};
constexpr std::array<std::string_view, 20> kMoods = {
    "Chill",         "Workout",     "Focus",       "Late Night",        "Road Trip",  "Indie Café",
    "Fiesta Latina", "Nordic Noir", "Rainy Day",   "Morning Coffee",    "Deep Focus", "Éxitos",
    "Sommerhits",    "Soirée",      "Dance Party", "Acoustic Mornings", "Jazz Vibes", "Fresh Finds",
    "Heartbreak",    "Throwback"};
constexpr std::array<std::string_view, 12> kPlaylistTail = {
    "Mix",    "Essentials", "Radar",  "Hits",      "2025",    "Classics",
    "Rising", "Favourites", "Weekly", "Selección", "Auswahl", "Sélection"};
constexpr std::array<std::string_view, 12> kCompanyTail = {
    "Records",   "Music Group",    "Recordings", "Disques",    "Schallplatten", "Discos",
    "Sound Co.", "Label Services", "Audio",      "Collective", "Grammofon",     "Editions"};
// Used by both CuratorName and BrandName, so a curator company and a brand can share a first word.
constexpr std::array<std::string_view, 16> kBrands = {
    "Nordlys",   "Café Bohème",  "Fjällräv", "Señorita", "Brûlerie", "Zöller",
    "Mørk",      "Lumière",      "Açaí Co.", "Glück",    "Estrela",  "Kōhī",
    "Sólstafir", "Ørsted Audio", "Naïve",    "Bravø"};
constexpr std::array<std::string_view, 10> kStationTail = {
    "FM", "Radio", "Hits", "Classic", "Jazz", "Rádio", "Onda", "Welle", "Ràdio", "Live"};
constexpr std::array<std::string_view, 8> kShows = {
    "Grey's Anatomy", "Élite", "Borgen", "Dark", "La Casa de Papel", "Skam", "Lupin", "Bron/Broen"};
// The values PickPlatform returns, which the platform and platforms[] filters compare against.
constexpr std::array<std::string_view, 8> kPlatforms = {
    "spotify", "itunes", "deezer", "amazon", "youtube", "tiktok", "soundcloud", "shazam"};

// Read by WriteCity, WriteMarket, station names and artist hometowns. Each city appears once, but
// two cities share a country code.
constexpr std::array<Place, 16> kPlaces = {{
    {"São Paulo", "BR", "Brazil", -23.5505, -46.6333, 12325232},
    {"México City", "MX", "Mexico", 19.4326, -99.1332, 9209944},
    {"Zürich", "CH", "Switzerland", 47.3769, 8.5417, 421878},
    {"Malmö", "SE", "Sweden", 55.6050, 13.0038, 351749},
    {"Kraków", "PL", "Poland", 50.0647, 19.9450, 779115},
    {"Reykjavík", "IS", "Iceland", 64.1466, -21.9426, 139875},
    {"Bogotá", "CO", "Colombia", 4.7110, -74.0721, 7412566},
    {"Düsseldorf", "DE", "Germany", 51.2277, 6.7735, 619294},
    {"Montréal", "CA", "Canada", 45.5019, -73.5674, 1762949},
    {"Århus", "DK", "Denmark", 56.1629, 10.2039, 285273},
    {"Medellín", "CO", "Colombia", 6.2442, -75.5812, 2529403},
    {"İstanbul", "TR", "Türkiye", 41.0082, 28.9784, 15462452},
    {"Lyon", "FR", "France", 45.7640, 4.8357, 522250},
    {"Tromsø", "NO", "Norway", 69.6492, 18.9553, 77544},
    {"Seville", "ES", "Spain", 37.3891, -5.9845, 684234},
    {"Lagos", "NG", "Nigeria", 6.5244, 3.3792, 15388000},
}};

// Ids a client can ask for by genre id. A parent_id of 0 marks a top-level genre, and each
// non-zero parent_id is the id of one of the first eight rows, which WriteGenre looks up to write
// the parent.
constexpr std::array<Genre, 16> kGenres = {{
    {462882, "pop", 0},
    {462884, "hip-hop/rap", 0},
    {462886, "electronic", 0},
    {462888, "rock", 0},
    {462890, "latin", 0},
    {462892, "jazz", 0},
    {462894, "classical", 0},
    {462896, "r&b/soul", 0},
    {462945, "nordic pop", 462882},
    {462947, "reggaetón", 462890},
    {462949, "chanson française", 462882},
    {462951, "música popular brasileira", 462890},
    {462953, "afrobeats", 462896},
    {462955, "deutschrap", 462884},
    {462957, "bossa nova", 462892},
    {462959, "melodic techno", 462886},
}};

template <std::size_t N>
std::string_view Pick(Rng& rng, const std::array<std::string_view, N>& words) {
  // Passes the fixed array to rng.Pick as the span it takes.
  return rng.Pick(Words(words));
}

std::string Join(std::string_view a, std::string_view b) {
  std::string out(a);
  out += ' ';
  out += b;
  return out;
}

}  // namespace

std::string PersonName(Rng& rng) { return Join(Pick(rng, kFirst), Pick(rng, kLast)); }

std::string ArtistName(Rng& rng) {
  // About seven in ten artists are people; the rest get band names built from two picks.
  if (rng.Chance(0.7)) return PersonName(rng);
  return Join(Pick(rng, kBandHead), Pick(rng, kBandTail));
}

std::string TrackTitle(Rng& rng) {
  std::string title = Join(Pick(rng, kTitleA), Pick(rng, kTitleB));
  // About 15 percent of titles gain a featured person, which draws two more words from the stream.
  if (rng.Chance(0.15)) title += " (feat. " + PersonName(rng) + ")";
  return title;
}

std::string AlbumTitle(Rng& rng) {
  std::string title = TrackTitle(rng);
  // Album titles start as a track title, so they keep its feat. suffix when one was drawn.
  if (rng.Chance(0.3)) title = Join(title, Pick(rng, kAlbumWords));
  return title;
}

std::string PlaylistName(Rng& rng) { return Join(Pick(rng, kMoods), Pick(rng, kPlaylistTail)); }

// Half the curators are people; the others are a brand word with a company suffix.
std::string CuratorName(Rng& rng) {
  if (rng.Chance(0.5)) return PersonName(rng);
  return Join(Pick(rng, kBrands), Pick(rng, kCompanyTail));
}

// A brand is one word from kBrands with no suffix.
std::string BrandName(Rng& rng) { return std::string(Pick(rng, kBrands)); }

// Labels reuse band-name endings with a company suffix.
std::string LabelName(Rng& rng) { return Join(Pick(rng, kBandTail), Pick(rng, kCompanyTail)); }

std::string StationName(Rng& rng) { return Join(PickPlace(rng).city, Pick(rng, kStationTail)); }

std::string ShowTitle(Rng& rng) { return std::string(Pick(rng, kShows)); }

// PickPlace and PickGenre return references into static tables, so they stay valid for the life of
// the program.
const Place& PickPlace(Rng& rng) { return rng.Pick(Places()); }

const Genre& PickGenre(Rng& rng) { return rng.Pick(Genres()); }

std::span<const Genre> Genres() { return kGenres; }

std::span<const Place> Places() { return kPlaces; }

std::string_view PickPlatform(Rng& rng) { return Pick(rng, kPlatforms); }

std::string Slug(std::string_view name) {
  // Base letters of U+00C0 to U+017F (Latin-1 Supplement letters and Latin Extended-A);
  // '-' marks the two signs in that range that are not letters.
  static constexpr std::string_view kBase =
      "aaaaaaaceeeeiiiidnooooo-ouuuuyts"
      "aaaaaaaceeeeiiiidnooooo-ouuuuyty"
      "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiiiiijjkkkllllllllllnnnnnnnnnoooooooo"
      "rrrrrrssssssssttttttuuuuuuuuuuuuwwyyyzzzzzzs";
  std::string out;
  bool dash = false;
  // A non-letter only marks a pending dash, and only after something has been written. The dash
  // goes out before the next kept character, so runs collapse to one and no dash leads or trails:
  // "  Les  Nuits!" gives "les-nuits".
  auto add = [&](char c) {
    if (c == '-') {
      dash = !out.empty();
      return;
    }
    if (dash) out += '-';
    dash = false;
    out += c;
  };
  // Each pass handles one character, and its last step skips that character's continuation bytes,
  // so a three- or four-byte character disappears without adding a dash.
  for (std::size_t i = 0; i < name.size(); ++i) {
    auto byte = static_cast<unsigned char>(name[i]);
    if (byte < 0x80) {
      // ASCII letters and digits are kept and lower-cased; any other ASCII byte, such as a space
      // or punctuation, acts as a separator.
      add(std::isalnum(byte) != 0 ? static_cast<char>(std::tolower(byte)) : '-');
      continue;
    }
    // A two-byte UTF-8 sequence is decoded to its code point: bytes 0xC3 0xA9 give (0x03 << 6) |
    // 0x29 = 0xE9, which indexes kBase at 0x29. Code points past the end of the table are dropped.
    if ((byte & 0xE0) == 0xC0 && i + 1 < name.size()) {
      unsigned code = ((byte & 0x1Fu) << 6) | (static_cast<unsigned char>(name[i + 1]) & 0x3Fu);
      if (code >= 0xC0 && code < 0xC0 + kBase.size()) add(kBase[code - 0xC0]);
    }
    // Other letters have no plain form here and are left out.
    while (i + 1 < name.size() && (static_cast<unsigned char>(name[i + 1]) & 0xC0) == 0x80) ++i;
  }
  return out;
}

}  // namespace sandbox
