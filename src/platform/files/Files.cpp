/*
 * Wraps std::filesystem and POSIX calls for the program's file work, each reporting success as a
 * bool. Paths go from QString to UTF-8. The two file copies share openSource and copyContent, and
 * differ in how they open the target.
 */
#include "platform/files/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace quorlin::files {
namespace fs = std::filesystem;

namespace {
fs::path toPath(const QString& path) { return fs::path(path.toStdString()); }
}  // namespace

bool exists(const QString& path) {
  std::error_code ec;
  // The error_code overloads turn a failure into false instead of an exception.
  return !path.isEmpty() && fs::exists(toPath(path), ec);
}

bool isFile(const QString& path) {
  std::error_code ec;
  return !path.isEmpty() && fs::is_regular_file(toPath(path), ec);
}

bool isFolder(const QString& path) {
  std::error_code ec;
  return !path.isEmpty() && fs::is_directory(toPath(path), ec);
}

bool isLink(const QString& path) {
  std::error_code ec;
  return !path.isEmpty() && fs::is_symlink(fs::symlink_status(toPath(path), ec));
}

bool isTaken(const QString& path) {
  std::error_code ec;
  // symlink_status does not follow a link, so a link that leads nowhere still counts.
  return !path.isEmpty() && fs::exists(fs::symlink_status(toPath(path), ec));
}

bool liesWithin(const QString& path, const QString& folder) {
  std::error_code ec;
  // canonical resolves every link and fails on a missing path.
  const fs::path inner = fs::canonical(toPath(path), ec);
  if (ec) return false;
  const fs::path outer = fs::canonical(toPath(folder), ec);
  if (ec) return false;
  auto o = outer.begin();
  auto i = inner.begin();
  // Compares whole parts, so "/a/bc" does not lie within "/a/b": the part "bc" differs from "b".
  for (; o != outer.end(); ++o, ++i)
    if (i == inner.end() || *i != *o) return false;
  return true;
}

namespace {

// Copies what `in` holds into `out`; both are closed.
bool copyContent(int in, int out) {
  bool ok = true;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A read of 0 bytes is the end of the file; a negative result is an error.
      ok = n == 0;
      break;
    }
    for (ssize_t done = 0; ok && done < n;) {
      const ssize_t w = ::write(out, buffer + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      // A write of zero bytes counts as failure, so the loop cannot spin forever.
      if (w <= 0) ok = false;
      else done += w;
    }
    if (!ok) break;
  }
  ::close(in);
  // Both descriptors are always closed. A failing close of the target counts as a failed copy.
  return ::close(out) == 0 && ok;
}

// The source opened for reading, when it is a regular file.
int openSource(const QByteArray& source, struct stat& info) {
  const int in = ::open(source.constData(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return -1;
  // fstat checks the descriptor that was opened, so the check and the read concern the same file.
  if (::fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(in);
    return -1;
  }
  return in;
}

}  // namespace

bool copyToNewFile(const QString& from, const QString& to) {
  if (from.isEmpty() || to.isEmpty()) return false;
  const QByteArray target = QFile::encodeName(to);
  struct stat info {};
  const int in = openSource(QFile::encodeName(from), info);
  if (in < 0) return false;
  // O_EXCL fails on anything at the path, a dangling link included.
  const int out = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, info.st_mode & 0777);
  if (out < 0) {
    ::close(in);
    return false;
  }
  const bool ok = copyContent(in, out);
  // The target was just made by O_EXCL, so only the partial file of this call is removed.
  if (!ok) ::unlink(target.constData());
  return ok;
}

bool copyFile(const QString& from, const QString& to) {
  if (from.isEmpty() || to.isEmpty()) return false;
  std::error_code ec;
  if (!fs::is_regular_file(toPath(from), ec)) return false;
  // When both paths name one file, truncating the target would empty the source, so the copy is
  // skipped. A missing target makes this false.
  if (fs::equivalent(toPath(from), toPath(to), ec)) return true;
  struct stat info {};
  const int in = openSource(QFile::encodeName(from), info);
  if (in < 0) return false;
  // A file replaced keeps its mode; a new one gets the program's (private)
  // mode, not the source's.
  const int out = ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (out < 0) {
    ::close(in);
    return false;
  }
  return copyContent(in, out);
}

bool deleteFile(const QString& path) {
  std::error_code ec;
  // The link itself is removed, never the file it leads to.
  if (!fs::is_regular_file(fs::symlink_status(toPath(path), ec)) &&
      !fs::is_symlink(fs::symlink_status(toPath(path), ec)))
    return false;
  return fs::remove(toPath(path), ec) && !ec;
}

bool createFolder(const QString& path) {
  if (path.isEmpty()) return false;
  std::error_code ec;
  return fs::create_directory(toPath(path), ec) && !ec;
}

bool deleteFolderTree(const QString& path) {
  std::error_code ec;
  // A link to a folder is not a folder under symlink_status, so it is refused.
  if (path.isEmpty() || !fs::is_directory(fs::symlink_status(toPath(path), ec))) return false;
  fs::remove_all(toPath(path), ec);
  return !ec;
}

bool copyFolderTree(const QString& from, const QString& to) {
  std::error_code ec;
  if (!fs::is_directory(toPath(from), ec) || fs::exists(toPath(to), ec)) return false;
  fs::copy(toPath(from), toPath(to), fs::copy_options::recursive, ec);
  return !ec;
}

QByteArray readBytes(const QString& path, int maxBytes) {
  QFile file(path);
  if (maxBytes <= 0 || !file.open(QIODevice::ReadOnly)) return QByteArray();
  return file.read(maxBytes);
}

QString lastPathPart(const QString& path) {
  int slash = path.lastIndexOf(QLatin1Char('/'));
  // "a/b/c" gives "c"; "a/" gives an empty text.
  return slash < 0 ? path : path.mid(slash + 1);
}

}  // namespace quorlin::files
