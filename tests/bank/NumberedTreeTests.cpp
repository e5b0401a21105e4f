// The numbering rules of the catalogue and paper trees, in the model and in
// the tree widget that mirrors it.
#include <gtest/gtest.h>

#include <QTreeWidget>

#include "bank/CatalogueStore.h"
#include "bank/NumberedTree.h"
#include "bank/TreeWidgetBinding.h"

namespace quorlin::bank {
namespace {

// root 0 ─ subject 1 ─┬ course 2 ─┬ chapter 3 ─ section 5
//                     │           └ chapter 4
//                     └ course 6 ─ chapter 7
NumberedTree sampleTree() {
  // The root comes from makeCatalogueTree as item 0. Each add takes a parent's number and gets the
  // next free number, so these calls give 1 to 7 in order. The third and fourth arguments are the
  // image and the selected image; only the subject uses two different ones (1, 2).
  NumberedTree t = makeCatalogueTree();
  t.add(0, "数学", 1, 2);
  t.add(1, "代数", 3, 3);
  t.add(2, "第一章", 3, 3);
  t.add(2, "第二章", 3, 3);
  t.add(3, "第一节", 3, 3);
  t.add(1, "几何", 3, 3);
  t.add(6, "第三章", 3, 3);
  return t;
}

TEST(NumberedTree, NumbersInInsertionOrderAndDepthFromRoot) {
  NumberedTree t = sampleTree();
  ASSERT_EQ(t.count(), 8);
  EXPECT_EQ(t.text(0), "题库");
  // Depth counts the root as 1. Section 5 sits under 3, 2, 1 and 0, so its depth is 5.
  const int depths[] = {1, 2, 3, 4, 4, 5, 3, 4};
  for (int n = 0; n < t.count(); ++n) EXPECT_EQ(t.depth(n), depths[n]) << n;
  // Numbers outside 0 to count-1 give depth 0 instead of failing.
  EXPECT_EQ(t.depth(-1), 0);
  EXPECT_EQ(t.depth(8), 0);
  // Only direct children are listed, in number order, so section 5 under chapter 3 is not in the
  // list.
  EXPECT_EQ(t.children(2), (std::vector<int>{3, 4}));
  // A parent number that does not exist gives -1.
  EXPECT_EQ(t.add(42, "x", 3, 3), -1);
}

TEST(NumberedTree, RemovingASubtreeMovesLaterItemsDown) {
  NumberedTree t = sampleTree();
  // remove returns the numbers it took out: the item and all its descendants, so chapter 3 takes
  // section 5 with it.
  EXPECT_EQ(t.remove(3), (std::vector<int>{3, 5}));
  ASSERT_EQ(t.count(), 6);
  // Later items move down to close the gaps, and parent links follow them: old 4 becomes 3, old 6
  // becomes 4 and old 7 becomes 5, so 第三章 now points at 4.
  const char* texts[] = {"题库", "数学", "代数", "第二章", "几何", "第三章"};
  const int parents[] = {-1, 0, 1, 2, 1, 4};
  for (int n = 0; n < t.count(); ++n) {
    EXPECT_EQ(t.text(n), QString::fromUtf8(texts[n])) << n;
    EXPECT_EQ(t.parent(n), parents[n]) << n;
  }
  // The root cannot be removed. Removing subject 1 takes the five items left below it, which
  // leaves only the root.
  EXPECT_TRUE(t.remove(0).empty());  // the root stays
  EXPECT_EQ(t.remove(1).size(), 5u);
  EXPECT_EQ(t.count(), 1);
}

TEST(NumberedTree, TextInUseLeavesTheRootOut) {
  NumberedTree t = sampleTree();
  // Only whole texts of items below the root match. The root's own 题库 gives false, and the prefix
  // 第一 matches nothing.
  EXPECT_TRUE(t.textInUse("数学"));
  EXPECT_TRUE(t.textInUse("第一节"));
  EXPECT_FALSE(t.textInUse("题库"));
  EXPECT_FALSE(t.textInUse("第一"));
}

TEST(TreeWidgetBinding, WidgetFollowsTheModel) {
  QTreeWidget widget;
  // The binding starts from a model that holds only the root, so the widget shows one top-level
  // item.
  TreeWidgetBinding b(&widget, makeCatalogueTree(), catalogueIcon);
  ASSERT_EQ(widget.topLevelItemCount(), 1);
  NumberedTree src = sampleTree();
  // The loop starts at 1 because the root is already there. Replaying in number order gives the
  // same numbers as the source, so itemAt(5) is the section under chapter 3.
  for (int n = 1; n < src.count(); ++n)
    b.add(src.parent(n), src.text(n), src.item(n).image, src.item(n).selectedImage);
  EXPECT_EQ(b.itemAt(5)->text(0), "第一节");
  EXPECT_EQ(b.itemAt(5)->parent(), b.itemAt(3));

  widget.setCurrentItem(b.itemAt(4));
  // currentNumber maps the widget's current item back to its model number.
  EXPECT_EQ(b.currentNumber(), 4);
  // Removing through the binding renumbers the model and the widget together. Old chapter 4 is now
  // reached as 3, and old 7 as 5 under old 6, which is now 4.
  b.remove(3);
  EXPECT_EQ(b.model().count(), 6);
  EXPECT_EQ(b.numberOf(b.itemAt(3)), 3);
  EXPECT_EQ(b.itemAt(3)->text(0), "第二章");
  EXPECT_EQ(b.itemAt(5)->parent(), b.itemAt(4));
  EXPECT_EQ(b.itemAt(2)->childCount(), 1);

  b.setText(5, "第四章");
  EXPECT_EQ(b.itemAt(5)->text(0), "第四章");
  EXPECT_EQ(b.model().text(5), "第四章");

  // Once only the root is left, currentNumber still agrees with whatever the widget now reports as
  // current.
  b.clearBelowRoot();
  EXPECT_EQ(b.model().count(), 1);
  EXPECT_EQ(widget.topLevelItem(0)->childCount(), 0);
  EXPECT_EQ(b.currentNumber(), b.numberOf(widget.currentItem()));
}

// A loaded tree and a batch of children show each item under its parent, in
// order among its siblings, with its image.
TEST(TreeWidgetBinding, ABatchOfItemsLandsUnderItsParentsInOrder) {
  QTreeWidget widget;
  // A loaded model gets one widget item per model item, in model order among siblings: chapter 4
  // is the second child of course 2, and course 6 is the second child of subject 1.
  TreeWidgetBinding b(&widget, sampleTree(), catalogueIcon);
  ASSERT_EQ(widget.topLevelItemCount(), 1);
  const NumberedTree& t = b.model();
  for (int n = 1; n < t.count(); ++n) {
    EXPECT_EQ(b.itemAt(n)->text(0), t.text(n)) << n;
    EXPECT_EQ(b.itemAt(n)->parent(), b.itemAt(t.parent(n))) << n;
    EXPECT_FALSE(b.itemAt(n)->icon(0).isNull()) << n;
  }
  EXPECT_EQ(b.itemAt(2)->indexOfChild(b.itemAt(4)), 1);
  EXPECT_EQ(b.itemAt(1)->indexOfChild(b.itemAt(6)), 1);

  // The new items are added under 4 in list order and get 8, 9 and 10. The return value is the
  // first new number, which is the old count of 8.
  EXPECT_EQ(b.addChildren(4, {"甲", "乙", "丙"}, 3, 3), 8);
  ASSERT_EQ(b.model().count(), 11);
  for (int n = 8; n <= 10; ++n) {
    EXPECT_EQ(b.model().parent(n), 4);
    EXPECT_EQ(b.itemAt(n)->parent(), b.itemAt(4));
    EXPECT_EQ(b.itemAt(4)->indexOfChild(b.itemAt(n)), n - 8);
    EXPECT_EQ(b.numberOf(b.itemAt(n)), n);
  }
  EXPECT_EQ(b.itemAt(9)->text(0), "乙");
  // A parent beyond the model (11) or an empty list gives -1, and neither the model nor the widget
  // changes.
  EXPECT_EQ(b.addChildren(11, {"丁"}, 3, 3), -1);
  EXPECT_EQ(b.addChildren(4, {}, 3, 3), -1);
  EXPECT_EQ(b.model().count(), 11);
  EXPECT_EQ(b.itemAt(4)->childCount(), 3);

  // The subject shows its selected image while current, a chapter its one image.
  const auto shows = [&](int n, int image) {
    // The icons are compared by their rendered 16-pixel images against catalogueIcon of the
    // expected image number.
    return b.itemAt(n)->icon(0).pixmap(16).toImage() == catalogueIcon(image).pixmap(16).toImage();
  };
  // The subject shows its selected image 2 only while it is current and goes back to 1 afterwards.
  // Chapters use 3 for both, so they always show 3.
  widget.setCurrentItem(b.itemAt(1));
  EXPECT_TRUE(shows(1, 2));
  widget.setCurrentItem(b.itemAt(9));
  EXPECT_TRUE(shows(1, 1));
  EXPECT_TRUE(shows(9, 3));
  widget.setCurrentItem(b.itemAt(2));
  EXPECT_TRUE(shows(9, 3));
}

}  // namespace
}  // namespace quorlin::bank
