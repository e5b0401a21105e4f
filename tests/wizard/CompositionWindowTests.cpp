// Step 1's 下一步 into step 2: the draw, the wizard's workbench window with
// its temporary paper and the raised draw counts; offscreen, no Writer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabWidget>
#include <QTimer>

#include <functional>

#include "WizardTestSupport.h"
#include "platform/RunState.h"
#include "platform/ProgramFolder.h"
#include "platform/ini/IniFile.h"
#include "platform/office/WordApp.h"
#include "platform/table/TableEngine.h"
#include "platform/ui/Boxes.h"
#include "workbench/PaperFolder.h"
#include "workbench/PaperWorkbenchWindow.h"
#include "wizard/Draw.h"
#include "wizard/DrawRandom.h"
#include "wizard/PaperHeaderStep.h"
#include "wizard/RangeListStep.h"
#include "wizard/WizardComposition.h"

namespace quorlin::wizard {
namespace {

using wizardtest::u;
namespace boxscript = ui::boxscript;

workbench::PaperWorkbenchWindow* openComposition() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* window = qobject_cast<workbench::PaperWorkbenchWindow*>(w))
      if (window->isVisible() && window->kind() == workbench::WorkbenchKind::Wizard) return window;
  return nullptr;
}

void deletePosted() { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

class CompositionWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // No preview office here: the preview frame stays empty at once.
    qputenv("QUORLIN_SOFFICE", "/nonexistent/soffice.bin");
    boxscript::start();
    releaseRunState();
    s = banktest::makeSubject(home.makeFolder(u("banks")), u("题库"), u("数学"));
    ASSERT_FALSE(s.isEmpty());
    wizardtest::fillWizardBank(s);
    files = bank::filesFromSubjectPath(s);
    // Two papers stored already, one of them an earlier temporary paper.
    bank::NumberedTree papers = workbench::makePaperTree();
    papers.add(0, u("期中"), 1, 1);
    papers.add(1, u("3.doc"), 2, 2);
    papers.add(0, u("临时试卷夹1"), 1, 1);
    ASSERT_TRUE(workbench::savePaperFolder(papers, files.paperFolderTable));
    setDrawSeedForTests(99u);
    main.show();
    boxscript::clearShown();
  }
  void TearDown() override {
    setDrawSeedForTests(std::nullopt);
    if (auto* w = openComposition()) w->close();
    deletePosted();
    table::tables().closeAllTables();
    qunsetenv("QUORLIN_SOFFICE");
  }
  void addRow(RangeListStep& step, RangeKind kind, const char* name, const char* count) {
    const int row = step.appendRow(u(name), 0, static_cast<int>(kind));
    step.setCellText(row, 1, u("选择题"));
    step.setCellText(row, 2, u(count));
    step.setCellText(row, 3, u("0-4"));
    step.setCellText(row, 4, u("9"));
  }

  testsupport::ProgramFolderFixture home;
  QString s;
  bank::SubjectFiles files;
  QWidget main;
};

TEST_F(CompositionWindowTest, NextStepDrawsIntoATemporaryPaperAndRaisesTheDrawCounts) {
  QPointer<RangeListStep> step = showRangeListStep(&main);
  addRow(*step, RangeKind::KnowledgePoint, "集合", "2");  // 1.doc, 2.doc, 6.doc
  addRow(*step, RangeKind::Chapter, "第二章", "1");       // 5.doc
  addRow(*step, RangeKind::KnowledgePoint, "函数", "5");  // only 5.doc, taken already: nothing
  step->nextStepButton->click();
  deletePosted();
  EXPECT_TRUE(step.isNull());
  EXPECT_TRUE(boxscript::shown().empty());

  workbench::PaperWorkbenchWindow* w = openComposition();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), u("智能组卷向导>>2"));
  EXPECT_FALSE(main.isVisible());
  EXPECT_EQ(w->browseTabs()->currentIndex(), 2);

  const bank::NumberedTree& tree = w->paperTreeBinding().model();
  ASSERT_EQ(w->currentPaperNode, 4);
  EXPECT_EQ(tree.text(4), u("临时试卷夹2"));
  EXPECT_EQ(tree.parent(4), 0);
  QStringList paper;
  for (int child : tree.children(4)) paper << tree.text(child);
  const QStringList picked = *pickedQuestions(drawTablePath());
  EXPECT_EQ(paper, picked);
  // Each question once in the paper.
  ASSERT_EQ(paper.size(), 3);
  EXPECT_EQ(QSet<QString>(paper.begin(), paper.end()).size(), 3);
  EXPECT_EQ(paper.mid(2), (QStringList{u("5.doc")}));

  // Every record of a picked question goes up by one.
  const QStringList documents = banktest::column(files.questionTable, 5);
  const QStringList counts = banktest::column(files.questionTable, 11);
  const QStringList before{u("0"), u("1"), u("2"), u("0"), u("0"), u("0"), u("0")};
  for (int r = 0; r < documents.size(); ++r)
    EXPECT_EQ(counts[r].toInt(), before[r].toInt() + paper.count(documents[r])) << documents[r].toStdString();

  // Its closing stores the temporary paper with the others and shows the main window.
  w->close();
  deletePosted();
  EXPECT_TRUE(main.isVisible());
  bank::NumberedTree stored = workbench::makePaperTree();
  ASSERT_TRUE(workbench::loadPaperFolder(stored, files.paperFolderTable));
  EXPECT_EQ(stored.count(), 5 + 3);
  EXPECT_EQ(stored.text(4), u("临时试卷夹2"));
}

