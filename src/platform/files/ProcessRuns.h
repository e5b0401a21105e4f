#pragma once
// Whether the process that wrote a file of ours still runs. Scratch files,
// profiles and sockets carry their writer's process id and are removed only
// once that process has ended; a zombie has ended.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/types.h>

#include <cerrno>
#include <csignal>

namespace quorlin::files {

inline bool processRuns(qint64 pid) {
  if (pid <= 0) return false;
  if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM) return false;
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return true;  // cannot tell: keep its files
  const QByteArray s = stat.readAll();
  const int close = s.lastIndexOf(')');
  return close < 0 || s.mid(close + 2, 1) != "Z";
}

}  // namespace quorlin::files
