#include "platform/table/BackgroundWrite.h"

#include <atomic>
#include <memory>
#include <system_error>

#include "platform/table/OrderedWrites.h"

namespace quorlin::table {

BackgroundWrite::BackgroundWrite(std::function<bool()> work, std::function<void()> ended) {
  // The place is taken here, on the caller's thread: the order of the calls
  // is the order of the writes.
  const std::uint64_t place = takeWritePlace();
  auto outcome = std::make_shared<std::atomic<int>>(kRunning);
  done_ = outcome;
  auto run = [work = std::move(work), ended = std::move(ended), outcome, place] {
    waitForWriteTurn(place);
    const bool ok = work();
    // Told before `ended` runs: whoever it tells finds the write done.
    outcome->store(ok ? kSucceeded : kFailed, std::memory_order_release);
    endWriteTurn(place);
    if (ended) ended();
    return ok;
  };
  // Shared, not copied: the work may hold every value a change writes.
  const auto job = std::make_shared<decltype(run)>(std::move(run));
  try {
    result_ = std::async(std::launch::async, [job] { return (*job)(); });
  } catch (const std::system_error&) {
    // No thread to be had: the write is done here and now instead.
    std::promise<bool> now;
    now.set_value((*job)());
    result_ = now.get_future();
  }
}

BackgroundWrite::~BackgroundWrite() {
  if (result_.valid()) result_.wait();
}

BackgroundWrite& BackgroundWrite::operator=(BackgroundWrite&& other) noexcept {
  if (this != &other) {
    if (result_.valid()) result_.wait();
    result_ = std::move(other.result_);
    done_ = std::move(other.done_);
  }
  return *this;
}

bool BackgroundWrite::done() const {
  return result_.valid() && done_ && done_->load(std::memory_order_acquire) != kRunning;
}

bool BackgroundWrite::take() { return result_.valid() ? result_.get() : true; }

void waitForBackgroundWrites() { waitForEarlierWrites(); }

}  // namespace quorlin::table
