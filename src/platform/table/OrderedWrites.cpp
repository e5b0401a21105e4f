#include "platform/table/OrderedWrites.h"

#include <condition_variable>
#include <mutex>
#include <algorithm>

namespace quorlin::table {
namespace {

struct Line {
  std::mutex lock;
  std::condition_variable moved;
  std::uint64_t next = 0;       // the place the next write takes
  std::uint64_t firstOpen = 0;  // every place before it has ended
};

// Never destroyed: a write may end while statics are going.
Line& line() {
  static auto* l = new Line;
  return *l;
}

}  // namespace

std::uint64_t takeWritePlace() {
  std::lock_guard<std::mutex> hold(line().lock);
  return line().next++;
}

void waitForWriteTurn(std::uint64_t place) {
  Line& l = line();
  std::unique_lock<std::mutex> hold(l.lock);
  l.moved.wait(hold, [&] { return l.firstOpen >= place; });
}

void endWriteTurn(std::uint64_t place) {
  Line& l = line();
  {
    std::lock_guard<std::mutex> hold(l.lock);
    // Turns end in order: each was waited for.
    l.firstOpen = std::max(l.firstOpen, place + 1);
  }
  l.moved.notify_all();
}

bool waitForEarlierWrites(std::chrono::milliseconds limit) {
  Line& l = line();
  std::unique_lock<std::mutex> hold(l.lock);
  const std::uint64_t target = l.next;
  const auto reached = [&] { return l.firstOpen >= target; };
  if (limit == std::chrono::milliseconds::max()) {
    l.moved.wait(hold, reached);
    return true;
  }
  return l.moved.wait_for(hold, limit, reached);
}

}  // namespace quorlin::table
