#pragma once
// Fixed-size slots carved out of 2 MiB blocks of huge pages, for objects
// made by the hundred thousand at once (the items of a paper taking a
// quarter of a large bank). Fresh memory in ordinary pages is faulted in
// and cleared page by page, which costs more than making the objects; a
// huge page is one fault. A block goes back when its last slot does,
// once a few empty ones are kept.
// Not thread-safe: made for objects of the window's thread.
#include <cstddef>

namespace quorlin {

class SlotPool {
 public:
  explicit SlotPool(std::size_t slotSize);
  ~SlotPool();
  SlotPool(const SlotPool&) = delete;
  SlotPool& operator=(const SlotPool&) = delete;

  void* take();  // nullptr when no memory is left
  void give(void* slot);

  std::size_t blocks() const { return blocks_; }

 private:
  struct Block;
  Block* newBlock();
  void unlink(Block* b);

  std::size_t slotSize_;
  Block* withRoom_ = nullptr;  // blocks with a free slot, a list
  std::size_t spares_ = 0;     // empty blocks kept for the next items
  std::size_t blocks_ = 0;
};

}  // namespace quorlin
