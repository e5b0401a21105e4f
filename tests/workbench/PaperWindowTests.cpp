// Papers and checked questions in the workbench window, without Writer: the
// paper tree's handlers and the 选中 / 次数 they write.
#include <gtest/gtest.h>

#include <QTreeWidget>

#include "WorkbenchBank.h"
#include "entry/EntryBank.h"
#include "platform/office/WordApp.h"
#include "platform/table/TableEngine.h"
#include "platform/ui/Boxes.h"
#include "workbench/PaperFolder.h"
#include "workbench/PaperWorkbenchWindow.h"
#include "workbench/QuestionListModel.h"

namespace quorlin::workbench {
namespace {

namespace boxscript = ui::boxscript;
using testsupport::addQuestionRecord;

class PaperWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    qputenv("QUORLIN_SOFFICE", "/nonexistent/soffice.bin");  // no preview office
    bank_ = testsupport::makeEntryBank(folder_);
    ASSERT_TRUE(addQuestionRecord(files(), {"1.doc", "选择题", "解方程", "甲", 0}));
    ASSERT_TRUE(addQuestionRecord(files(), {"2.doc", "填空题", "解方程", "乙", 3}));
    ASSERT_TRUE(addQuestionRecord(files(), {"1.doc", "选择题", "列方程", "甲", 0}));
    ASSERT_TRUE(addQuestionRecord(files(), {"3.doc", "解答题", "列方程", "丙", 5}));
    boxscript::start();
    PaperWorkbenchWindow::forgetListRefreshRoutines();
    window_ = std::make_unique<PaperWorkbenchWindow>(WorkbenchKind::Manual, &main_);
  }
  void TearDown() override {
    window_.reset();
    boxscript::stop();
    table::tables().closeAllTables();
    qunsetenv("QUORLIN_SOFFICE");
  }
  const bank::SubjectFiles& files() const { return bank_.files; }
  PaperWorkbenchWindow& w() { return *window_; }
  const bank::NumberedTree& tree() { return w().paperTreeBinding().model(); }

  // Lists every question: the course 代数 in the catalogue tree.
  void listAll() {
    auto& catalogue = w().catalogueTreeBinding();
    catalogue.widget()->setCurrentItem(catalogue.itemAt(2));
    ASSERT_EQ(w().questionModel().rowCount(), 4);
  }
  int newPaper(const QString& name) {
    boxscript::answerText(name);
    w().newPaper();
    return w().currentPaperNode;
  }
  void selectPaperTreeItem(int item) {
    w().paperTreeBinding().widget()->setCurrentItem(w().paperTreeBinding().itemAt(item));
  }
  // "次数/选中" of every record, in record order.
  QStringList marks() const {
    QStringList out;
    for (const QStringList& r : testsupport::questionRecords(files())) out << r[10] + "/" + r[12];
    return out;
  }
  QString lastBox() const { return boxscript::shown().empty() ? QString() : boxscript::shown().back().text; }

  testsupport::ProgramFolderFixture folder_;
  testsupport::EntryBank bank_;
  QWidget main_;
  std::unique_ptr<PaperWorkbenchWindow> window_;
};

TEST_F(PaperWindow, NewPapersNeedANameOfTheirOwn) {
  EXPECT_EQ(newPaper(QString()), 0);
  EXPECT_EQ(lastBox(), QStringLiteral("试卷名不能为空！"));
  EXPECT_EQ(boxscript::shown().back().icon, ui::BoxIcon::Exclamation);
  EXPECT_EQ(boxscript::shown()[0].text, QStringLiteral("请输入试卷名称"));
  EXPECT_EQ(boxscript::shown()[0].title, QStringLiteral("请输入试卷名称"));

  EXPECT_EQ(newPaper(QStringLiteral("期中")), 1);
  EXPECT_EQ(tree().item(1).image, kPaperImage);
  EXPECT_EQ(w().paperTreeBinding().currentNumber(), -1);  // not made the current item
  boxscript::clearShown();
  EXPECT_EQ(newPaper(QStringLiteral("期中")), 1);
  EXPECT_EQ(lastBox(), QStringLiteral("试卷重名！"));
  EXPECT_EQ(newPaper(QStringLiteral("全部试卷")), 2);
  EXPECT_EQ(tree().count(), 3);

  // A double click makes any item current, whatever its depth.
  selectPaperTreeItem(0);
  w().choosePaper();
  EXPECT_EQ(w().currentPaperNode, 0);
}

