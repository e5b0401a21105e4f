// Both workbench windows on a 1024 × 768 screen (the offscreen platform set
// to that size by this binary's test entry), measured with the window's own
// fonts and driven by keyboard: the window within the screen, the count row,
// controls that neither overlap nor fall short of their font, Esc and the
// typed course.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>

#include "entry/EntryBank.h"
#include "support/LayoutChecks.h"
#include "platform/table/TableEngine.h"
#include "workbench/PaperWorkbenchWindow.h"
#include "wizard/WizardWorkbench.h"

namespace quorlin::workbench {
namespace {

QStringList itemTexts(const QComboBox* combo) {
  QStringList out;
  for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
  return out;
}

// Types a text key by key, as the keyboard does (Chinese too).
void typeText(QWidget* w, const QString& text) {
  for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

enum class Instance { Manual, Wizard };

class WorkbenchScreen : public ::testing::TestWithParam<Instance> {
 protected:
  void SetUp() override {
    qputenv("QUORLIN_SOFFICE", "/nonexistent/soffice.bin");  // no preview office
    bank_ = testsupport::makeEntryBank(folder_);
    PaperWorkbenchWindow::forgetListRefreshRoutines();
    main_.show();
    if (GetParam() == Instance::Manual) {
      owned_ = std::make_unique<PaperWorkbenchWindow>(WorkbenchKind::Manual, &main_);
      window_ = owned_.get();
      window_->show();
    } else {
      window_ = wizard::openWizardWorkbench(&main_);
    }
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_));
    QApplication::processEvents();
  }
  void TearDown() override {
    if (owned_)
      owned_.reset();
    else
      delete window_.data();
    table::tables().closeAllTables();
    qunsetenv("QUORLIN_SOFFICE");
  }
  template <typename T>
  T* child(const char* name) {
    T* found = window_->findChild<T*>(QString::fromUtf8(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }

  testsupport::ProgramFolderFixture folder_;
  testsupport::EntryBank bank_;
  QWidget main_;
  std::unique_ptr<PaperWorkbenchWindow> owned_;
  QPointer<PaperWorkbenchWindow> window_;
};

TEST_P(WorkbenchScreen, TheWholeWindowFrameIncludedLiesWithinTheScreen) {
  QScreen* screen = window_->screen();
  ASSERT_EQ(screen->geometry().size(), QSize(1024, 768)) << "the test entry sets the screen";
  const QRect area = screen->availableGeometry();
  EXPECT_TRUE(area.contains(window_->frameGeometry()))
      << window_->frameGeometry().x() << "," << window_->frameGeometry().y() << " "
      << window_->frameGeometry().width() << "x" << window_->frameGeometry().height();
  // It fills the area, and its controls end inside it: the preview's lower
  // part and the filter group are seen.
  EXPECT_EQ(window_->frameGeometry(), area);
  QWidget* client = child<QWidget>("client");
  for (const char* name : {"控制1", "分组框2", "超级列表框", "目录选择夹"}) {
    QWidget* w = child<QWidget>(name);
    EXPECT_TRUE(client->rect().contains(w->geometry())) << name;
  }
}

TEST_P(WorkbenchScreen, TheTypeFilterStaysRightOfTheCountWhateverItsDigits) {
  auto* count = child<QLabel>("题目数标签");
  auto* filter = child<QComboBox>("题型组合框2");
  auto* reset = child<QPushButton>("修改次数清0按钮");
  // Every query shows its count through setCountLabel.
  for (int n : {1, 1231, 100000}) {
    window_->setCountLabel(n);
    const QString text = QStringLiteral("当前共有：%1题").arg(n);
    ASSERT_EQ(count->text(), text);
    const int textRight = count->x() + count->fontMetrics().horizontalAdvance(text);
    EXPECT_LE(textRight, count->geometry().right() + 1) << n;
    EXPECT_LT(textRight, filter->x()) << n;
    EXPECT_LT(count->geometry().right(), filter->x()) << n;
    EXPECT_LT(filter->geometry().right(), reset->x()) << n;
    EXPECT_EQ(testsupport::overlappingControls(*child<QWidget>("client")).join(", ").toStdString(), "") << n;
  }
}

TEST_P(WorkbenchScreen, NoControlOverlapsAnotherOrFallsShortOfItsFont) {
  window_->setCountLabel(100000);
  const testsupport::LayoutRules rules{testsupport::LayoutRules::Hint::Captioned};
  EXPECT_EQ(testsupport::layoutFaults(*window_, rules).join(", ").toStdString(), "");
}

TEST_P(WorkbenchScreen, EscapeKeepsTheWindowOpen) {
  for (const char* focus : {"超级列表框", "题库目录树形框", "来源编辑框"}) {
    QWidget* w = child<QWidget>(focus);
    w->setFocus();
    QTest::keyClick(w, Qt::Key_Escape);
    QApplication::processEvents();
    ASSERT_FALSE(window_.isNull()) << focus;
    EXPECT_TRUE(window_->isVisible()) << focus;
    EXPECT_EQ(window_->result(), 0) << focus;
  }
  EXPECT_FALSE(main_.isVisible());  // the workbench still stands in for it
}

TEST_P(WorkbenchScreen, ATypedCourseRunsNoCascadeOnlyAPickDoes) {
  auto* course = child<QComboBox>("课程组合框");
  auto* chapter = child<QComboBox>("章组合框");
  ASSERT_EQ(itemTexts(course), QStringList({"代数", "几何"}));
  course->setFocus();
  QTest::keyClick(course, Qt::Key_A, Qt::ControlModifier);
  typeText(course, QStringLiteral("代数"));
  QTest::keyClick(course, Qt::Key_Return);
  EXPECT_EQ(course->currentText(), QStringLiteral("代数"));
  EXPECT_EQ(chapter->count(), 0);
  ASSERT_FALSE(window_.isNull());
  EXPECT_TRUE(window_->isVisible());  // Enter closes nothing either

  // Picks by keyboard: the arrow keys on the closed list, then the open list.
  QTest::keyClick(course, Qt::Key_Down);
  EXPECT_EQ(course->currentText(), QStringLiteral("几何"));
  EXPECT_EQ(chapter->count(), 0);  // 几何 has no chapters
  QTest::keyClick(course, Qt::Key_Up);
  EXPECT_EQ(itemTexts(chapter), QStringList({"方程", "函数"}));

  QTest::keyClick(chapter, Qt::Key_Down, Qt::AltModifier);  // opens the list
  ASSERT_TRUE(chapter->view()->isVisible());
  QTest::keyClick(chapter->view(), Qt::Key_Return);  // picks 方程
  EXPECT_EQ(itemTexts(child<QComboBox>("节组合框")), QStringList({"一元一次方程", "二元一次方程"}));

  // A typed chapter and Enter leave the sections as the last pick left them.
  chapter->setFocus();
  QTest::keyClick(chapter, Qt::Key_A, Qt::ControlModifier);
  typeText(chapter, QStringLiteral("函数"));
  QTest::keyClick(chapter, Qt::Key_Return);
  EXPECT_EQ(itemTexts(child<QComboBox>("节组合框")), QStringList({"一元一次方程", "二元一次方程"}));
}

INSTANTIATE_TEST_SUITE_P(BothInstances, WorkbenchScreen, ::testing::Values(Instance::Manual, Instance::Wizard),
                         [](const auto& info) { return info.param == Instance::Manual ? "Manual" : "Wizard"; });

}  // namespace
}  // namespace quorlin::workbench
