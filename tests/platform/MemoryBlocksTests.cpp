#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "platform/SlotPool.h"
#include "platform/table/BigBuffer.h"

using namespace quorlin;

// Slots never overlap, keep what was written in them, and the blocks go
// back as their slots do, whatever the order, once a few empty ones are kept.
TEST(SlotPool, SlotsStayApartAndBlocksGoBackWithTheirLastSlot) {
  SlotPool pool(144);
  std::vector<unsigned char*> slots;
  for (int i = 0; i < 40000; ++i) {  // a few blocks' worth
    auto* slot = static_cast<unsigned char*>(pool.take());
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(slot) % alignof(std::max_align_t), 0u);
    std::memset(slot, i % 251, 144);
    slots.push_back(slot);
  }
  EXPECT_GE(pool.blocks(), 3u);
  std::vector<unsigned char*> sorted = slots;
  std::sort(sorted.begin(), sorted.end());
  for (std::size_t i = 1; i < sorted.size(); ++i) EXPECT_GE(sorted[i] - sorted[i - 1], 144);
  for (std::size_t i = 0; i < slots.size(); ++i)
    EXPECT_TRUE(slots[i][0] == i % 251 && slots[i][143] == i % 251) << i;

  std::shuffle(slots.begin(), slots.end(), std::mt19937(7));
  const std::size_t kept = slots.size() / 3;
  for (std::size_t i = kept; i < slots.size(); ++i) pool.give(slots[i]);
  slots.resize(kept);
  // Slots given back are taken again before a new block is made.
  const std::size_t blocks = pool.blocks();
  for (int i = 0; i < 1000; ++i) slots.push_back(static_cast<unsigned char*>(pool.take()));
  EXPECT_EQ(pool.blocks(), blocks);
  for (unsigned char* slot : slots) pool.give(slot);
  // Empty blocks stay for the next slots: as many again make no new one.
  EXPECT_EQ(pool.blocks(), blocks);
  slots.clear();
  for (int i = 0; i < 40000; ++i) slots.push_back(static_cast<unsigned char*>(pool.take()));
  EXPECT_EQ(pool.blocks(), blocks);
  for (unsigned char* slot : slots) pool.give(slot);

  // Up to a bound: beyond it an empty block goes back at once.
  SlotPool large(std::size_t{1} << 20);  // a slot a block
  std::vector<void*> one;
  for (int i = 0; i < 40; ++i) one.push_back(large.take());
  EXPECT_EQ(large.blocks(), 40u);
  for (void* slot : one) large.give(slot);
  EXPECT_EQ(large.blocks(), 32u);
}

// A big block given back serves the next big array of about its size, not
// a much smaller one; small arrays are ordinary allocations.
TEST(BigBuffer, BigBlocksGivenBackServeTheNextOfAboutTheirSize) {
  constexpr std::size_t mib = std::size_t{1} << 20;
  void* big = table::takeBigBlock(40 * mib);
  ASSERT_NE(big, nullptr);
  std::memset(big, 1, 40 * mib);
  table::giveBigBlock(big, 40 * mib);
  void* small = table::takeBigBlock(8 * mib);  // would waste 32 MiB of it
  EXPECT_NE(small, big);
  void* same = table::takeBigBlock(33 * mib);
  EXPECT_EQ(same, big);
  table::giveBigBlock(same, 33 * mib);
  table::giveBigBlock(small, 8 * mib);

  table::BigVector<int> values(5 * mib);
  values.back() = 7;
  EXPECT_EQ(values.back(), 7);
  void* tiny = table::takeBigBlock(16);
  ASSERT_NE(tiny, nullptr);
  table::giveBigBlock(tiny, 16);
}
