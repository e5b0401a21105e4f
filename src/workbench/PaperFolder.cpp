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
  // A bank made before papers were kept has no paper table yet; the papers of
  // this opening must not be lost for that.
  if (!QFileInfo::exists(paperFolderTable) &&
      !table::TableEngine::createTable(paperFolderTable, bank::paperFolderTableFields()))
    return false;
  if (!t.openTable(paperFolderTable)) return false;
  bool ok = t.removeAllRecords();
  for (int i = 1; ok && i < tree.count(); ++i)
    ok = t.appendRecord({Value(tree.parent(i)), Value(tree.text(i)), Value(tree.item(i).image)});
  t.closeTable();
  return ok;
}

}  // namespace quorlin::workbench
