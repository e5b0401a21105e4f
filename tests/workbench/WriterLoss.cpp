#include "WriterLoss.h"

#include <QDir>
#include <QFile>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

namespace quorlin::testsupport {

std::vector<OfficeChild> officeChildren(const std::vector<pid_t>& before) {
  std::vector<OfficeChild> out;
  const QByteArray parent = QByteArray::number(::getpid());
  for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    bool number = false;
    const pid_t pid = entry.toInt(&number);
    if (!number) continue;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) continue;
    const QByteArray s = stat.readAll();
    const int open = s.indexOf('(');
    const int close = s.lastIndexOf(')');
    if (open < 0 || close < 0 || !s.mid(open + 1, close - open - 1).startsWith("soffice")) continue;
    const QList<QByteArray> fields = s.mid(close + 2).split(' ');  // from the state on
    if (fields.size() < 20 || fields[0] == "Z" || fields[1] != parent) continue;
    if (std::find(before.begin(), before.end(), pid) != before.end()) continue;
    out.push_back({pid, fields[19].toULongLong()});
  }
  std::sort(out.begin(), out.end(),
            [](const OfficeChild& a, const OfficeChild& b) { return a.startTicks < b.startTicks; });
  return out;
}

WriterLoss::WriterLoss(Target target, int signal, const QString& questionFolder) {
  for (const OfficeChild& c : officeChildren()) before_.push_back(c.pid);
  thread_ = std::thread([this, target, signal, questionFolder] {
    const auto give = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    const QDir folder(questionFolder);
    while (!stop_ && std::chrono::steady_clock::now() < give) {
      bool underWay = false;
      for (const QString& lock : folder.entryList({QStringLiteral(".~lock.*")}, QDir::Files | QDir::Hidden))
        underWay = underWay || lock.mid(7).section(QLatin1Char('.'), 0, 0).toInt() >= 5;
      // The paper Writer is started before the copy Writer.
      const std::vector<OfficeChild> children = underWay ? officeChildren(before_) : std::vector<OfficeChild>{};
      if (children.size() >= 2) {
        paper_ = children[0].pid;
        copy_ = children[1].pid;
        sentAt_.start();
        sent_ = true;
        ::kill(-(target == Target::PaperWriter ? paper_.load() : copy_.load()), signal);
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
}

WriterLoss::~WriterLoss() {
  stop_ = true;
  thread_.join();
  for (const OfficeChild& c : started()) {
    ::kill(-c.pid, SIGCONT);
    ::kill(-c.pid, SIGKILL);
  }
}

}  // namespace quorlin::testsupport
