#pragma once
// A large write put into a table file on a thread of its own, so that the
// window goes on at once: the engine has already made the change in its
// records in memory. The file's connection belongs to the write until its
// result has been taken.
#include <atomic>
#include <functional>
#include <future>
#include <memory>

namespace quorlin::table {

class BackgroundWrite {
 public:
  BackgroundWrite() = default;
  // Starts `work` on a thread of its own, once every write made before it
  // in this process has ended; `ended` runs on that thread once the work is
  // done, whatever its result.
  BackgroundWrite(std::function<bool()> work, std::function<void()> ended);
  // Waits for the work: its destruction never leaves it running.
  ~BackgroundWrite();
  BackgroundWrite(BackgroundWrite&&) = default;
  BackgroundWrite& operator=(BackgroundWrite&& other) noexcept;

  // Started, and its result not taken yet.
  bool pending() const { return result_.valid(); }
  // Pending and done: taking the result will not wait.
  bool done() const;
  // Waits for the work and gives its result; true when nothing is pending.
  bool take();

 private:
  enum : int { kRunning, kSucceeded, kFailed };
  std::future<bool> result_;
  // Set by the work's thread as soon as the work is done, before `ended`
  // runs; the future is ready only once the thread is through.
  std::shared_ptr<std::atomic<int>> done_;
};

// Waits until every write started in this process has ended: before a table
// file is copied or replaced as a whole, and when the program ends.
void waitForBackgroundWrites();

}  // namespace quorlin::table
