// How the checker tells an object's member names apart: a hash of each name, a comparison of
// two names' bytes, and a filter of the names an object has shown so far.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace sn::json_walk {

// Eight bytes from p as a little-endian number.
[[gnu::always_inline]] inline std::uint64_t LoadWord(const char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, sizeof w);
  if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
  return w;
}

// Member names are told apart by a hash of their first and last eight bytes
// (as a little-endian number, the bytes past a short name left out) and their
// length; only names with equal hashes are compared in full. The name must be
// followed by eight readable bytes.
[[gnu::always_inline]] inline std::uint64_t NameHash(std::string_view name) {
  constexpr std::uint64_t kMix = 0x9E3779B97F4A7C15ULL;
  std::uint64_t key = LoadWord(name.data());
  if (name.size() >= 8) {
    key ^= std::rotl(LoadWord(name.data() + name.size() - 8), 29);
  } else {
    // The bytes past the name shifted out of the top, in two steps so that
    // an empty name shifts by no more than 63.
    key = key << 1 << (63 - 8 * name.size());
  }
  // Both halves of one wide product, folded: each bit of the key reaches
  // every bit of the hash.
  const unsigned __int128 product = static_cast<unsigned __int128>(key ^ name.size()) * kMix;
  return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
}

// Whether the size bytes at a and at b are alike; both must be followed by
// eight readable bytes.
[[gnu::always_inline]] inline bool SameBytes(const char* a, const char* b, std::size_t size) {
  // The low bytes of a word, by how many.
  static constexpr std::array<std::uint64_t, 8> kLow = [] {
    std::array<std::uint64_t, 8> low{};
    for (std::size_t k = 1; k < low.size(); ++k) low[k] = (low[k - 1] << 8) | 0xFF;
    return low;
  }();
  if (size < 8) return ((LoadWord(a) ^ LoadWord(b)) & kLow[size]) == 0;
  if (size <= 16) {
    return LoadWord(a) == LoadWord(b) && LoadWord(a + size - 8) == LoadWord(b + size - 8);
  }
  return std::memcmp(a, b, size) == 0;
}

// A Bloom filter of one object's names (two bits of one of four words per
// name, from the top of its hash): an object whose names are all distinct,
// as nearly all are, is mostly known for one without comparing every pair of
// its names.
class NameFilter {
 public:
  // Adds a name; returns whether it may have been added before.
  [[gnu::always_inline]] bool Add(std::uint64_t hash) {
    std::uint64_t& word = words_[hash >> 62];
    const std::uint64_t bits =
        (std::uint64_t{1} << ((hash >> 56) & 63)) | (std::uint64_t{1} << ((hash >> 50) & 63));
    const bool seen = (word & bits) == bits;
    word |= bits;
    return seen;
  }

 private:
  std::array<std::uint64_t, 4> words_;  // zeros in NameFilter{}
};

}  // namespace sn::json_walk
