#include "platform/office/OfficeLeftovers.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <set>

#include "platform/office/DocumentLocks.h"
#include "platform/files/ProcessRuns.h"

namespace quorlin::office {

namespace {

// LibreOffice makes its named pipes here whatever TMPDIR says.
QString pipeFolder() {
  return ::access("/tmp", W_OK) == 0 ? QStringLiteral("/tmp") : QStringLiteral("/var/tmp");
}

QString socketPrefix() { return pipeFolder() + QStringLiteral("/OSL_PIPE_%1_").arg(::getuid()); }

QString profileUrl(const QString& profile) {
  return QString::fromUtf8(QUrl::fromLocalFile(QDir::cleanPath(profile)).toEncoded());
}

// The office names its guard pipe with the MD5 of the profile's URL, as
// UTF-16 code units, each byte in hex without leading zeros.
QString guardPipeName(const QString& profile) {
  const QString url = profileUrl(profile);
  const QByteArray data(reinterpret_cast<const char*>(url.utf16()), url.size() * 2);
  QString hex;
  for (unsigned char b : QCryptographicHash::hash(data, QCryptographicHash::Md5))
    hex += QString::number(b, 16);
  return QStringLiteral("SingleOfficeIPC_") + hex;
}

// The process id in a name of ours ("<prefix><pid>-..."), or 0.
pid_t creatorOf(const QString& rest) {
  bool ok = false;
  const pid_t pid = rest.section(QLatin1Char('-'), 0, 0).toInt(&ok);
  return ok && pid > 0 ? pid : 0;
}

bool ownedByUs(const QFileInfo& info) { return info.ownerId() == ::geteuid(); }

// The pipe names of our offices that run now.
std::set<QString> pipesInUse() {
  std::set<QString> names;
  static const QByteArray option("--accept=pipe,name=");
  for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    if (pid.isEmpty() || !pid[0].isDigit()) continue;
    QFile cmdline(QStringLiteral("/proc/") + pid + QStringLiteral("/cmdline"));
    if (!cmdline.open(QIODevice::ReadOnly)) continue;
    for (const QByteArray& arg : cmdline.readAll().split('\0'))
      if (arg.startsWith(option)) names.insert(QString::fromUtf8(arg.mid(option.size()).split(';').value(0)));
  }
  return names;
}

}  // namespace

QStringList officeSocketFiles(const QString& pipeName, const QString& profile) {
  QStringList files;
  if (!pipeName.isEmpty()) files << socketPrefix() + pipeName;
  if (!profile.isEmpty()) files << socketPrefix() + guardPipeName(profile);
  return files;
}

QString runFolderTemplate(const QString& kind) {
  return QDir::tempPath() + QStringLiteral("/quorlin-%1-%2-XXXXXX").arg(kind).arg(::getpid());
}

QString makeProfileFolder(const QString& kind) {
  QByteArray path = runFolderTemplate(kind).toLocal8Bit();
  if (!::mkdtemp(path.data())) return QString();
  return QString::fromLocal8Bit(path);
}

void removeOfficeFiles(const QString& profile, const QString& pipeName) {
  for (const QString& f : officeSocketFiles(pipeName, profile)) QFile::remove(f);
  if (!profile.isEmpty()) QDir(profile).removeRecursively();
}

bool officeRunsOn(pid_t pid, const QString& profile) {
  if (pid <= 0) return false;
  QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
  if (!cmdline.open(QIODevice::ReadOnly)) return false;
  // A zombie's command line is empty.
  const QByteArray wanted = "-env:UserInstallation=" + profileUrl(profile).toUtf8();
  for (const QByteArray& arg : cmdline.readAll().split('\0'))
    if (arg == wanted) return true;
  return false;
}

int removeStaleOfficeFiles() {
  int removed = 0;
  const QDir temp(QDir::tempPath());
  const QStringList kinds{QStringLiteral("office"), QStringLiteral("profile"), QStringLiteral("transfer")};
  for (const QString& kind : kinds) {
    const QString prefix = QStringLiteral("quorlin-%1-").arg(kind);
    for (const QFileInfo& dir : temp.entryInfoList({prefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoSymLinks | QDir::Hidden)) {
      if (!ownedByUs(dir)) continue;
      const pid_t creator = creatorOf(dir.fileName().mid(prefix.size()));
      // Only folders that name the run that made them: that run must have
      // ended, or it may be about to start an office on it.
      if (creator == 0 || creator == ::getpid() || files::processRuns(creator)) continue;
      if (profileInUse(dir.filePath())) continue;
      removeOfficeFiles(dir.filePath(), QString());
      ++removed;
    }
  }
  // Pipes named by a run of ours ("quorlin_<pid>_...") that no office
  // listens on any more.
  const QString socketName = QFileInfo(socketPrefix()).fileName();
  const QDir pipes(pipeFolder());
  const std::set<QString> inUse = pipesInUse();
  for (const QFileInfo& socket : pipes.entryInfoList({socketName + QStringLiteral("quorlin_*")}, QDir::System | QDir::Files | QDir::Hidden)) {
    if (!ownedByUs(socket)) continue;
    const QString pipe = socket.fileName().mid(socketName.size());
    const pid_t creator = creatorOf(pipe.mid(8).replace(QLatin1Char('_'), QLatin1Char('-')));
    if (creator == 0 || creator == ::getpid() || files::processRuns(creator) || inUse.count(pipe)) continue;
    if (QFile::remove(socket.filePath())) ++removed;
  }
  return removed;
}

}  // namespace quorlin::office