TEST_F(PaperWindow, AddingQuestionsToPapersMarksAndCountsThem) {
  listAll();
  w().selectRow(0);  // 1.doc
  w().addQuestionToPaper();
  EXPECT_EQ(lastBox(), QStringLiteral("您没有选择正确的试卷夹，请 新建试卷 或 双击 正确的试卷夹！"));
  EXPECT_EQ(boxscript::shown().back().title, QStringLiteral("错误！"));
  EXPECT_EQ(marks(), (QStringList{"0/0", "3/0", "0/0", "5/0"}));

  const int paper = newPaper(QStringLiteral("期中"));
  w().addQuestionToPaper();
  EXPECT_EQ(paperQuestions(tree(), paper), QStringList{"1.doc"});
  EXPECT_EQ(marks(), (QStringList{"1/1", "3/0", "1/1", "5/0"}));
  EXPECT_FALSE(w().questionModel().isChecked(0));  // the list is not refilled
  boxscript::clearShown();
  w().addQuestionToPaper();
  EXPECT_EQ(lastBox(), QStringLiteral("试题重复！"));
  EXPECT_EQ(marks(), (QStringList{"1/1", "3/0", "1/1", "5/0"}));

  // 全部加入: 1.doc is there already and listed twice; the others join once each.
  w().addAllQuestionsToPaper();
  EXPECT_EQ(paperQuestions(tree(), paper), (QStringList{"1.doc", "2.doc", "3.doc"}));
  EXPECT_EQ(marks(), (QStringList{"1/1", "4/1", "1/1", "6/1"}));

  // The same question in a second paper counts again.
  newPaper(QStringLiteral("期末"));
  w().addQuestionToPaper();
  EXPECT_EQ(marks(), (QStringList{"2/1", "4/1", "2/1", "6/1"}));
}

TEST_F(PaperWindow, AddingAllOfManyRowsJoinsEachQuestionOnceAndCountsItOnce) {
  // 600 more records in an order unlike the questions' numbers: every third
  // question filed under a second point too, every tenth already in the
  // paper, and its counts and marks as a bank has them.
  constexpr int kQuestions = 450;
  QStringList recordDocuments;
  for (int k = 0; k < kQuestions; ++k) {
    const QString document = QStringLiteral("%1.doc").arg(100 + (k * 7) % kQuestions);
    recordDocuments << document;
    if (k % 3 == 0) recordDocuments << document;
  }
  for (int i = 0; i < recordDocuments.size(); ++i)
    ASSERT_TRUE(addQuestionRecord(files(), {recordDocuments[i], "选择题", i % 2 ? "列方程" : "解方程", "甲", i % 4,
                                            i % 5 == 0}));
  const int paper = newPaper(QStringLiteral("期中"));
  for (int k = 0; k < kQuestions; k += 10)
    w().addPaperTreeItem(paper, QStringLiteral("%1.doc").arg(100 + k), kQuestionImage);
  const QStringList before = paperQuestions(tree(), paper);
  const auto& catalogue = w().catalogueTreeBinding();
  catalogue.widget()->setCurrentItem(catalogue.itemAt(2));
  ASSERT_EQ(w().questionModel().rowCount(), 4 + static_cast<int>(recordDocuments.size()));
  const QStringList recordsBefore = marks();

  w().addAllQuestionsToPaper();

  // The paper: what it held, then each listed question not in it, in row order, once.
  QStringList expected = before;
  QStringList listed;
  for (int row = 0; row < w().questionModel().rowCount(); ++row)
    listed << w().questionModel().cellText(row, kDocumentColumn);
  for (const QString& d : listed)
    if (!expected.contains(d)) expected << d;
  EXPECT_EQ(paperQuestions(tree(), paper), expected);
  // Each record of a joining question: 次数 up by one, 选中 set; the others untouched.
  const std::vector<QStringList> records = testsupport::questionRecords(files());
  const QStringList after = marks();
  ASSERT_EQ(after.size(), recordsBefore.size());
  for (int i = 0; i < after.size(); ++i) {
    const QString document = records[static_cast<std::size_t>(i)][4];
    const QStringList was = recordsBefore[i].split('/');
    const QString now = before.contains(document) ? recordsBefore[i]
                                                  : QString::number(was[0].toInt() + 1) + QStringLiteral("/1");
    EXPECT_EQ(after[i], now) << document.toStdString() << " record " << i;
    if (HasFailure()) break;
  }
}

