#pragma once
// The one source of random draws: uniform fractions in [0, 1), seeded with an integer.
// Every random choice of lessons, practice, signals and word tests goes through it.

#include <cstdint>
#include <random>

namespace keyfox {

class Random {
 public:
  void Seed(std::uint32_t seed) { engine_.seed(seed); }
  // 24 random bits scaled to [0, 1): exact in single precision, never 1.
  float NextFraction() { return static_cast<float>(engine_() >> 8) * (1.0f / 16777216.0f); }

 private:
  std::mt19937 engine_{0};
};

}  // namespace keyfox
