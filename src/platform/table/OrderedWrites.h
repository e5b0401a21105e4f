#pragma once
// The order in which the writes of this process reach their table files: the
// order they were made in, across every table. A write put beside the caller
// takes its place in line when it is made, and goes into its file only once
// every earlier one has ended; a write made on the caller's thread first
// waits for all of them. After a kill, the files thus hold every change up
// to some point and none after it.
#include <chrono>
#include <cstdint>

namespace quorlin::table {

// The next place in line.
std::uint64_t takeWritePlace();
// Waits until every place taken before this one has ended.
void waitForWriteTurn(std::uint64_t place);
// The write at this place has ended, whatever its result; only after its turn came.
void endWriteTurn(std::uint64_t place);

// Waits until every place taken so far has ended; false when the limit
// passed first.
bool waitForEarlierWrites(std::chrono::milliseconds limit = std::chrono::milliseconds::max());

}  // namespace quorlin::table
