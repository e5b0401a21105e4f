#include "platform/table/TableScratch.h"

#include <QFile>
#include <QHash>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/table/TableStamp.h"
#include "platform/files/ProcessRuns.h"

namespace quorlin::table {
namespace {

constexpr char kPrefix[] = ".edb-new-";
constexpr const char* kJournals[] = {"-wal", "-shm", "-journal"};

// The writer's process id in a scratch name (".edb-new-<pid>-<n>", maybe
// followed by one of SQLite's journal suffixes); 0 for any other name.
pid_t writerOf(const char* name) {
  const size_t prefix = sizeof(kPrefix) - 1;
  if (std::strncmp(name, kPrefix, prefix) != 0) return 0;
  const char* p = name + prefix;
  long pid = 0;
  const char* digits = p;
  while (*p >= '0' && *p <= '9' && pid < 1L << 30) pid = pid * 10 + (*p++ - '0');
  if (p == digits || *p++ != '-') return 0;
  const char* counter = p;
  while (*p >= '0' && *p <= '9') ++p;
  if (p == counter) return 0;
  if (*p == '\0') return static_cast<pid_t>(pid);
  for (const char* journal : kJournals)
    if (std::strcmp(p, journal) == 0) return static_cast<pid_t>(pid);
  return 0;
}

bool hasEnded(pid_t pid) { return pid != ::getpid() && !files::processRuns(pid); }

}  // namespace

ScratchFile::ScratchFile(const QString& folder) {
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100 && !made_; ++attempt) {
    name_ = QFile::encodeName(folder + QStringLiteral("/%1%2-%3").arg(QLatin1String(kPrefix)).arg(::getpid()).arg(++counter));
    // Tables may hold password hashes: only their owner reads them. SQLite
    // gives its journals the mode of the table.
    const int fd = ::open(name_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      made_ = true;
    } else if (errno != EEXIST) {
      break;
    }
  }
}

ScratchFile::~ScratchFile() {
  if (!made_) return;
  ::unlink(name_.constData());
  for (const char* journal : kJournals) ::unlink((name_ + journal).constData());
}

void sweepScratchFiles(const QString& folder) {
  // A folder whose list of names has not changed since it was last looked
  // at holds no new leftovers.
  static QHash<QString, std::int64_t> lookedAt;
  const FileState state = fileState(folder);
  if (!state.exists) return;
  const auto last = lookedAt.constFind(folder);
  if (last != lookedAt.cend() && *last == state.modified) return;
  const QByteArray path = QFile::encodeName(folder);
  DIR* dir = ::opendir(path.constData());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    const pid_t pid = writerOf(entry->d_name);
    if (pid > 0 && hasEnded(pid)) ::unlinkat(::dirfd(dir), entry->d_name, 0);
  }
  ::closedir(dir);
  lookedAt.insert(folder, fileState(folder).modified);
}

}  // namespace quorlin::table
