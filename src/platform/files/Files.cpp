#include "platform/files/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace quorlin::files {
namespace fs = std::filesystem;

namespace {
fs::path toPath(const QString& path) { return fs::path(path.toStdString()); }
}  // namespace

bool exists(const QString& path) {
  std::error_code ec;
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

bool copyFile(const QString& from, const QString& to) {
  if (from.isEmpty() || to.isEmpty()) return false;
  std::error_code ec;
  if (!fs::is_regular_file(toPath(from), ec)) return false;
  if (fs::equivalent(toPath(from), toPath(to), ec)) return true;
  return fs::copy_file(toPath(from), toPath(to), fs::copy_options::overwrite_existing, ec) && !ec;
}

bool deleteFile(const QString& path) {
  std::error_code ec;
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
  return slash < 0 ? path : path.mid(slash + 1);
}

}  // namespace quorlin::files
