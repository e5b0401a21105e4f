/*
 * Moves the catalogue tree between a NumberedTree and its table through the shared table engine,
 * and each call opens and closes the table itself. Loading adds the subject item first, then the
 * records in file order under the parent number each names. Saving writes items 2 onward in number
 * order, so a reload gives each item its number back. readCatalogueNodes hands the raw records to
 * the cascade windows.
 */
#include "bank/CatalogueStore.h"

#include "bank/BankLayout.h"
#include "platform/table/TableEngine.h"

namespace quorlin::bank {

using table::tables;
using table::Value;

bool loadCatalogue(NumberedTree& tree, const QString& catalogueTable, const QString& subjectName) {
  // Added under the root 0 into a root-only tree, the subject takes number 1, so stored records
  // naming parent 1 find it.
  tree.add(0, subjectName, kSubjectImage, kSubjectSelectedImage);
  auto& t = tables();
  if (!t.openTable(catalogueTable)) return false;
  for (t.goFirstRecord(); !t.isPastLast(); t.skipRecords(1)) {
    const int parent = static_cast<int>(t.readField(1).toInteger());
    // Fields 1 to 4 are read as parent, text, image and selected image; a negative result from add
    // ends the loop with the earlier items kept.
    if (tree.add(parent, t.readField(2).toText(), static_cast<int>(t.readField(3).toInteger()),
                 static_cast<int>(t.readField(4).toInteger())) < 0)
      break;
  }
  t.closeTable();
  return true;
}

bool saveCatalogue(const NumberedTree& tree, const QString& catalogueTable) {
  auto& t = tables();
  if (!t.openTable(catalogueTable)) return false;
  std::vector<std::vector<Value>> records;
  for (int b = 2; b < tree.count(); ++b) {
    // The stored icons are always kNodeImage whatever the tree shows, and b is stored as the
    // item's own number.
    records.push_back({Value(tree.parent(b)), Value(tree.text(b)), Value(kNodeImage), Value(kNodeImage),
                       Value(b), Value(tree.depth(b))});
  }
  // Whole or not at all: a crash mid-save must not leave half a tree.
  const bool ok = t.replaceAllRecords(records);
  // The table is closed whether or not the replace succeeded.
  t.closeTable();
  return ok;
}

std::vector<CatalogueNode> readCatalogueNodes(const QString& catalogueTable) {
  std::vector<CatalogueNode> nodes;
  auto& t = tables();
  // A table that cannot be opened and an empty table both give an empty vector.
  if (!t.openTable(catalogueTable)) return nodes;
  for (t.goFirstRecord(); !t.isPastLast(); t.skipRecords(1)) {
    CatalogueNode n;
    n.parentIndex = static_cast<int>(t.readField(kParentIndex).toInteger());
    n.text = t.readField(kItemText).toText();
    n.image = static_cast<int>(t.readField(kImageIndex).toInteger());
    n.selectedImage = static_cast<int>(t.readField(kSelectedImageIndex).toInteger());
    n.ownIndex = static_cast<int>(t.readField(kOwnIndex).toInteger());
    n.indent = static_cast<int>(t.readField(kIndent).toInteger());
    nodes.push_back(n);
  }
  t.closeTable();
  return nodes;
}

}  // namespace quorlin::bank
