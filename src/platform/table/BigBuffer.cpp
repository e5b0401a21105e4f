#include "platform/table/BigBuffer.h"

#include <sys/mman.h>

#include <cstdlib>
#include <mutex>

namespace quorlin::table {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
// At most this much is kept unused, in a few blocks: enough for the
// temporaries of one operation on a bank of a million questions.
constexpr std::size_t kKeptBytes = std::size_t{256} << 20;
constexpr std::size_t kKeptBlocks = 8;

struct Kept {
  void* block;
  std::size_t bytes;  // rounded to huge pages
};

struct KeptBlocks {
  std::mutex lock;
  std::vector<Kept> blocks;
  std::size_t bytes = 0;
};

KeptBlocks& kept() {
  // Never destroyed: arrays of other statics are given back at exit, in
  // an order no one sets.
  alignas(KeptBlocks) static unsigned char storage[sizeof(KeptBlocks)];
  static KeptBlocks* blocks = ::new (storage) KeptBlocks;
  return *blocks;
}

std::size_t rounded(std::size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }
bool big(std::size_t bytes) { return bytes >= 2 * kHugePage; }

}  // namespace

void* takeBigBlock(std::size_t bytes) {
  if (!big(bytes)) return std::malloc(bytes == 0 ? 1 : bytes);
  const std::size_t size = rounded(bytes);
  {
    // The smallest kept block that holds it, unless it is more than twice
    // as large: a small array does not hold a large block from the next
    // large one.
    KeptBlocks& k = kept();
    std::lock_guard<std::mutex> hold(k.lock);
    std::size_t best = k.blocks.size();
    for (std::size_t i = 0; i < k.blocks.size(); ++i)
      if (k.blocks[i].bytes >= size && k.blocks[i].bytes <= 2 * size &&
          (best == k.blocks.size() || k.blocks[i].bytes < k.blocks[best].bytes))
        best = i;
    if (best < k.blocks.size()) {
      void* block = k.blocks[best].block;
      k.bytes -= k.blocks[best].bytes;
      k.blocks.erase(k.blocks.begin() + static_cast<std::ptrdiff_t>(best));
      return block;
    }
  }
  void* p = std::aligned_alloc(kHugePage, size);
  if (p) ::madvise(p, size, MADV_HUGEPAGE);
  return p;
}

void giveBigBlock(void* block, std::size_t bytes) {
  if (!block) return;
  if (!big(bytes)) {
    std::free(block);
    return;
  }
  const std::size_t size = rounded(bytes);
  KeptBlocks& k = kept();
  {
    std::lock_guard<std::mutex> hold(k.lock);
    if (k.blocks.size() < kKeptBlocks && k.bytes + size <= kKeptBytes) {
      k.blocks.push_back({block, size});
      k.bytes += size;
      return;
    }
  }
  std::free(block);
}

}  // namespace quorlin::table
