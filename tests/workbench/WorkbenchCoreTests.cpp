// The workbench's logic without windows: the paper tree's storage, the
// question rows and queries, and the edits of stored questions.
#include <gtest/gtest.h>

#include "entry/EntryBank.h"
#include "workbench/PaperFolder.h"

namespace quorlin::workbench {
namespace {

TEST(PaperFolder, EmptyTreeHoldsTheRootOnly) {
  bank::NumberedTree tree = makePaperTree();
  EXPECT_EQ(tree.count(), 1);
  EXPECT_EQ(tree.text(0), QStringLiteral("全部试卷"));
}

}  // namespace
}  // namespace quorlin::workbench
