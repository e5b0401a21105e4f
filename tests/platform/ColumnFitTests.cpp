// A one-column list shows a horizontal scroll bar only for a name that does
// not fit its visible width.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

#include "platform/ui/ColumnFit.h"

namespace quorlin::ui {
namespace {

bool scrollBarShown(QTreeWidget& list) {
  QTest::qWait(0);
  QCoreApplication::processEvents();
  return list.horizontalScrollBar()->isVisible();
}

TEST(ColumnFit, AScrollBarOnlyForANameThatDoesNotFit) {
  QTreeWidget list;
  list.setHeaderLabels({QStringLiteral("可供选择的知识点")});
  list.setRootIsDecorated(false);
  fitColumnToViewport(list);
  list.resize(200, 160);
  list.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));

  // Short names, and enough of them for a vertical scroll bar.
  for (int i = 0; i < 30; ++i) {
    auto* item = new QTreeWidgetItem(&list, QStringList(QStringLiteral("知识点%1").arg(i)));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
  }
  EXPECT_FALSE(scrollBarShown(list));
  EXPECT_EQ(list.columnWidth(0), list.viewport()->width()) << "the column fills the visible width";

  auto* longName = new QTreeWidgetItem(&list, QStringList(QStringLiteral("一元二次方程根与系数的关系及其在实际问题中的应用")));
  EXPECT_TRUE(scrollBarShown(list));
  EXPECT_GT(list.columnWidth(0), list.viewport()->width());

  list.resize(1000, 160);  // wide enough for it
  EXPECT_FALSE(scrollBarShown(list));
  list.resize(200, 160);
  EXPECT_TRUE(scrollBarShown(list));
  delete longName;
  EXPECT_FALSE(scrollBarShown(list));

  list.clear();
  EXPECT_FALSE(scrollBarShown(list));
}

}  // namespace
}  // namespace quorlin::ui
