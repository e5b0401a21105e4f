// Step 1 of the wizard with its range dialog, and step 3, offscreen with
// scripted boxes, over a real subject.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

#include "WizardTestSupport.h"
#include "platform/RunState.h"
#include "bank/SubjectConfig.h"
#include "platform/ProgramFolder.h"
#include "platform/ini/IniFile.h"
#include "platform/table/TableEngine.h"
#include "platform/ui/Boxes.h"
#include "wizard/Draw.h"
#include "wizard/PaperHeader.h"
#include "wizard/PaperHeaderStep.h"
#include "wizard/RangeDialog.h"
#include "wizard/RangeListStep.h"

namespace quorlin::wizard {
namespace {

using wizardtest::question;
using wizardtest::u;
namespace boxscript = ui::boxscript;

// The label text of a dialog that has not counted yet; comparing against it shows that no count
// was made.
const QString kUnset = u("题库中满足条件的试题共有x题");

// Runs `act` on the modal dialog of type D once it is open, then closes it.
template <typename D>
void whenModalOpens(std::function<void(D&)> act, bool* opened) {
  // The lambda is queued with a zero timeout, so it runs only once an event loop turns, normally
  // the one the modal dialog's exec starts. Arm it before the click that opens the dialog. If no
  // modal widget of type D is active when it fires, it returns and leaves *opened false, which is
  // how the tests prove no dialog opened. `opened` is held by pointer and must outlive the timer.
  QTimer::singleShot(0, [act, opened] {
    auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
    if (!d) return;
    *opened = true;
    act(*d);
    // Rejecting ends the dialog's exec, so the click that opened it returns. A dialog that `act`
    // already closed is left alone.
    if (d->isVisible()) d->reject();
  });
}

// Imitates a user's choice. setCurrentIndex alone does not emit activated, which Qt sends only for
// user picks, so it is emitted by hand to reach slots connected to it. A failed ASSERT here
// returns from pick only: the test goes on with the combo unchanged.
void pick(QComboBox* combo, const QString& text) {
  const int i = combo->findText(text);
  ASSERT_GE(i, 0) << text.toStdString();
  combo->setCurrentIndex(i);
  emit combo->activated(i);
}

class StepWindowTest : public ::testing::Test {
 protected:
  // The run state is released and the available count zeroed before the subject is built.
  // clearShown comes last so that boxes raised while filling the bank do not appear in shown().
  void SetUp() override {
    boxscript::start();
    releaseRunState();
    setAvailableCount(0);
    s = banktest::makeSubject(home.makeFolder(u("banks")), u("题库"), u("数学"));
    ASSERT_FALSE(s.isEmpty());
    wizardtest::fillWizardBank(s);
    boxscript::clearShown();
  }
  // Texts of the boxes shown since the last clearShown.
  QStringList shown() const { return banktest::shownTexts(); }

