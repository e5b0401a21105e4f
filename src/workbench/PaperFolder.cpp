#include "workbench/PaperFolder.h"

#include <QFileInfo>

#include "bank/BankLayout.h"
#include "platform/table/TableEngine.h"

namespace quorlin::workbench {

using table::tables;
using table::Value;

bool loadPaperFolder(bank::NumberedTree& tree, const QString& paperFolderTable) {
  auto& t = tables();
  if (!t.openTable(paperFolderTable)) return false;
  for (t.goFirstRecord(); !t.isPastLast(); t.skipRecords(1)) {
    const int parent = static_cast<int>(t.readField(bank::kParentIndex).toInteger());
    const int image = static_cast<int>(t.readField(bank::kImageIndex).toInteger());
    if (tree.add(parent, t.readField(bank::kItemText).toText(), image, image) < 0) break;
  }
  t.closeTable();
  return true;
}

bool savePaperFolder(const bank::NumberedTree& tree, const QString& paperFolderTable) {
  auto& t = tables();
  // A subject whose paper table went missing gets a new one, so that the
  // papers of this opening are not lost; without its subject folder beside
  // it (no bank open) nothing is made.
  if (!QFileInfo::exists(paperFolderTable)) {
    const QString subjectFolder = paperFolderTable.left(paperFolderTable.size() - QStringLiteral("试卷夹.edb").size());
    if (!paperFolderTable.endsWith(QStringLiteral("试卷夹.edb")) || subjectFolder.isEmpty() ||
        !QFileInfo(subjectFolder).isDir() ||
        !table::TableEngine::createTable(paperFolderTable, bank::paperFolderTableFields()))
      return false;
  }
  if (!t.openTable(paperFolderTable)) return false;
  std::vector<std::vector<Value>> records;
  for (int i = 1; i < tree.count(); ++i)
    records.push_back({Value(tree.parent(i)), Value(tree.text(i)), Value(tree.item(i).image)});
  // Whole or not at all: a crash mid-save must not lose the papers.
  const bool ok = t.replaceAllRecords(records);
  t.closeTable();
  return ok;
}

}  // namespace quorlin::workbench
