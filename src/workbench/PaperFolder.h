#pragma once
// The paper tree of a subject and its PaperFolderTable. Item 0 is the root
// "全部试卷" and is never stored; a paper is a child of the root (image 1)
// named by the teacher, a question in a paper is a child of that paper
// (image 2) whose text is the question's 题目. Items 1… are stored one record
// each in item order, every record naming its parent's number, so a reload
// in file order gives every item its number back.
#include <QString>

#include "bank/NumberedTree.h"
#include "workbench/PaperRules.h"

namespace quorlin::workbench {

// Depths in the paper tree.
constexpr int kPaperTreeRootDepth = 1;
constexpr int kPaperDepth = 2;
constexpr int kPaperQuestionDepth = 3;

// A tree holding the root alone.
inline bank::NumberedTree makePaperTree() { return bank::NumberedTree(kPaperTreeRootText); }

// Adds every stored item to a tree that holds only the root. False when the
// table cannot be opened (the tree then stays as it was). A record whose
// parent number names no item yet ends the load: the items before it stand,
// so a damaged file never shifts the numbers of the items after it.
bool loadPaperFolder(bank::NumberedTree& tree, const QString& paperFolderTable);

// Replaces the table's records with items 1… of the tree. A missing table
// is created first when its subject folder exists. False, with the table as
// it was, when it cannot be opened or written.
bool savePaperFolder(const bank::NumberedTree& tree, const QString& paperFolderTable);

}  // namespace quorlin::workbench
