/*
 * Guards and carries out the deletion of a bank folder; the delete closes every open table before
 * it removes the folder tree.
 */
#include "bank/ClearBank.h"

#include <QDir>
#include <QFileInfo>

#include "bank/BankLayout.h"
#include "platform/files/Files.h"
#include "platform/table/TableEngine.h"

namespace quorlin::bank {

bool isDeletableBank(const QString& bankDir, const QString& subjectName) {
  if (!files::isFolder(bankDir) || subjectName.isEmpty()) return false;
  if (!files::isFile(filesFromBank(bankDir, subjectName).questionTable)) return false;
  // canonicalFilePath resolves links and "..", so a link to home is refused too; an unresolvable
  // path gives empty and is refused.
  const QString canonical = QFileInfo(bankDir).canonicalFilePath();
  if (canonical.isEmpty() || QDir(canonical).isRoot()) return false;
  return canonical != QFileInfo(QDir::homePath()).canonicalFilePath();
}

bool deleteBankFolder(const QString& bankDir, const QString& subjectName) {
  if (!isDeletableBank(bankDir, subjectName)) return false;
  table::tables().closeAllTables();
  return files::deleteFolderTree(bankDir);
}

}  // namespace quorlin::bank
