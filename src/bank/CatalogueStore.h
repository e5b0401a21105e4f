#pragma once
// The catalogue tree of a subject and its CatalogueTable. Item 0 is the root
// "题库" and is never stored; item 1 is the subject item, rebuilt from the
// subject's name at every load and never stored; items 2… are stored one
// record each in item order, every record naming its parent's number, so a
// reload in file order gives every item its number back.
#include <QString>

#include <vector>

#include "bank/NumberedTree.h"

namespace quorlin::bank {

inline const QString kCatalogueRootText = QStringLiteral("题库");
constexpr int kSubjectImage = 1;
constexpr int kSubjectSelectedImage = 2;
constexpr int kNodeImage = 3;  // every stored item, shown and selected

// Depths (KnowledgeLevel) of the catalogue tree.
constexpr int kRootDepth = 1;
constexpr int kSubjectDepth = 2;
constexpr int kCourseDepth = 3;
constexpr int kChapterDepth = 4;
constexpr int kSectionDepth = 5;
constexpr int kKnowledgePointDepth = 6;

// A tree holding the root alone.
inline NumberedTree makeCatalogueTree() { return NumberedTree(kCatalogueRootText); }

// Adds the subject item and every stored node to a tree that holds only the
// root. The subject item is added even when the table cannot be opened (then
// false). A record whose parent number names no item yet ends the load: the
// items before it stand.
bool loadCatalogue(NumberedTree& tree, const QString& catalogueTable, const QString& subjectName);

// Replaces the table's records with items 2… of the tree. False, with nothing
// written or created, when the table cannot be opened.
bool saveCatalogue(const NumberedTree& tree, const QString& catalogueTable);

// One stored record, as the windows that cascade over the catalogue read it.
struct CatalogueNode {
  int parentIndex = 0;
  QString text;
  int image = 0;
  int selectedImage = 0;
  int ownIndex = 0;
  int indent = 0;  // KnowledgeLevel
};
// The table's records in file order; empty when it cannot be opened.
std::vector<CatalogueNode> readCatalogueNodes(const QString& catalogueTable);

}  // namespace quorlin::bank