  testsupport::ProgramFolderFixture home;
  QString s;
};

// A new dialog shows its default type and difficulties. Choosing a type or typing a limit before
// any range option counts nothing: the label stays unset and availableCount stays 0.
TEST_F(StepWindowTest, DialogOpensWithTypesAndDifficultiesAndCountsNothingBeforeAnOption) {
  RangeListStep step;
  RangeDialog d(step);
  EXPECT_EQ(d.windowTitle(), u("添加考点范围>>"));
  EXPECT_EQ(d.typeCombo->count(), 2);
  EXPECT_EQ(d.typeCombo->currentText(), u("选择题"));
  EXPECT_EQ(d.difficultyFromCombo->count(), 5);
  EXPECT_EQ(d.difficultyFromCombo->currentText(), u("0容易"));
  EXPECT_EQ(d.difficultyToCombo->currentText(), u("4困难"));
  EXPECT_EQ(d.availableLabel->text(), kUnset);
  EXPECT_EQ(d.findChild<QRadioButton*>(u("知识点单选框")), d.knowledgePointRadio);

  pick(d.typeCombo, u("填空题"));
  d.maxDrawsEdit->setText(u("3"));
  EXPECT_EQ(d.availableLabel->text(), kUnset);
  EXPECT_EQ(availableCount(), 0);
  // With no range option or name chosen, applyRange writes no row.
  d.applyRange();
  EXPECT_EQ(step.rowCount(), 0);
}

// The 节 option lists every section name, keeping both 第一节 entries. Clicking the option fills the
// list but does not count.
TEST_F(StepWindowTest, OptionListsTheNamesOfItsLevelAndAPickCounts) {
  RangeListStep step;
  RangeDialog d(step);
  d.sectionRadio->click();
  QStringList names;
  for (int i = 0; i < d.rangeNameCombo->count(); ++i) names << d.rangeNameCombo->itemText(i);
  EXPECT_EQ(names, (QStringList{u("第一节"), u("第二节"), u("第一节")}));
  EXPECT_EQ(d.availableLabel->text(), kUnset);

  pick(d.rangeNameCombo, u("第一节"));
  // 1.doc, 5.doc and 6.doc (filed twice, counted once): 次数 0 only while the limit is empty.
  EXPECT_EQ(d.availableLabel->text(), u("题库中满足条件的试题共有3题"));
  EXPECT_EQ(availableCount(), 3);
  // Typing a limit recounts. With limit 2, the same 第一节 choice counts 4 questions instead of the 3
  // counted while the limit was empty.
  d.maxDrawsEdit->setText(u("2"));
  EXPECT_EQ(availableCount(), 4);

  d.knowledgePointRadio->click();
  EXPECT_EQ(d.rangeNameCombo->itemText(0), u("集合"));
  EXPECT_EQ(d.rangeNameCombo->count(), 4);
  // Switching to 知识点 refills the names with four entries, but availableCount keeps the last pick's
  // 4.
  EXPECT_EQ(availableCount(), 4);  // choosing an option does not count
}

// The count the dialog shows is the number of different questions among the
// candidates the draw gathers for the row that 确定 writes from the same
// choices (6.doc is filed under two knowledge points of 第一节).
TEST_F(StepWindowTest, CountShownEqualsTheDrawsCandidatesForTheRowWritten) {
  // Each case gives the option, name, type, difficulty bounds and limit chosen, and the count the
  // dialog must show.
  struct Case {
    const char* option;  // 章, 节, 知识点
    const char* name;
    const char* type;
    const char* from;
    const char* to;
    const char* limit;
    int count;
  };
  // For example, reversed bounds 4困难 to 2中等 count 0, and an empty limit lowers 第一章 选择题 from 4 to
  // 2.
  const std::vector<Case> cases = {
      {"章", "第一章", "选择题", "0容易", "4困难", "9", 4},
      {"章", "第一章", "选择题", "2中等", "4困难", "9", 3},
      {"章", "第一章", "选择题", "3较难", "3较难", "9", 1},
      {"章", "第一章", "选择题", "4困难", "2中等", "9", 0},
      {"章", "第一章", "选择题", "0容易", "4困难", "", 2},
      {"章", "第一章", "填空题", "0容易", "4困难", "", 1},
      {"节", "第一节", "选择题", "0容易", "4困难", "1", 4},
      {"知识点", "集合", "选择题", "2中等", "2中等", "0", 1},
      {"知识点", "元素", "选择题", "0容易", "4困难", "1", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.option) + " " + c.name + " " + c.type + " " + c.from + " " + c.to + " " + c.limit);
    RangeListStep step;
    step.rangeDialogMode = RangeDialogMode::Add;
    RangeDialog d(step);
    QRadioButton* option = u(c.option) == u("章") ? d.chapterRadio
                           : u(c.option) == u("节") ? d.sectionRadio
                                                   : d.knowledgePointRadio;
    option->click();
    pick(d.rangeNameCombo, u(c.name));
    pick(d.typeCombo, u(c.type));
    pick(d.difficultyFromCombo, u(c.from));
    pick(d.difficultyToCombo, u(c.to));
    d.maxDrawsEdit->setText(u(c.limit));
    EXPECT_EQ(availableCount(), c.count);
    d.okButton->click();
    ASSERT_EQ(step.rowCount(), 1);
    // The single row that 确定 wrote is drawn against the subject's question table into the draw
    // table, whose records are then read back.
    const DrawResult result = drawQuestions(step.ranges(), bank::filesFromSubjectPath(s).questionTable, drawTablePath());
    ASSERT_TRUE(result.tablesOpened);
    const QStringList records = wizardtest::drawRecords(drawTablePath());
    QSet<QString> questions;
    // Each record's text after its first two characters goes into a set, so a question gathered
    // twice counts once. candidates must equal every record, and the set's size must equal the
    // dialog's count.
    for (const QString& r : records) questions.insert(r.mid(2));
    EXPECT_EQ(result.ranges.at(0).candidates, records.size());
    EXPECT_EQ(questions.size(), c.count);
  }
}

// With 第一章 and limit 9 the count is 4. Typing 1 and then 4 raises nothing; 4.5, being above 4,
// raises exactly one box, with no icon and the default caption.
TEST_F(StepWindowTest, RequestedCountAboveTheCountWarnsOnceTheBoxSaysSo) {
  RangeListStep step;
  RangeDialog d(step);
  d.chapterRadio->click();
  pick(d.rangeNameCombo, u("第一章"));
  d.maxDrawsEdit->setText(u("9"));
  ASSERT_EQ(availableCount(), 4);
  boxscript::clearShown();
  d.questionCountEdit->setText(u("1"));
  d.questionCountEdit->setText(u("4"));
  d.questionCountEdit->setText(u("4.5"));
  EXPECT_EQ(shown(), QStringList{u("题库中没有那么多试题！")});
  EXPECT_EQ(boxscript::shown()[0].icon, ui::BoxIcon::None);
  EXPECT_EQ(boxscript::shown()[0].title, ui::kDefaultBoxCaption);
  // A pick counts, then checks the typed count again.
  pick(d.difficultyFromCombo, u("3较难"));
  EXPECT_EQ(shown().size(), 2);
  // Nothing keeps the row out.
  d.applyRange();
  EXPECT_EQ(step.cellText(0, 2), u("4.5"));

  // The next opening warns against the last count until it counts itself.
  RangeDialog again(step);
  boxscript::clearShown();
  again.questionCountEdit->setText(u("2"));
  EXPECT_EQ(shown(), QStringList{u("题库中没有那么多试题！")});
}

// With 难度数 set to 3, the upper combo gets 3 items and no current item, so the upper bound is
// empty: the count is 0 and the row's difficulty cell reads "0-".
TEST_F(StepWindowTest, FewerThanFiveDifficultyLabelsLeaveTheUpperBoundEmpty) {
  const QString config = programFile(kAppConfigName);
  ini::writeValue(config, u("难度"), u("难度数"), u("3"));
  RangeListStep step;
  RangeDialog d(step);
  EXPECT_EQ(d.difficultyToCombo->count(), 3);
  EXPECT_EQ(d.difficultyToCombo->currentIndex(), -1);
  d.chapterRadio->click();
  pick(d.rangeNameCombo, u("第一章"));
  EXPECT_EQ(availableCount(), 0);  // highest difficulty 0
  d.applyRange();
  EXPECT_EQ(step.cellText(0, 3), u("0-"));
}

// In Add mode each applyRange appends a row, so two calls on the same choices give two identical
// 第二节 rows. The limit "abc" is stored as typed.
TEST_F(StepWindowTest, OkAppendsOrRewritesTheCurrentRow) {
  RangeListStep step;
  step.rangeDialogMode = RangeDialogMode::Add;
  RangeDialog d(step);
  d.sectionRadio->click();
  pick(d.rangeNameCombo, u("第二节"));
  d.questionCountEdit->setText(u("2"));
  d.maxDrawsEdit->setText(u("abc"));
  d.applyRange();
  d.applyRange();
  d.knowledgePointRadio->click();
  pick(d.rangeNameCombo, u("元素"));
  d.applyRange();
  d.chapterRadio->click();
  pick(d.rangeNameCombo, u("第二章"));
  d.applyRange();
  ASSERT_EQ(step.rowCount(), 4);
  const QStringList first{step.cellText(0, 0), step.cellText(0, 1), step.cellText(0, 2), step.cellText(0, 3),
                          step.cellText(0, 4)};
  EXPECT_EQ(first, (QStringList{u("第二节"), u("选择题"), u("2"), u("0-4"), u("abc")}));
  EXPECT_EQ(step.cellText(1, 0), u("第二节"));
  // Expected rowValue and rowIndent per row: 3/2 for the two 第二节 rows, 4/4 for 元素 and 2/0 for 第二章.
  const int values[] = {3, 3, 4, 2}, indents[] = {2, 2, 4, 0};
  for (int r = 0; r < 4; ++r) {
    EXPECT_EQ(step.rowValue(r), values[r]) << r;
    EXPECT_EQ(step.rowIndent(r), indents[r]) << r;
  }

  // Modify with no row selected changes nothing; with one, only that row.
  step.rangeDialogMode = RangeDialogMode::Modify;
  pick(d.typeCombo, u("填空题"));
  d.applyRange();
  EXPECT_EQ(step.cellText(1, 1), u("选择题"));
  step.rangeList->setCurrentItem(step.rangeList->topLevelItem(1));
  d.applyRange();
  d.applyRange();
  EXPECT_EQ(step.rowCount(), 4);
  EXPECT_EQ(step.cellText(1, 0), u("第二章"));
  EXPECT_EQ(step.cellText(1, 1), u("填空题"));
  EXPECT_EQ(step.rowValue(1), 2);
  EXPECT_EQ(step.rowIndent(1), 2);  // the indent stays
  EXPECT_EQ(step.cellText(0, 1), u("选择题"));
}

// Enter presses the button that has the focus; in a field, with no default
// button, it presses nothing.
TEST_F(StepWindowTest, EnterInTheRangeDialogPressesTheFocusedButtonOnly) {
  RangeListStep step;
  step.rangeDialogMode = RangeDialogMode::Add;
  RangeDialog d(step);
  d.show();
  QApplication::setActiveWindow(&d);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
  d.sectionRadio->click();
  pick(d.rangeNameCombo, u("第二节"));
  d.questionCountEdit->setText(u("2"));
  d.questionCountEdit->setFocus(Qt::TabFocusReason);
  QTest::keyClick(d.questionCountEdit, Qt::Key_Return);
  EXPECT_EQ(step.rowCount(), 0);
  EXPECT_TRUE(d.isVisible());

  d.okButton->setFocus(Qt::TabFocusReason);
  QTest::keyClick(d.okButton, Qt::Key_Return);
  EXPECT_EQ(step.rowCount(), 1);
  EXPECT_EQ(step.cellText(0, 0), u("第二节"));

  d.cancelButton->setFocus(Qt::TabFocusReason);
  QTest::keyClick(d.cancelButton, Qt::Key_Return);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(step.rowCount(), 1);
}

// The step is opened without a parent. The QPointer shows whether 退出 really deletes it once
// deferred deletes run.
TEST_F(StepWindowTest, ListButtonsOpenTheDialogDeleteAndReport) {
  auto* step = showRangeListStep(nullptr);
  QPointer<RangeListStep> alive(step);
  EXPECT_EQ(step->windowTitle(), u("智能组卷向导>>1"));
  EXPECT_EQ(step->rangeList->columnCount(), 5);
  EXPECT_EQ(step->rangeList->headerItem()->text(3), u("难度范围"));

  // 修改 on an empty list: the message, no dialog.
  bool opened = false;
  // The check is armed before the click, and processEvents runs it. No dialog opened, so `opened`
  // stays false, yet the mode has already been set to Modify.
  whenModalOpens<RangeDialog>([](RangeDialog&) {}, &opened);
  step->modifyButton->click();
  QApplication::processEvents();
  EXPECT_FALSE(opened);
  EXPECT_EQ(shown(), QStringList{u("您还没有添加任何知识点!")});
  EXPECT_EQ(boxscript::shown()[0].title, u("错误！"));
  EXPECT_EQ(boxscript::shown()[0].icon, ui::BoxIcon::Exclamation);
  EXPECT_EQ(step->rangeDialogMode, RangeDialogMode::Modify);

  // 添加 opens the dialog in add mode; three rows.
  whenModalOpens<RangeDialog>(
      [](RangeDialog& d) {
        for (const char* name : {"集合", "子集", "元素"}) {
          d.knowledgePointRadio->click();
          pick(d.rangeNameCombo, u(name));
          d.applyRange();
        }
      },
      &opened);
  // The click blocks in the dialog's exec until the queued lambda has applied three ranges and
  // rejected it, so the rows exist when the click returns.
  step->addButton->click();
  EXPECT_TRUE(opened);
  EXPECT_EQ(step->rangeDialogMode, RangeDialogMode::Add);
  ASSERT_EQ(step->rowCount(), 3);

  // 删除 without a selection does nothing; with one, the rows below move up.
  step->deleteButton->click();
  EXPECT_EQ(step->rowCount(), 3);
  step->rangeList->setCurrentItem(step->rangeList->topLevelItem(1));
  step->deleteButton->click();
  ASSERT_EQ(step->rowCount(), 2);
  EXPECT_EQ(step->cellText(0, 0), u("集合"));
  EXPECT_EQ(step->cellText(1, 0), u("元素"));

  // A first row without a name counts as an empty list for 修改.
  step->setCellText(0, 0, QString());
  boxscript::clearShown();
  opened = false;
  whenModalOpens<RangeDialog>([](RangeDialog&) {}, &opened);
  step->modifyButton->click();
  QApplication::processEvents();
  EXPECT_FALSE(opened);
  EXPECT_EQ(shown(), QStringList{u("您还没有添加任何知识点!")});

  // ... and for 下一步, which leaves the step open and the draw table alone.
  boxscript::clearShown();
  step->nextStepButton->click();
  EXPECT_EQ(shown(), QStringList{u("您还没有添加任何知识点!")});
  EXPECT_TRUE(step->isVisible());

  // 退出 defers the step's deletion; sending DeferredDelete events carries it out, so `alive` turns
  // null.
  step->exitButton->click();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(alive.isNull());

  // A new opening starts empty.
  RangeListStep* again = showRangeListStep(nullptr);
  EXPECT_EQ(again->rowCount(), 0);
  again->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// While a step lives, reopening from the same main window returns that step with its rows. After
// 退出 and deletion, a fresh step with no rows is returned.
TEST_F(StepWindowTest, ASecondOpeningFromTheMainWindowBringsTheOpenStepForward) {
  QWidget main;
  main.show();
  QPointer<RangeListStep> first = showRangeListStep(&main);
  first->appendRow(u("集合"), 4, 4);
  EXPECT_EQ(showRangeListStep(&main), first.data());
  EXPECT_EQ(first->rowCount(), 1);
  EXPECT_TRUE(main.isVisible());  // modeless: the main window stays usable
  first->exitButton->click();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(first.isNull());
  QPointer<RangeListStep> second = showRangeListStep(&main);
  EXPECT_EQ(second->rowCount(), 0);
}

// Publishing alone stores the header: 上一步 and the close box both end as Back and store nothing.
// The section is deleted first, so each case starts with nothing stored, yet the fields still open
// with their fixed values.
TEST_F(StepWindowTest, HeaderStepStoresTheHeaderOnlyWhenPublishing) {
  struct Case {
    const char* button;  // the button pressed; "" for the close box
    HeaderStepResult result;
    bool stored;
  };
  const std::vector<Case> cases = {{"发布按钮", HeaderStepResult::Publish, true},
                                   {"上一步按钮", HeaderStepResult::Back, false},
                                   {"", HeaderStepResult::Back, false}};
  const QString config = programFile(kAppConfigName);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    ini::deleteSection(config, u("卷头信息"));
    QDialog composition;
    composition.show();
    PaperHeaderStep step(&composition);
    EXPECT_EQ(step.windowTitle(), u("智能组卷向导>>3"));
    EXPECT_EQ(step.schoolEdit->text(), u("青禾县高中"));
    EXPECT_EQ(step.termEdit->text(), u("2011-2012学年上学期"));
    EXPECT_EQ(step.gradeEdit->text(), u("高三"));
    EXPECT_EQ(step.examTypeEdit->text(), u("月考"));
    EXPECT_EQ(step.setterEdit->text(), u("柯岚"));
    EXPECT_FALSE(step.showSourceCheck->isChecked());
    step.setterEdit->setText(u("王老师"));
    step.showSourceCheck->click();
    // A second click does not clear the box.
    step.showSourceCheck->click();  // stays chosen
    EXPECT_TRUE(step.showSourceCheck->isChecked());
    step.show();
    // The button is found by object name; an empty name stands for the close box, reached through
    // close().
    if (*c.button) step.findChild<QPushButton*>(u(c.button))->click();
    else step.close();
    EXPECT_FALSE(step.isVisible());
    EXPECT_EQ(step.headerStepResult, c.result);
    // After the step ends, events are processed before checking that the composition window is
    // still shown.
    QApplication::processEvents();
    EXPECT_TRUE(composition.isVisible());
    const PaperHeader h = readPaperHeader();
    EXPECT_EQ(h.setter, c.stored ? u("王老师") : QString());
    EXPECT_EQ(h.showSource, c.stored);
    // A stored 显示来源 reads 真; when nothing is stored, the key reads empty.
    EXPECT_EQ(ini::readValue(config, u("卷头信息"), u("显示来源")), c.stored ? u("真") : QString());
  }

  // 退出 closes the composition window too, once the step has ended.
  QDialog composition;
  composition.show();
  {
    PaperHeaderStep step(&composition);
    step.show();
    step.exitButton->click();
    EXPECT_EQ(step.headerStepResult, HeaderStepResult::Back);
    EXPECT_FALSE(step.isVisible());
  }
  QApplication::processEvents();
  EXPECT_FALSE(composition.isVisible());
  EXPECT_EQ(readPaperHeader().school, QString());
}

}  // namespace
}  // namespace quorlin::wizard
