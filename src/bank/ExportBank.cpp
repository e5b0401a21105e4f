/*
 * Copies a bank folder into a chosen folder, where it becomes a subfolder with the bank's own
 * name. exportBank resolves both paths to canonical form and refuses a target inside the bank or
 * one where that name already exists. It lists every entry with one recursive walk, then creates
 * the new folder. It then recreates the entries in walk order (links as links, then folders, then
 * regular files) and reports progress once per entry.
 */
#include "bank/ExportBank.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/files/Files.h"

namespace quorlin::bank {

namespace fs = std::filesystem;

namespace {

fs::path toPath(const QString& p) { return fs::path(p.toStdString()); }

// Compares component by component: true when inner begins with all of outer's components. For
// example, outer /a/b gives true for inner /a/b/c, but false for /a/bc, because "bc" differs from
// "b".
bool isInside(const fs::path& inner, const fs::path& outer) {
  auto o = outer.begin();
  auto i = inner.begin();
  for (; o != outer.end(); ++o, ++i) {
    if (o->empty()) continue;  // a trailing separator
    if (i == inner.end() || *i != *o) return false;
  }
  return true;
}

}  // namespace

bool exportBank(const QString& bankDir, const QString& targetFolder, const Progress& progress) {
  std::error_code ec;
  if (!files::isFolder(bankDir) || !files::isFolder(targetFolder)) return false;
  const fs::path from = fs::canonical(toPath(bankDir), ec);
  if (ec) return false;
  const fs::path into = fs::canonical(toPath(targetFolder), ec);
  if (ec || isInside(into, from)) return false;
  const fs::path to = into / from.filename();
  // symlink_status also sees a link of that name whose target is missing, so even a dangling link
  // stops the export.
  if (fs::exists(fs::symlink_status(to, ec))) return false;

  // The whole tree is listed before anything is written, so a failing walk returns before the
  // target folder exists.
  std::vector<fs::directory_entry> entries;
  for (fs::recursive_directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec))
    entries.push_back(*it);
  if (ec || !fs::create_directory(to, ec)) return false;

  const long long total = static_cast<long long>(entries.size());
  long long done = 0;
  for (const auto& entry : entries) {
    // Reported before each entry is handled; with 3 entries this gives 0/3, 1/3, 2/3 and finally
    // 3/3.
    report(progress, done++, total);
    const fs::path target = to / fs::relative(entry.path(), from, ec);
    if (ec) return false;
    const auto status = entry.symlink_status(ec);
    // Links are copied as links and never followed; entries that are neither a link, a folder nor
    // a regular file are passed over.
    if (fs::is_symlink(status)) fs::copy_symlink(entry.path(), target, ec);
    else if (fs::is_directory(status)) fs::create_directory(target, ec);
    else if (fs::is_regular_file(status) &&
             !files::copyToNewFile(QString::fromStdString(entry.path().string()),
                                   QString::fromStdString(target.string())))
      return false;
    if (ec) return false;
  }
  report(progress, total, total);
  return true;
}

}  // namespace quorlin::bank
