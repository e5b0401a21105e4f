#pragma once
// How the C library hands out the program's largest blocks of memory.

namespace quorlin {

// Operations over a whole large bank (a listing, a change of every record,
// a paper of a quarter of the bank, the draw's candidates) make and free
// blocks of tens of megabytes. The C library serves every block above its
// threshold (32 MiB at most) with fresh pages from the system and gives
// them back when freed, so each such operation has every page of its
// memory faulted in and cleared again; kept in the heap, the next
// operation reuses pages already in place. Called once, before any large
// block is made; false when the library refuses.
bool keepLargeBlocksInHeap();

}  // namespace quorlin
