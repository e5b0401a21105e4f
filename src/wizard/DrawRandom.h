#pragma once
// The draw's random numbers: std::mt19937, seeded from the clock at the start
// of every range. Tests fix the seeds so that a draw can be repeated.
#include <cstdint>
#include <optional>

namespace quorlin::wizard {

// Seeds the generator for the next range: from the clock, or with the next
// seed of the sequence a test has fixed.
void seedDrawGenerator();

// A random integer from low to high, both included; low when high < low.
int drawBetween(int low, int high);

// Test seam: with a seed, the n-th seeding from now on uses seed + n; with
// nullopt the clock is back.
void setDrawSeedForTests(std::optional<std::uint32_t> seed);

}  // namespace quorlin::wizard
