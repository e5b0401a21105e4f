/*
 * Finds Writer lock files beside documents and removes those that an office of ours left behind. A
 * lock is parsed into fields, and its host and profile are taken from it. `dropOneStaleLock`
 * removes a lock only when its profile lies under our temp prefix, its host matches this machine
 * by short name, and no process in /proc was started with that profile. `dropStaleLock` checks one
 * document and, the first time a folder is seen in a run, sweeps the folder's other locks the same
 * way. `dropLocksOf` skips the liveness check because its caller knows the office has ended.
 */
#include "platform/office/DocumentLocks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <unistd.h>

#include <mutex>
#include <set>

namespace quorlin::office {

namespace {

// Fields are separated by ",", entries end with ";", "\" escapes the next
// character.
QStringList lockFields(const QString& content) {
  QStringList fields;
  QString field;
  // "\" makes the next character literal: "a\,b,h;" gives ["a,b", "h"]. A "\" as the last
  // character is kept as itself.
  for (int i = 0; i < content.size(); ++i) {
    const QChar c = content[i];
    if (c == QLatin1Char('\\') && i + 1 < content.size()) {
      field += content[++i];
    } else if (c == QLatin1Char(',')) {
      fields << field;
      field.clear();
    } else if (c == QLatin1Char(';')) {
      break;
    } else {
      field += c;
    }
  }
  // The last field is pushed even without a ";", so empty content gives one empty field and
  // `readLock` rejects it as too short.
  fields << field;
  return fields;
}

// "pc1.lan" and "PC1" both come down to "pc1"/"PC1", so a fully qualified host still matches a
// bare one.
QString shortHost(const QString& host) { return host.section(QLatin1Char('.'), 0, 0); }

QString thisHost() {
  char name[256] = {};
  // The buffer starts zeroed and one byte is held back, so the name always ends in a zero. On
  // failure the host is empty.
  if (::gethostname(name, sizeof name - 1) != 0) return QString();
  return QString::fromLocal8Bit(name);
}

QString cleanProfile(const QString& urlOrPath) {
  // A "file:" URL and a plain path of the same folder clean to the same text, so they compare
  // equal.
  const QString path = urlOrPath.startsWith(QStringLiteral("file:")) ? QUrl(urlOrPath).toLocalFile() : urlOrPath;
  return path.isEmpty() ? QString() : QDir::cleanPath(path);
}

}  // namespace

QString lockFilePath(const QString& documentPath) {
  const QFileInfo info(documentPath);
  // "/x/paper.doc" becomes "/x/.~lock.paper.doc#".
  return info.absolutePath() + QStringLiteral("/.~lock.") + info.fileName() + QLatin1Char('#');
}

std::optional<LockOwner> readLock(const QString& documentPath) {
  QFile f(lockFilePath(documentPath));
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  const QStringList fields = lockFields(QString::fromUtf8(f.read(4096)));
  // user name, system user, host, time, profile URL
  if (fields.size() < 5) return std::nullopt;
  return LockOwner{fields[2], cleanProfile(fields[4])};
}

QString profilePrefix() { return QDir::tempPath() + QStringLiteral("/quorlin-office-"); }

bool profileInUse(const QString& profile) {
  const QString wanted = cleanProfile(profile);
  static const QByteArray option("-env:UserInstallation=");
  const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& pid : pids) {
    if (pid.isEmpty() || !pid[0].isDigit()) continue;
    QFile cmdline(QStringLiteral("/proc/") + pid + QStringLiteral("/cmdline"));
    if (!cmdline.open(QIODevice::ReadOnly)) continue;
    // A zombie has an empty command line: it counts as ended.
    for (const QByteArray& arg : cmdline.readAll().split('\0')) {
      if (arg.startsWith(option) && cleanProfile(QString::fromUtf8(arg.mid(option.size()))) == wanted) return true;
    }
  }
  return false;
}

namespace {

const QString kLockPrefix = QStringLiteral(".~lock.");

// The documents of the folder that have a lock beside them.
QStringList lockedDocuments(const QString& folder) {
  const QDir dir(folder);
  QStringList documents;
  for (const QString& name :
       dir.entryList({kLockPrefix + QStringLiteral("*#")}, QDir::Files | QDir::Hidden | QDir::System))
    documents << dir.filePath(name.mid(kLockPrefix.size(), name.size() - kLockPrefix.size() - 1));
  return documents;
}

bool lockedHere(const LockOwner& owner) {
  return shortHost(owner.host).compare(shortHost(thisHost()), Qt::CaseInsensitive) == 0;
}

bool dropOneStaleLock(const QString& documentPath) {
  const auto owner = readLock(documentPath);
  if (!owner || owner->profile.isEmpty()) return false;
  if (!owner->profile.startsWith(profilePrefix())) return false;
  if (!lockedHere(*owner)) return false;
  // Runs last, since it reads the command line of every process.
  if (profileInUse(owner->profile)) return false;
  return QFile::remove(lockFilePath(documentPath));
}

// A killed office leaves locks on every document it had open (a paper's
// questions): the first use of a folder in a run clears them all.
void dropStaleLocksInFolderOnce(const QString& folder) {
  static std::mutex m;
  static std::set<QString> swept;
  {
    std::lock_guard<std::mutex> lock(m);
    // Only the first caller for a folder sweeps it. A later caller returns at once, even while
    // that sweep is still running.
    if (!swept.insert(folder).second) return;
  }
  for (const QString& document : lockedDocuments(folder)) dropOneStaleLock(document);
}

}  // namespace

bool dropStaleLock(const QString& documentPath) {
  const bool dropped = dropOneStaleLock(documentPath);
  dropStaleLocksInFolderOnce(QFileInfo(documentPath).absolutePath());
  return dropped;
}

int dropLocksOf(const QString& folder, const QString& profile) {
  const QString wanted = cleanProfile(profile);
  // An empty profile would match locks whose profile field is empty.
  if (wanted.isEmpty()) return 0;
  int dropped = 0;
  for (const QString& document : lockedDocuments(folder)) {
    const auto owner = readLock(document);
    if (owner && owner->profile == wanted && lockedHere(*owner) && QFile::remove(lockFilePath(document))) ++dropped;
  }
  return dropped;
}

}  // namespace quorlin::office
