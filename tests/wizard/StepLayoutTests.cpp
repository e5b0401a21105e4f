// The wizard's windows as the teacher meets them: laid out by their own
// fonts (several fonts), driven by keyboard, and Esc.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>

#include "WizardTestSupport.h"
#include "support/LayoutChecks.h"
#include "platform/RunState.h"
#include "platform/ui/Boxes.h"
#include "wizard/PaperHeaderStep.h"
#include "wizard/RangeDialog.h"
#include "wizard/RangeListStep.h"

namespace quorlin::wizard {
namespace {

using testsupport::inWindow;
using wizardtest::u;

// Where a label's text stands, in window coordinates.
QRect textRect(const QLabel* label, const QWidget& window) {
  const QRect r = label->style()->itemTextRect(label->fontMetrics(), label->contentsRect(), label->alignment(), true,
                                               label->text());
  return r.translated(label->mapTo(&window, QPoint(0, 0)));
}

// The wizard's windows are laid out by Qt's layouts: every control gets its
// size hint.
const testsupport::LayoutRules kLaidOutByQt{testsupport::LayoutRules::Hint::All};

const QString kUnset = u("题库中满足条件的试题共有x题");

QLabel* labelWithText(QWidget& window, const QString& text) {
  for (QLabel* l : window.findChildren<QLabel*>())
    if (l->text() == text) return l;
  return nullptr;
}

void showActive(QWidget& w) {
  w.show();
  QApplication::setActiveWindow(&w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

class StepLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::boxscript::start();
    releaseRunState();
    setAvailableCount(0);
    s = banktest::makeSubject(home.makeFolder(u("banks")), u("题库"), u("数学"));
    ASSERT_FALSE(s.isEmpty());
    wizardtest::fillWizardBank(s);
  }
  void TearDown() override { QApplication::setFont(kept); }

  testsupport::ProgramFolderFixture home;
  QString s;
  const QFont kept = QApplication::font();
};

// The desktop's font decides: the default, a large one and a serif CJK one.
std::vector<QFont> desktopFonts() {
  QFont large = QApplication::font();
  large.setPointSize(16);
  QFont serif(u("Noto Serif CJK SC"));
  serif.setPointSize(12);
  return {QApplication::font(), large, serif};
}

TEST_F(StepLayoutTest, RangeDialogShowsBothDifficultyWordsBesideTheirCombos) {
  for (const QFont& font : desktopFonts()) {
    SCOPED_TRACE(font.toString().toStdString());
    QApplication::setFont(font);
    RangeListStep step;
    RangeDialog d(step);
    d.show();
    d.availableLabel->setText(u("题库中满足条件的试题共有100000题"));
    QApplication::processEvents();

    const QLabel* from = labelWithText(d, u("难度范围：从"));
    const QLabel* to = labelWithText(d, u("到"));
    ASSERT_NE(from, nullptr);
    ASSERT_NE(to, nullptr);
    const QRect first = inWindow(d.difficultyFromCombo, d), second = inWindow(d.difficultyToCombo, d);
    // "从" ends before the first combo with room between; "到" stands wholly
    // between the two combos.
    EXPECT_LT(textRect(from, d).right() + 2, first.left());
    EXPECT_GT(textRect(to, d).left(), first.right());
    EXPECT_LT(textRect(to, d).right(), second.left());
    EXPECT_EQ(textRect(to, d).width(), to->fontMetrics().horizontalAdvance(u("到")));
    EXPECT_EQ(testsupport::layoutFaults(d, kLaidOutByQt).join(u("\n")).toStdString(), "");
  }
}

TEST_F(StepLayoutTest, HeaderStepKeepsTheSourceOptionOffTheSetterBox) {
  for (const QFont& font : desktopFonts()) {
    SCOPED_TRACE(font.toString().toStdString());
    QApplication::setFont(font);
    QWidget composition;
    PaperHeaderStep h(&composition);
    h.show();
    QApplication::processEvents();
    EXPECT_FALSE(inWindow(h.showSourceCheck, h).intersects(inWindow(h.setterEdit, h)));
    EXPECT_EQ(testsupport::layoutFaults(h, kLaidOutByQt).join(u("\n")).toStdString(), "");
    // A click on the box's lower edge goes into the box.
    QTest::mouseClick(h.setterEdit, Qt::LeftButton, {}, QPoint(h.setterEdit->width() / 2, h.setterEdit->height() - 1));
    EXPECT_FALSE(h.showSourceCheck->isChecked());
  }
}

TEST_F(StepLayoutTest, RangeListStepIsLaidOutSoundly) {
  for (const QFont& font : desktopFonts()) {
    SCOPED_TRACE(font.toString().toStdString());
    QApplication::setFont(font);
    RangeListStep step;
    step.show();
    QApplication::processEvents();
    EXPECT_EQ(testsupport::layoutFaults(step, kLaidOutByQt).join(u("\n")).toStdString(), "");
  }
}

// Step 1 opens over the main window and wholly on the screen, even when the
// main window lies in a corner of it.
TEST_F(StepLayoutTest, RangeListStepOpensWhollyOnTheScreen) {
  QWidget main;
  main.resize(300, 200);
  main.show();
  const QRect available = main.screen()->availableGeometry();
  for (const QPoint& corner : {available.topLeft(), available.bottomRight() - QPoint(300, 200),
                               QPoint(available.right() - 100, available.top() + 10)}) {
    main.move(corner);
    QApplication::processEvents();
    RangeListStep* step = showRangeListStep(&main);
    QApplication::processEvents();
    EXPECT_TRUE(available.contains(step->frameGeometry())) << corner.x() << "," << corner.y();
    step->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// Choosing 章, 节 or 知识点 fills the names but chooses none: the box stays
// empty and nothing is counted until a name is picked.
TEST_F(StepLayoutTest, NameBoxStaysEmptyUntilANameIsPickedByKeyboard) {
  RangeListStep step;
  step.rangeDialogMode = RangeDialogMode::Add;
  RangeDialog d(step);
  showActive(d);
  for (QRadioButton* option : {d.chapterRadio, d.sectionRadio, d.knowledgePointRadio}) {
    option->setFocus();
    QTest::keyClick(option, Qt::Key_Space);
    ASSERT_TRUE(option->isChecked());
    EXPECT_GT(d.rangeNameCombo->count(), 0);
    EXPECT_EQ(d.rangeNameCombo->currentIndex(), -1);
    EXPECT_EQ(d.rangeNameCombo->currentText(), QString());
    EXPECT_EQ(d.availableLabel->text(), kUnset);
  }
  // 确定 now writes a range without a name, not the first name of the list.
  d.okButton->setFocus();
  QTest::keyClick(d.okButton, Qt::Key_Space);
  ASSERT_EQ(step.rowCount(), 1);
  EXPECT_EQ(step.cellText(0, 0), QString());

  // Tab leads from the options to the names; Down picks the first and counts.
  d.knowledgePointRadio->setFocus();
  QTest::keyClick(d.knowledgePointRadio, Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), d.rangeNameCombo);
  QTest::keyClick(d.rangeNameCombo, Qt::Key_Down);
  EXPECT_EQ(d.rangeNameCombo->currentText(), u("集合"));
  EXPECT_EQ(d.availableLabel->text(), u("题库中满足条件的试题共有2题"));  // 1.doc, 6.doc (次数 0)
  d.okButton->setFocus();
  QTest::keyClick(d.okButton, Qt::Key_Space);
  ASSERT_EQ(step.rowCount(), 2);
  EXPECT_EQ(step.cellText(1, 0), u("集合"));
}

TEST_F(StepLayoutTest, DeleteByKeyboardLeavesNoRowSelected) {
  RangeListStep step;
  for (const char* name : {"集合", "子集", "元素", "函数"}) step.appendRow(u(name), 4, 4);
  showActive(step);
  step.rangeList->setFocus();
  QTest::keyClick(step.rangeList, Qt::Key_Home);
  QTest::keyClick(step.rangeList, Qt::Key_Down);
  ASSERT_EQ(step.currentRow(), 1);

  step.deleteButton->setFocus();
  QTest::keyClick(step.deleteButton, Qt::Key_Space);
  ASSERT_EQ(step.rowCount(), 3);
  EXPECT_EQ(step.currentRow(), -1);
  EXPECT_TRUE(step.rangeList->selectedItems().isEmpty());
  // A second press deletes nothing.
  QTest::keyClick(step.deleteButton, Qt::Key_Space);
  ASSERT_EQ(step.rowCount(), 3);
  const QStringList names{step.cellText(0, 0), step.cellText(1, 0), step.cellText(2, 0)};
  EXPECT_EQ(names, (QStringList{u("集合"), u("元素"), u("函数")}));

  // The list is reached by keyboard again: Home selects its first row.
  step.rangeList->setFocus();
  QTest::keyClick(step.rangeList, Qt::Key_Home);
  EXPECT_EQ(step.currentRow(), 0);
}

// Esc closes neither step (they hold the teacher's ranges and header); the
// range dialog has 退出 and keeps Esc as cancel.
TEST_F(StepLayoutTest, EscClosesNeitherStepButCancelsTheRangeDialog) {
  RangeListStep step;
  step.appendRow(u("集合"), 4, 4);
  showActive(step);
  // Esc pressed with the focus on each of these leaves the window shown.
  const auto escapeKeeps = [](QWidget& window, std::initializer_list<QWidget*> focused) {
    for (QWidget* w : focused) {
      w->setFocus();
      QTest::keyClick(w, Qt::Key_Escape);
      EXPECT_TRUE(window.isVisible()) << testsupport::describe(w).toStdString();
    }
  };
  escapeKeeps(step, {&step, step.rangeList, step.addButton});
  EXPECT_EQ(step.rowCount(), 1);

  QWidget composition;
  composition.show();
  PaperHeaderStep header(&composition);
  showActive(header);
  escapeKeeps(header, {&header, header.setterEdit, header.publishButton});
  EXPECT_EQ(header.headerStepResult, HeaderStepResult::Back);
  header.close();

  RangeDialog d(step);
  showActive(d);
  d.maxDrawsEdit->setFocus();
  QTest::keyClick(d.maxDrawsEdit, Qt::Key_Escape);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), QDialog::Rejected);
}

}  // namespace
}  // namespace quorlin::wizard
