// Writes reach their files in the order they were made, across every table:
// a write put beside the caller goes only once the earlier ones have ended,
// and waiting for the earlier writes waits for all of them.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/table/BackgroundWrite.h"
#include "platform/table/OrderedWrites.h"

using namespace quorlin::table;
using namespace std::chrono_literals;

namespace {

TEST(OrderedWrites, GoInTheOrderTheyWereMade) {
  std::mutex lock;
  std::vector<int> order;
  const auto note = [&](int which) {
    std::lock_guard<std::mutex> hold(lock);
    order.push_back(which);
  };
  std::promise<void> go;
  std::shared_future<void> released = go.get_future().share();
  // A large change of one table, then a change of another made while the
  // first is still on its way.
  BackgroundWrite first(
      [&, released] {
        released.wait();
        note(1);
        return true;
      },
      {});
  BackgroundWrite second(
      [&] {
        note(2);
        return true;
      },
      {});
  std::this_thread::sleep_for(100ms);
  EXPECT_FALSE(second.done());
  EXPECT_FALSE(waitForEarlierWrites(20ms));
  go.set_value();
  EXPECT_TRUE(waitForEarlierWrites());
  EXPECT_TRUE(first.take());
  EXPECT_TRUE(second.take());
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

}  // namespace
