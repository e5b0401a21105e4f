/*
 * One generator and an optional test seed live in function-local statics shared by the whole
 * program. seedDrawGenerator must run before the drawBetween calls of each range. A fixed seed is
 * used and then advanced by one; without one, the clock seeds the generator.
 */
#include "wizard/DrawRandom.h"

#include <chrono>
#include <random>

namespace quorlin::wizard {
namespace {

std::mt19937& generator() {
  static std::mt19937 g;
  return g;
}

std::optional<std::uint32_t>& testSeed() {
  static std::optional<std::uint32_t> seed;
  return seed;
}

}  // namespace

void seedDrawGenerator() {
  if (std::optional<std::uint32_t>& fixed = testSeed()) {
    generator().seed(*fixed);
    fixed = *fixed + 1;
    return;
  }
  // Nanoseconds: ranges seeded one right after the other still differ.
  const auto now = std::chrono::high_resolution_clock::now().time_since_epoch();
  const auto ticks = static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
  // Both 32-bit halves of the 64-bit tick count go into the seed sequence.
  std::seed_seq seq{static_cast<std::uint32_t>(ticks), static_cast<std::uint32_t>(ticks >> 32)};
  generator().seed(seq);
}

int drawBetween(int low, int high) {
  // Returns without drawing, so a single candidate takes no random number.
  if (high <= low) return low;
  std::uniform_int_distribution<int> d(low, high);
  return d(generator());
}

void setDrawSeedForTests(std::optional<std::uint32_t> seed) { testSeed() = seed; }

}  // namespace quorlin::wizard