TEST_F(CompositionWindowTest, AQuestionTableThatWillNotOpenDrawsNothingButStillGoesOn) {
  QPointer<RangeListStep> step = showRangeListStep(&main);
  addRow(*step, RangeKind::KnowledgePoint, "集合", "1");
  step->nextStepButton->click();
  deletePosted();
  const QStringList previous = wizardtest::drawRecords(drawTablePath());
  ASSERT_EQ(previous.size(), 3);
  if (auto* w = openComposition()) w->close();
  deletePosted();

  QPointer<RangeListStep> again = showRangeListStep(&main);
  addRow(*again, RangeKind::Chapter, "第一章", "2");
  QFile::rename(files.questionTable, files.questionTable + u(".away"));
  again->nextStepButton->click();
  deletePosted();
  EXPECT_TRUE(again.isNull());
  EXPECT_TRUE(boxscript::shown().empty());
  EXPECT_EQ(wizardtest::drawRecords(drawTablePath()), previous);
  workbench::PaperWorkbenchWindow* w = openComposition();
  ASSERT_NE(w, nullptr);
  // The previous draw's pick stands in the new temporary paper; no count could rise.
  const bank::NumberedTree& tree = w->paperTreeBinding().model();
  EXPECT_EQ(tree.text(w->currentPaperNode), u("临时试卷夹3"));
  EXPECT_EQ(tree.children(w->currentPaperNode).size(), 1u);
  QFile::rename(files.questionTable + u(".away"), files.questionTable);
}

// Presses a button of the header step once it is open; "" closes it by its close box.
void whenHeaderStepOpens(const char* button, std::function<void(PaperHeaderStep&)> fill = {}) {
  QTimer::singleShot(0, [button, fill] {
    auto* step = qobject_cast<PaperHeaderStep*>(QApplication::activeModalWidget());
    ASSERT_NE(step, nullptr);
    if (fill) fill(*step);
    if (*button) step->findChild<QPushButton*>(u(button))->click();
    else step->close();
  });
}

TEST_F(CompositionWindowTest, TheHeaderStepDecidesWhetherTheWizardPaperIsPublished) {
  QPointer<RangeListStep> step = showRangeListStep(&main);
  addRow(*step, RangeKind::KnowledgePoint, "集合", "2");
  step->nextStepButton->click();
  deletePosted();
  QPointer<workbench::PaperWorkbenchWindow> w = openComposition();
  ASSERT_FALSE(w.isNull());
  const QString config = programFile(kAppConfigName);

  // 上一步 and the close box: back to step 2, nothing stored or published.
  for (const char* button : {"上一步按钮", ""}) {
    whenHeaderStepOpens(button, [](PaperHeaderStep& h) { h.schoolEdit->setText(u("别的学校")); });
    w->publishPaperMenu();
    deletePosted();
    ASSERT_FALSE(w.isNull()) << button;
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(ini::readValue(config, u("卷头信息"), u("学校")), QString());
    EXPECT_EQ(office::wordStarted(w->wordApp1()), 0);
  }
  EXPECT_TRUE(boxscript::shown().empty());

  // 发布 without a current paper: the header is stored, then the paper check stops it.
  w->currentPaperNode = 0;
  whenHeaderStepOpens("发布按钮", [](PaperHeaderStep& h) {
    // Every opening starts from the form, not from what was typed before.
    EXPECT_EQ(h.schoolEdit->text(), u("青禾县高中"));
    h.showSourceCheck->click();
  });
  w->publishPaperMenu();
  deletePosted();
  ASSERT_FALSE(w.isNull());
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(banktest::shownTexts(), QStringList{u("您没有选择正确的试卷，请 新建试卷 或 双击 正确的试卷夹！")});
  EXPECT_EQ(boxscript::shown()[0].title, u("错误！"));
  EXPECT_EQ(ini::readValue(config, u("卷头信息"), u("学校")), u("青禾县高中"));
  EXPECT_EQ(ini::readValue(config, u("卷头信息"), u("显示来源")), u("真"));
  EXPECT_EQ(office::wordStarted(w->wordApp1()), 0);

  // 退出 closes steps 2 and 3; the temporary paper is stored, the main window shows.
  ini::deleteSection(config, u("卷头信息"));
  whenHeaderStepOpens("退出按钮");
  w->publishPaperMenu();
  QApplication::processEvents();
  deletePosted();
  EXPECT_TRUE(w.isNull());
  EXPECT_TRUE(main.isVisible());
  EXPECT_EQ(ini::readValue(config, u("卷头信息"), u("学校")), QString());
  bank::NumberedTree stored = workbench::makePaperTree();
  ASSERT_TRUE(workbench::loadPaperFolder(stored, files.paperFolderTable));
  EXPECT_EQ(stored.text(4), u("临时试卷夹2"));
  EXPECT_EQ(stored.children(4).size(), 2u);
}

}  // namespace
}  // namespace quorlin::wizard
