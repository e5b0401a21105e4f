#pragma once
// One soffice process of our own: a private, seeded profile, a unique pipe,
// its own process group. The group is killed when the object goes, at
// program exit, and by the kernel when our process dies (no orphans).
#include <QString>
#include <QTemporaryDir>

#include <sys/types.h>

#include <memory>

namespace quorlin::office {

class OfficeProcess {
 public:
  // Starts soffice; null with a reason when it cannot be started at all.
  static std::unique_ptr<OfficeProcess> spawn(bool headless, QString* error);
  ~OfficeProcess();
  OfficeProcess(const OfficeProcess&) = delete;
  OfficeProcess& operator=(const OfficeProcess&) = delete;

  const QString& pipeName() const { return pipe_; }
  pid_t pid() const { return pid_; }
  bool headless() const { return headless_; }

  // Still running (reaps it when it has ended).
  bool running();
  // Waits up to ms for the process to end by itself.
  bool waitExit(int ms);
  // Kills the whole process group and reaps the process.
  void kill();

 private:
  OfficeProcess() = default;
  pid_t pid_ = -1;
  bool reaped_ = false;
  bool headless_ = true;
  QString pipe_;
  std::unique_ptr<QTemporaryDir> profile_;
};

// The soffice binary: $QUORLIN_SOFFICE when set, else the installed one.
QString sofficePath();

}  // namespace quorlin::office
