#pragma once
// An allocator for the big in-memory arrays (records, change plans, sets of
// hundreds of thousands of texts): blocks of several megabytes are asked
// for as transparent huge pages, which makes filling them (first touch of
// every page) many times cheaper; small ones are ordinary allocations.
// Big blocks given back are kept for the next big block: memory the
// kernel has handed out once costs nothing to touch again, fresh memory
// costs a fault and a clearing a page.
#include <cstddef>
#include <new>
#include <vector>

namespace quorlin::table {

// Thread-safe: a change plan is made by the window's thread and dropped by
// the thread that wrote it.
void* takeBigBlock(std::size_t bytes);
void giveBigBlock(void* block, std::size_t bytes);

template <typename T>
struct BigBufferAllocator {
  using value_type = T;

  BigBufferAllocator() = default;
  template <typename U>
  BigBufferAllocator(const BigBufferAllocator<U>&) {}  // NOLINT

  T* allocate(std::size_t n) {
    void* p = takeBigBlock(n * sizeof(T));
    if (!p) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t n) { giveBigBlock(p, n * sizeof(T)); }

  template <typename U>
  bool operator==(const BigBufferAllocator<U>&) const { return true; }
  template <typename U>
  bool operator!=(const BigBufferAllocator<U>&) const { return false; }
};

template <typename T>
using BigVector = std::vector<T, BigBufferAllocator<T>>;

}  // namespace quorlin::table
