#include "platform/LargeBlocks.h"

#include <malloc.h>

namespace quorlin {

bool keepLargeBlocksInHeap() {
  // Above this a block is rare enough (the records of a table of millions)
  // to take pages of its own. The heap's free top is kept up to as much.
  constexpr int kOwnPagesFrom = 256 << 20;
  const bool threshold = mallopt(M_MMAP_THRESHOLD, kOwnPagesFrom) == 1;
  return mallopt(M_TRIM_THRESHOLD, kOwnPagesFrom) == 1 && threshold;
}

}  // namespace quorlin
