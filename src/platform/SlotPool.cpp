#include "platform/SlotPool.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <new>

namespace quorlin {

namespace {
constexpr std::size_t kBlockSize = std::size_t{2} << 20;
constexpr std::size_t kSpareBlocks = 32;  // 64 MiB: a quarter of a million items
}

// The header sits at the start of its block, so a slot finds its block by
// its address alone.
struct SlotPool::Block {
  Block* prev = nullptr;
  Block* next = nullptr;
  void* free = nullptr;     // slots given back, a list through themselves
  std::size_t fresh = 0;    // slots never handed out yet start here
  std::size_t used = 0;
  bool listed = false;      // in withRoom_
  bool spare = false;       // empty, and kept for the next slots
};

SlotPool::SlotPool(std::size_t slotSize) {
  constexpr std::size_t align = alignof(std::max_align_t);
  const std::size_t size = slotSize < sizeof(void*) ? sizeof(void*) : slotSize;
  slotSize_ = (size + align - 1) / align * align;
}

SlotPool::~SlotPool() {
  // Blocks still holding objects are left to the program's end: their
  // objects may outlive the pool.
}

SlotPool::Block* SlotPool::newBlock() {
  void* memory = std::aligned_alloc(kBlockSize, kBlockSize);
  if (!memory) return nullptr;
  ::madvise(memory, kBlockSize, MADV_HUGEPAGE);
  auto* b = new (memory) Block;
  constexpr std::size_t align = alignof(std::max_align_t);
  b->fresh = (sizeof(Block) + align - 1) / align * align;
  ++blocks_;
  return b;
}

void SlotPool::unlink(Block* b) {
  if (b->prev) b->prev->next = b->next;
  else withRoom_ = b->next;
  if (b->next) b->next->prev = b->prev;
  b->prev = b->next = nullptr;
  b->listed = false;
}

void* SlotPool::take() {
  Block* b = withRoom_;
  if (!b) {
    b = newBlock();
    if (!b) return nullptr;
    b->listed = true;
    withRoom_ = b;
  }
  if (b->spare) {
    b->spare = false;
    --spares_;
  }
  void* slot;
  if (b->free) {
    slot = b->free;
    b->free = *static_cast<void**>(slot);
  } else {
    slot = reinterpret_cast<char*>(b) + b->fresh;
    b->fresh += slotSize_;
  }
  ++b->used;
  if (!b->free && b->fresh + slotSize_ > kBlockSize) unlink(b);
  return slot;
}

void SlotPool::give(void* slot) {
  if (!slot) return;
  auto* b = reinterpret_cast<Block*>(reinterpret_cast<std::uintptr_t>(slot) & ~(kBlockSize - 1));
  *static_cast<void**>(slot) = b->free;
  b->free = slot;
  --b->used;
  if (b->used == 0 && spares_ < kSpareBlocks) {
    // Empty blocks stay up to a bound: the items of a paper that goes are
    // often followed by as many of the next, and memory handed out once
    // costs nothing to fill again, where fresh memory costs a fault.
    b->spare = true;
    ++spares_;
  } else if (b->used == 0) {
    if (b->listed) unlink(b);
    b->~Block();
    std::free(b);
    --blocks_;
    return;
  }
  if (!b->listed) {
    b->next = withRoom_;
    if (withRoom_) withRoom_->prev = b;
    withRoom_ = b;
    b->listed = true;
  }
}

}  // namespace quorlin
