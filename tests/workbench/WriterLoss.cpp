/*
 * Arms a test fault against Writer: it notes the soffice children already running, then a
 * background thread watches a question folder with inotify. Once question 5 or later is opened, it
 * signals the process group of the oldest soffice child started since. The thread gives up after
 * 60 seconds or when the destructor sets stop_; the destructor then continues and kills each new
 * soffice child still running.
 */
#include "WriterLoss.h"

#include <QDir>
#include <QFile>

#include <signal.h>
#include <sys/inotify.h>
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
    // The name lies between the first '(' and the last ')', since it may itself hold spaces or
    // parentheses; the prefix test also admits names such as soffice.bin.
    if (open < 0 || close < 0 || !s.mid(open + 1, close - open - 1).startsWith("soffice")) continue;
    const QList<QByteArray> fields = s.mid(close + 2).split(' ');  // from the state on
    // After the ')' field 0 is the state and field 1 the parent pid, so zombies and grandchildren
    // are skipped; field 19 is the start time in clock ticks.
    if (fields.size() < 20 || fields[0] == "Z" || fields[1] != parent) continue;
    if (std::find(before.begin(), before.end(), pid) != before.end()) continue;
    out.push_back({pid, fields[19].toULongLong()});
  }
  std::sort(out.begin(), out.end(),
            [](const OfficeChild& a, const OfficeChild& b) { return a.startTicks < b.startTicks; });
  return out;
}

namespace {

// The number of a question document named in an inotify event, or 0.
int questionNumber(const inotify_event& event) {
  if (event.len == 0) return 0;
  const QString name = QString::fromLocal8Bit(event.name);
  // For "7.doc" the part before the first dot gives 7; "notes.doc" or "7.txt" gives 0.
  return name.endsWith(QStringLiteral(".doc")) ? name.section(QLatin1Char('.'), 0, 0).toInt() : 0;
}

}  // namespace

WriterLoss::WriterLoss(int signal, const QString& questionFolder) {
  for (const OfficeChild& c : officeChildren()) before_.push_back(c.pid);
  // Watched from here on, so that no read of a question is missed.
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  // When adding the watch fails, no thread starts and sent() stays false.
  if (watch >= 0 && ::inotify_add_watch(watch, QFile::encodeName(questionFolder).constData(), IN_OPEN) < 0) {
    ::close(watch);
    return;
  }
  thread_ = std::thread([this, signal, watch] {
    const auto give = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool underWay = false;
    while (!stop_ && std::chrono::steady_clock::now() < give) {
      alignas(inotify_event) char buffer[4096];
      // Drains every queued event; the nonblocking read ends the loop with -1 once nothing is
      // left.
      for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (ssize_t at = 0; at < n;) {
          const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
          underWay = underWay || questionNumber(*event) >= 5;
          // Events vary in length: len counts the padded name after the fixed header.
          at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
      }
      // Once a late question has been seen, the /proc scan repeats every 2 ms until a new Writer
      // appears.
      const std::vector<OfficeChild> children = underWay ? officeChildren(before_) : std::vector<OfficeChild>{};
      if (!children.empty()) {
        // The timer starts before sent_ is set, so a reader seeing sent() gets a running timer;
        // the negative pid signals the whole group.
        paper_ = children[0].pid;
        sentAt_.start();
        sent_ = true;
        ::kill(-paper_.load(), signal);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ::close(watch);
  });
}

WriterLoss::~WriterLoss() {
  stop_ = true;
  // Joining first keeps the thread from signalling after the cleanup below.
  if (thread_.joinable()) thread_.join();
  for (const OfficeChild& c : started()) {
    ::kill(-c.pid, SIGCONT);
    ::kill(-c.pid, SIGKILL);
  }
}

}  // namespace quorlin::testsupport
