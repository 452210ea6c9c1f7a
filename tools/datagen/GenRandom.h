// The generator's own deterministic numbers (split-mix), independent of the game's one
// generator: the same seed gives the same data set.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "world/Values.h"

class CGenRandom {
 public:
  explicit CGenRandom(std::uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  u32 Next() {
    std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<u32>((z ^ (z >> 31)) >> 32);
  }
  u32 Below(u32 n) { return n == 0 ? 0 : Next() % n; }
  // lo..hi, both included.
  u32 Between(u32 lo, u32 hi) { return hi <= lo ? lo : lo + Below(hi - lo + 1); }
  bool Percent(u32 p) { return Below(100) < p; }
  template <class T>
  void Shuffle(std::vector<T>& v) {
    for (std::size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[Below(static_cast<u32>(i))]);
  }

 private:
  std::uint64_t m_state;
};
