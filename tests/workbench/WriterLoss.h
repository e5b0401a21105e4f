#pragma once
// Losing the paper Writer part way through publishing, for the tests: it is
// killed or stopped once it has reached the fifth question of the paper.
#include <QElapsedTimer>
#include <QString>

#include <sys/types.h>

#include <atomic>
#include <thread>
#include <vector>

namespace quorlin::testsupport {

struct OfficeChild {
  pid_t pid;
  unsigned long long startTicks;
};

// The LibreOffice processes this process started, oldest first, but for
// those listed in `before`.
std::vector<OfficeChild> officeChildren(const std::vector<pid_t>& before = {});

class WriterLoss {
 public:
  // Watches questionFolder for question 5 or later being read, then sends
  // the signal to the process group of the Writer started since.
  WriterLoss(int signal, const QString& questionFolder);
  // Leaves no Writer of the attempt stopped or running.
  ~WriterLoss();
  WriterLoss(const WriterLoss&) = delete;
  WriterLoss& operator=(const WriterLoss&) = delete;

  bool sent() const { return sent_; }
  // Milliseconds from the signal to now; meaningful once sent().
  qint64 msSinceSent() const { return sentAt_.elapsed(); }
  pid_t paperPid() const { return paper_; }
  // The offices started since the loss was armed and still running.
  std::vector<OfficeChild> started() const { return officeChildren(before_); }

 private:
  std::vector<pid_t> before_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> sent_{false};
  QElapsedTimer sentAt_;  // started by the watching thread before sent_ is set
  std::atomic<pid_t> paper_{0};
};

}  // namespace quorlin::testsupport