TEST_F(PaperWindow, RowCheckBoxesMarkTheQuestionAndUncheckingAllKeepsTheCounts) {
  listAll();
  QuestionListModel& model = w().questionModel();
  const auto setCheck = [&](int row, bool on) {
    model.setData(model.index(row, 0), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
  };
  setCheck(2, true);  // 1.doc under 列方程: both its records
  EXPECT_EQ(marks(), (QStringList{"1/1", "3/0", "1/1", "5/0"}));
  setCheck(2, false);
  EXPECT_EQ(marks(), (QStringList{"1/0", "3/0", "1/0", "5/0"}));
  setCheck(2, true);
  setCheck(3, true);
  EXPECT_EQ(marks(), (QStringList{"2/1", "3/0", "2/1", "6/1"}));

  w().uncheckAllQuestions();
  EXPECT_EQ(marks(), (QStringList{"2/0", "3/0", "2/0", "6/0"}));
  ASSERT_EQ(model.rowCount(), 4);  // refilled by the last query
  EXPECT_EQ(model.cellText(3, kDrawCountColumn), QStringLiteral("6"));
  for (int row = 0; row < 4; ++row) EXPECT_FALSE(model.isChecked(row));
}

TEST_F(PaperWindow, SelectingAPaperListsItsQuestionsAndDeletingFollowsTheCurrentPaper) {
  listAll();
  const int first = newPaper(QStringLiteral("期中"));
  w().selectRow(3);  // 3.doc
  w().addQuestionToPaper();
  const int second = newPaper(QStringLiteral("期末"));
  w().selectRow(1);  // 2.doc
  w().addQuestionToPaper();
  w().selectRow(0);
  w().addQuestionToPaper();
  ASSERT_EQ(tree().count(), 6);  // 1 期中, 2 3.doc, 3 期末, 4 2.doc, 5 1.doc
  ASSERT_EQ(second, 3);
  // Checked rows show clear in a paper's listing.
  w().questionModel().setData(w().questionModel().index(1, 0), Qt::Checked, Qt::CheckStateRole);

  selectPaperTreeItem(second);
  QuestionListModel& model = w().questionModel();
  ASSERT_EQ(model.rowCount(), 2);
  EXPECT_EQ(model.cellText(0, kDocumentColumn), QStringLiteral("2.doc"));
  EXPECT_EQ(model.cellText(1, kDocumentColumn), QStringLiteral("1.doc"));
  EXPECT_FALSE(model.isChecked(0));
  selectPaperTreeItem(5);
  ASSERT_EQ(model.rowCount(), 1);
  EXPECT_EQ(model.cellText(0, kKnowledgePointColumn), QStringLiteral("解方程"));
  selectPaperTreeItem(0);
  EXPECT_EQ(model.rowCount(), 0);

  // 删除 asks first; No keeps everything.
  selectPaperTreeItem(first);
  boxscript::clearShown();
  boxscript::answer(ui::BoxAnswer::No);
  w().deletePaperTreeItem();
  EXPECT_EQ(tree().count(), 6);
  EXPECT_EQ(lastBox(), QStringLiteral("您真的要删除现行试卷（试题）吗？"));
  EXPECT_EQ(boxscript::shown().back().title, QStringLiteral("您确定吗？"));
  // Yes removes the paper with its question; the current paper moves down with its number.
  selectPaperTreeItem(first);
  boxscript::answer(ui::BoxAnswer::Yes);
  w().deletePaperTreeItem();
  ASSERT_EQ(tree().count(), 4);
  EXPECT_EQ(w().currentPaperNode, 1);
  EXPECT_EQ(tree().text(w().currentPaperNode), QStringLiteral("期末"));
  EXPECT_EQ(marks(), (QStringList{"1/1", "5/1", "1/1", "6/1"}));  // records keep their marks
  // Deleting the current paper leaves no paper chosen; the root is never deleted.
  selectPaperTreeItem(1);
  boxscript::answer(ui::BoxAnswer::Yes);
  w().deletePaperTreeItem();
  EXPECT_EQ(tree().count(), 1);
  EXPECT_EQ(w().currentPaperNode, 0);
  selectPaperTreeItem(0);
  boxscript::clearShown();
  w().deletePaperTreeItem();
  EXPECT_EQ(tree().count(), 1);
  EXPECT_TRUE(boxscript::shown().empty());

  // Closing stores the tree.
  w().reject();
  bank::NumberedTree stored = makePaperTree();
  ASSERT_TRUE(loadPaperFolder(stored, files().paperFolderTable));
  EXPECT_EQ(stored.count(), 1);
}

TEST_F(PaperWindow, PublishingWithoutAPaperSaysSoAndStartsNoWriter) {
  w().show();
  w().publishPaper();
  EXPECT_EQ(lastBox(), QStringLiteral("您没有选择正确的试卷，请 新建试卷 或 双击 正确的试卷夹！"));
  EXPECT_EQ(boxscript::shown().back().title, QStringLiteral("错误！"));
  EXPECT_EQ(office::wordStarted(w().wordApp1()), 0);
  EXPECT_TRUE(w().isVisible());
}

TEST_F(PaperWindow, AWriterThatCannotStartPublishesNothingAndKeepsTheWindowOpen) {
  // No soffice in this fixture: the start fails and says so once.
  listAll();
  newPaper(QStringLiteral("期中"));
  w().selectRow(0);
  w().addQuestionToPaper();
  w().show();
  boxscript::clearShown();
  w().publishPaper();
  EXPECT_EQ(boxscript::shown().size(), 1u);
  EXPECT_EQ(office::wordStarted(w().wordApp1()), 0);
  EXPECT_TRUE(w().isVisible());
  EXPECT_EQ(w().currentPaperNode, 1);
}

}  // namespace
}  // namespace quorlin::workbench
