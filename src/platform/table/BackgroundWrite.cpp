#include "platform/table/BackgroundWrite.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>

namespace quorlin::table {
namespace {

// How many writes of the process are still running.
struct Running {
  std::mutex lock;
  std::condition_variable ended;
  int count = 0;
};

// Never destroyed: a write may end while statics are going.
Running& running() {
  static auto* r = new Running;
  return *r;
}

}  // namespace

BackgroundWrite::BackgroundWrite(std::function<bool()> work, std::function<void()> ended) {
  {
    std::lock_guard<std::mutex> hold(running().lock);
    ++running().count;
  }
  auto outcome = std::make_shared<std::atomic<int>>(kRunning);
  done_ = outcome;
  auto run = [work = std::move(work), ended = std::move(ended), outcome] {
    const bool ok = work();
    // Told before `ended` runs: whoever it tells finds the write done.
    outcome->store(ok ? kSucceeded : kFailed, std::memory_order_release);
    {
      std::lock_guard<std::mutex> hold(running().lock);
      --running().count;
    }
    running().ended.notify_all();
    if (ended) ended();
    return ok;
  };
  try {
    result_ = std::async(std::launch::async, run);
  } catch (const std::system_error&) {
    // No thread to be had: the write is done here and now instead.
    std::promise<bool> now;
    now.set_value(run());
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

void waitForBackgroundWrites() {
  std::unique_lock<std::mutex> hold(running().lock);
  running().ended.wait(hold, [] { return running().count == 0; });
}

}  // namespace quorlin::table
