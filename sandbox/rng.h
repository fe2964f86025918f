// Deterministic pseudo-random numbers: the same seed text always gives the same answer,
// so a request can be repeated and its answer compared byte for byte.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace sandbox {

constexpr std::uint64_t HashText(std::string_view text,
                                 std::uint64_t hash = 14695981039346656037ull) {
  for (char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  explicit Rng(std::string_view seed_text) : state_(HashText(seed_text)) {}

  // splitmix64: tiny, fast and good enough for invented data.
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  // A whole number in [low, high].
  std::int64_t Between(std::int64_t low, std::int64_t high) {
    return low + static_cast<std::int64_t>(Next() % static_cast<std::uint64_t>(high - low + 1));
  }
  double Fraction() { return static_cast<double>(Next() >> 11) / 9007199254740992.0; }
  double Real(double low, double high) { return low + (high - low) * Fraction(); }
  bool Chance(double probability) { return Fraction() < probability; }

  template <typename T>
  const T& Pick(std::span<const T> items) {
    return items[Next() % items.size()];
  }

  // An independent stream for a sub-part, so adding a field to one part leaves others alone.
  Rng Fork(std::string_view label) { return Rng(HashText(label, Next())); }

 private:
  std::uint64_t state_;
};

}  // namespace sandbox
