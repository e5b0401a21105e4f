#pragma once
// A folder on a file system that keeps whole seconds: an ext2 image with
// small inodes, mounted over a loop device. Only root can mount one; made()
// is false elsewhere and the test that needs it is skipped.
#include <QDir>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <unistd.h>

#include <chrono>
#include <thread>

namespace quorlin::testsupport {

class CoarseTimeFolder {
 public:
  CoarseTimeFolder() {
    if (::geteuid() != 0 || !area_.isValid()) return;
    const QString image = area_.filePath(QStringLiteral("ext2.img"));
    mountPoint_ = area_.filePath(QStringLiteral("mnt"));
    if (!QDir().mkpath(mountPoint_)) return;
    if (!run(QStringLiteral("truncate"), {QStringLiteral("-s"), QStringLiteral("16M"), image}) ||
        !run(QStringLiteral("mkfs.ext2"), {QStringLiteral("-q"), QStringLiteral("-F"), QStringLiteral("-I"),
                                             QStringLiteral("128"), image}) ||
        !run(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("loop"), image, mountPoint_}))
      return;
    mounted_ = true;
  }
  ~CoarseTimeFolder() {
    // Lazily: a connection still open there keeps its files until it ends.
    if (mounted_) run(QStringLiteral("umount"), {QStringLiteral("-l"), mountPoint_});
  }
  CoarseTimeFolder(const CoarseTimeFolder&) = delete;
  CoarseTimeFolder& operator=(const CoarseTimeFolder&) = delete;

  bool made() const { return mounted_; }
  QString path() const { return mountPoint_; }

  // Waits for the start of the next second: what follows soon after lies
  // within one timestamp.
  static void startOfSecond() {
    using namespace std::chrono;
    const auto now = system_clock::now().time_since_epoch();
    std::this_thread::sleep_for(seconds(1) - (now - duration_cast<seconds>(now)) + milliseconds(5));
  }

 private:
  static bool run(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.start(program, arguments);
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  }
  QTemporaryDir area_;
  QString mountPoint_;
  bool mounted_ = false;
};

}  // namespace quorlin::testsupport
