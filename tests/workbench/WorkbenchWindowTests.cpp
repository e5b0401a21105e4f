// The workbench window without Writer: opening, layout, closing with the
// paper tree, the queries, the cascade, the preview's boxes, paging and the
// question edits.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include <QApplication>
#include <QTimer>

#include <sqlite3.h>

#include "app/MainWindow.h"
#include "app/Routines.h"
#include "app/TableWriteFailures.h"
#include "bank/BankTestSupport.h"
#include "entry/EntryBank.h"
#include "platform/table/TableEngine.h"
#include "platform/ui/Boxes.h"
#include "workbench/PaperFolder.h"
#include "workbench/PaperWorkbenchWindow.h"
#include "workbench/QuestionListModel.h"

namespace quorlin::workbench {
namespace {

namespace boxscript = ui::boxscript;
using banktest::Question;

QStringList itemTexts(const QComboBox* combo) {
  QStringList out;
  for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
  return out;
}

// Each test opens its own window with open() over a fresh entry bank built in folder_, and main_
// stands in for the main window that the workbench hides while it is open.
class WorkbenchWindow : public ::testing::Test {
 protected:
  // The office path must be set before any window exists, so that the preview frame stays empty.
  // boxscript::start() makes message boxes answer from script and record themselves in shown().
  // Refresh routines outlive a window, so they are forgotten here; otherwise a routine left by an
  // earlier test would run on refresh.
  void SetUp() override {
    // No preview office in these tests: the frame stays empty at once.
    qputenv("QUORLIN_SOFFICE", "/nonexistent/soffice.bin");
    bank_ = testsupport::makeEntryBank(folder_);
    boxscript::start();
    PaperWorkbenchWindow::forgetListRefreshRoutines();
    // main_ is shown so that tests can see the workbench hide it and the closing path show it
    // again.
    main_.show();
  }
  // The window is destroyed before the tables are closed. Its teardown then still finds the tables
  // as it left them, and the next test starts with none open.
  void TearDown() override {
    window_.reset();
    table::tables().closeAllTables();
    qunsetenv("QUORLIN_SOFFICE");
  }
  // The new window is built before the old one is destroyed by the assignment, so tests close()
  // first when they reopen. The returned reference lasts until the next open() or close().
  PaperWorkbenchWindow& open(WorkbenchKind kind = WorkbenchKind::Manual) {
    window_ = std::make_unique<PaperWorkbenchWindow>(kind, &main_);
    return *window_;
  }
  // reject() runs the window's closing path before destruction: the paper tree is stored and main_
  // is shown again, as OpensWithItsControlsAndHidesTheMainWindow and
  // ClosingStoresThePaperTreeAndReopeningRebuildsIt check.
  void close() {
    window_->reject();
    window_.reset();
  }
  template <typename T>
  T* child(const char* name, PaperWorkbenchWindow* w = nullptr) {
    // A null w means the fixture's own window. A missing name is recorded as a failure carrying
    // that name, and the null pointer is still returned.
    T* found = (w ? w : window_.get())->findChild<T*>(QString::fromUtf8(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  // The optional window lets the cascade test look into a second window beside the fixture's one.
  QComboBox* combo(const char* name, PaperWorkbenchWindow* w = nullptr) { return child<QComboBox>(name, w); }
  QString label(const char* name) { return child<QLabel>(name)->text(); }

  // Questions of the sample bank, in table order.
  void addSampleQuestions() {
    // The records are stored in call order, so the first and fourth records share 1.doc but differ
    // in knowledge point. 代数 gets four records (1, 2, 3, 1.doc) and 几何 gets one (4.doc). Only
    // 4.doc's preview "三角形ab边" contains "ab", which the keyword test relies on.
    add("1.doc", "代数", "方程", "一元一次方程", "解方程", "选择题", "课本", "求解x", 2);
    add("2.doc", "代数", "方程", "一元一次方程", "列方程", "填空题", "期中卷", "列出方程", 0);
    add("3.doc", "代数", "函数", "", "未定义知识点", "解答题", "课本习题", "函数图像", 4);
    add("1.doc", "代数", "方程", "一元一次方程", "列方程", "选择题", "课本", "求解x", 2);
    add("4.doc", "几何", "", "", "未定义知识点", "选择题", "竞赛", "三角形ab边", 1);
  }
  // An empty string leaves a level blank. 4.doc, for example, has no chapter or section, so
  // catalogue items below 几何 never list it.
  void add(const char* doc, const char* course, const char* chapter, const char* section, const char* point,
           const char* type, const char* source, const char* preview, int difficulty) {
    Question q;
    q.document = QString::fromUtf8(doc);
    q.course = QString::fromUtf8(course);
    q.chapter = QString::fromUtf8(chapter);
    q.section = QString::fromUtf8(section);
    q.knowledgePoint = QString::fromUtf8(point);
    q.type = QString::fromUtf8(type);
    q.source = QString::fromUtf8(source);
    q.preview = QString::fromUtf8(preview);
    q.difficulty = difficulty;
    banktest::addQuestion(bank_.subjectPath, q);
  }

  // Reads one column of every model row, in row order. The document column is the default, and an
  // empty model gives an empty list.
  QStringList listed(int column = kDocumentColumn) {
    QStringList out;
    const QuestionListModel& m = window_->questionModel();
    for (int r = 0; r < m.rowCount(); ++r) out << m.cellText(r, column);
    return out;
  }
  // Sets the tree's current item to the one with that catalogue number, as a click would, and the
  // window's query follows from that. In the sample bank 0 is the root, 1 the subject and 2 代数.
  void pickCatalogueItem(int number) {
    window_->findChild<QTreeWidget*>(QStringLiteral("题库目录树形框"))
        ->setCurrentItem(window_->catalogueTreeBinding().itemAt(number));
  }
  QTreeWidget* pointList() { return child<QTreeWidget>("知识点列表框"); }
  // Exactly one exact match is required. Changing the check state alone re-runs the point query,
  // as KnowledgePointTabListsPointsAndCheckedPointsListQuestions shows.
  void checkPoint(const QString& text, bool on = true) {
    const auto found = pointList()->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    found[0]->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
  }
  // setCurrentIndex does not emit activated(), and activated() is what a user's pick sends and
  // what drives the cascade. It is emitted by hand so the call acts like a pick. The ASSERT
  // returns early when the text is absent.
  static void pick(QComboBox* combo, const QString& text) {
    const int index = combo->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    combo->setCurrentIndex(index);
    emit combo->activated(index);
  }

  // folder_ is declared first so it is built before bank_, which SetUp makes from it.
  testsupport::ProgramFolderFixture folder_;
  testsupport::EntryBank bank_;
  QWidget main_;
  // Declared after main_, so it is destroyed before main_. The window, parented to main_, is
  // therefore freed once, by this pointer.
  std::unique_ptr<PaperWorkbenchWindow> window_;
};

// ---- Opening, layout, closing ----------------------------------------------

TEST_F(WorkbenchWindow, OpensWithItsControlsAndHidesTheMainWindow) {
  PaperWorkbenchWindow& w = open();
  EXPECT_EQ(w.windowTitle(), QStringLiteral("TORV>>手动组卷"));
  EXPECT_FALSE(main_.isVisible());
  for (const char* name : {"目录选择夹", "题库目录树形框", "知识点列表框", "试卷树形框", "超级列表框",
                           "题目数标签", "题型组合框2", "修改次数清0按钮", "标签1", "分组框1", "图形按钮1",
                           "图形按钮2", "图形按钮3", "图形按钮4", "分组框2", "课程组合框", "章组合框",
                           "节组合框", "单知识点组合框", "来源编辑框", "题型组合框", "适用级别组合框",
                           "难度组合框", "修改信息按钮", "修改内容按钮", "图片框1", "搜索按钮", "搜索按钮2",
                           "控制1", "Word程序1", "Word文档集1", "Word程序2", "Word文档集2"})
    EXPECT_NE(w.findChild<QObject*>(QString::fromUtf8(name)), nullptr) << name;
  // No paper node is current when the window opens.
  EXPECT_EQ(w.currentPaperNode, 0);
  EXPECT_EQ(child<QLineEdit>("来源编辑框")->text(), QStringLiteral("来源"));

  // The menus and their entries; 修改 is a pop-up kept out of the bar.
  QStringList bar;
  for (QAction* a : child<QMenuBar>("menuBar")->actions()) bar << a->text();
  EXPECT_EQ(bar, QStringList({"试卷", "试卷夹"}));
  // Separators map to "-" so that their positions among the entries are compared too.
  auto entries = [&](const char* menu) {
    QStringList out;
    for (QAction* a : child<QMenu>(menu)->actions()) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
  };
  EXPECT_EQ(entries("试卷"), QStringList({"发布试卷", "-", "发布选中"}));
  EXPECT_EQ(entries("试卷夹"), QStringList({"新建试卷", "-", "加入试题", "-", "全部加入", "-", "全部取消", "-",
                                          "从库中删除"}));
  // The menu object exists as a child of the window even though the bar lists only the two menus
  // above.
  EXPECT_EQ(entries("修改"), QStringList({"删除"}));

  close();
  EXPECT_TRUE(main_.isVisible());
}

TEST_F(WorkbenchWindow, ListColumnsAndCombosAreFilledOnOpening) {
  open();
  QTableView* list = child<QTableView>("超级列表框");
  EXPECT_EQ(window_->questionModel().columnTitles(),
            QStringList({"课程", "章", "节", "知识点", "题目", "题型", "适用级别", "难度", "添加人", "来源", "次数", "预览"}));
  // Only the preview column has a fixed width checked here.
  EXPECT_EQ(list->columnWidth(kPreviewColumn), 200);

  EXPECT_EQ(itemTexts(combo("难度组合框")), QStringList({"0容易", "1较易", "2中等", "3较难", "4困难"}));
  EXPECT_EQ(combo("难度组合框")->currentIndex(), 2);
  EXPECT_EQ(combo("适用级别组合框")->currentIndex(), 2);
  EXPECT_EQ(combo("适用级别组合框")->currentText(), QStringLiteral("拓展"));
  EXPECT_EQ(itemTexts(combo("题型组合框")), QStringList({"选择题", "填空题", "解答题"}));
  EXPECT_EQ(combo("题型组合框")->currentIndex(), 0);
  EXPECT_EQ(itemTexts(combo("题型组合框2")), QStringList({"选择题", "填空题", "解答题"}));
  // At -1 the type filter has no type picked when the window opens.
  EXPECT_EQ(combo("题型组合框2")->currentIndex(), -1);
  // The courses: children of the subject item, each with its own number.
  QComboBox* course = combo("课程组合框");
  EXPECT_EQ(itemTexts(course), QStringList({"代数", "几何"}));
  // The item data holds catalogue numbers: 代数 is item 2 and 几何 item 8. This is why
  // pickCatalogueItem(2) selects 代数 in the later tests.
  EXPECT_EQ(course->itemData(0).toInt(), 2);
  EXPECT_EQ(course->itemData(1).toInt(), 8);
  EXPECT_EQ(course->currentIndex(), 0);

  // The catalogue tree: root, subject, the stored nodes.
  const bank::NumberedTree& tree = window_->catalogueTreeBinding().model();
  // 11 nodes: the root (0), the subject (1) and nine stored nodes.
  EXPECT_EQ(tree.count(), 11);
  EXPECT_EQ(tree.text(0), QStringLiteral("题库"));
  EXPECT_EQ(tree.text(1), QStringLiteral("数学"));
  EXPECT_EQ(tree.depth(5), 6);
}

TEST_F(WorkbenchWindow, WizardInstanceRunsTheSuppliedCreatedHandler) {
  int ran = 0;
  // The handler takes over the opening steps itself. The first node it adds gets number 1, because
  // the root holds 0.
  auto created = [&ran](PaperWorkbenchWindow& w) {
    ++ran;
    w.moveFullScreen();
    w.runOpeningSteps();
    w.currentPaperNode = w.addPaperTreeItem(0, QStringLiteral("临时试卷夹1"), kPaperImage);
  };
  window_ = std::make_unique<PaperWorkbenchWindow>(WorkbenchKind::Wizard, &main_, created);
  // The handler has already run once by the time the constructor returns.
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(window_->windowTitle(), QStringLiteral("智能组卷向导>>2"));
  EXPECT_FALSE(main_.isVisible());
  EXPECT_EQ(window_->currentPaperNode, 1);
  close();
  // Closing stores the folder's text in the paper folder table's column 2.
  EXPECT_EQ(banktest::column(bank_.files.paperFolderTable, 2), QStringList({"临时试卷夹1"}));
}

TEST_F(WorkbenchWindow, LayoutFollowsTheWindowSizeWithinTheClientArea) {
  open();
  // At 1024 × 768, ⌊1024 ÷ 4⌋ = 256 gives the tab width. The list starts at 1 + 256 = 257, and
  // ⌊768 ÷ 3⌋ = 256 gives its height.
  window_->resize(1024, 768);
  window_->layoutWorkbench();
  // Below the menu bar: every control lies inside the area under it.
  const int clientH = 768 - window_->findChild<QMenuBar*>()->height();
  QWidget* client = child<QWidget>("client");
  EXPECT_EQ(client->height(), clientH);
  QTabWidget* tabs = child<QTabWidget>("目录选择夹");
  EXPECT_EQ(tabs->pos(), QPoint(1, 1));
  EXPECT_EQ(tabs->width(), 256);
  QTableView* list = child<QTableView>("超级列表框");
  EXPECT_EQ(list->x(), 257);
  EXPECT_GE(list->y(), 24);
  EXPECT_EQ(list->height(), 256);
  EXPECT_EQ(list->geometry().right(), 1023);  // ⌊W ÷ 4⌋ × 3 would pass the window's edge by one
  QWidget* preview = child<QWidget>("控制1");
  // The preview sits directly below the list and matches its width.
  EXPECT_EQ(preview->geometry().topLeft(), QPoint(257, list->geometry().bottom() + 1));
  EXPECT_EQ(preview->width(), list->width());
  EXPECT_LT(preview->geometry().bottom(), clientH);  // its lower part and scroll arrow are seen
  QGroupBox* group = child<QGroupBox>("分组框2");
  EXPECT_EQ(group->x(), 1);
  EXPECT_EQ(group->width(), 256);
  EXPECT_EQ(group->geometry().bottom(), clientH - 4);  // as the Part keeps it above the window's edge
  EXPECT_GT(group->y(), tabs->geometry().bottom());
  // Inside the filter group.
  EXPECT_EQ(child<QWidget>("图片框1")->width(), 254);
  // ⌊256 ÷ 3 × 2⌋ = 170 less the one pixel the right column starts on.
  EXPECT_EQ(combo("课程组合框")->width(), 169);
  EXPECT_EQ(child<QLineEdit>("来源编辑框")->width(), 169);
  // The right column starts at 171, so the difficulty combo's width 85 = 256 − 171 ends at the
  // group's edge.
  EXPECT_EQ(combo("难度组合框")->geometry().left(), 171);
  EXPECT_EQ(combo("难度组合框")->width(), 85);
  EXPECT_EQ(child<QPushButton>("修改信息按钮")->geometry().left(), 171);
  QWidget* picture = child<QWidget>("图片框1");
  QPushButton* keyword = child<QPushButton>("搜索按钮2");
  // The keyword button's bottom is flush with the picture box's bottom.
  EXPECT_EQ(keyword->pos(), QPoint(154, picture->height() - keyword->height()));
  EXPECT_LE(picture->geometry().bottom(), group->height());
  QWidget* paging = child<QGroupBox>("分组框1");
  // The paging group ends 4 pixels from the window's right edge. The position label ends 2 pixels
  // left of the group.
  EXPECT_EQ(paging->x(), 1024 - paging->width() - 4);
  QLabel* position = child<QLabel>("标签1");
  EXPECT_EQ(position->x(), 1024 - paging->width() - 4 - 2 - position->width());
  QLabel* count = child<QLabel>("题目数标签");
  // The count label starts one pixel right of the list's left edge. The filter and the reset
  // button each follow 2 pixels after the control before them.
  EXPECT_EQ(count->pos(), QPoint(258, 1));
  EXPECT_EQ(combo("题型组合框2")->x(), count->x() + count->width() + 2);
  EXPECT_EQ(child<QPushButton>("修改次数清0按钮")->x(),
            combo("题型组合框2")->x() + combo("题型组合框2")->width() + 2);

  // Fractions are dropped from each quotient.
  window_->resize(1023, 767);
  window_->layoutWorkbench();
  // At 1023 × 767: ⌊1023 ÷ 4⌋ = 255 and 255 × 3 = 765, so the list starts at 256 and ends within
  // the window. ⌊767 ÷ 3⌋ = 255 gives its height.
  EXPECT_EQ(child<QTableView>("超级列表框")->geometry().size(), QSize(765, 255));
  EXPECT_EQ(child<QTabWidget>("目录选择夹")->width(), 255);
}

TEST_F(WorkbenchWindow, ClosingStoresThePaperTreeAndReopeningRebuildsIt) {
  open();
  // A fresh paper tree holds only its root.
  EXPECT_EQ(window_->paperTreeBinding().model().count(), 1);
  const int first = window_->addPaperTreeItem(0, QStringLiteral("期中"), kPaperImage);
  window_->addPaperTreeItem(first, QStringLiteral("3.doc"), kQuestionImage);
  const int second = window_->addPaperTreeItem(0, QStringLiteral("期末"), kPaperImage);
  window_->addPaperTreeItem(second, QStringLiteral("5.doc"), kQuestionImage);
  // Removing a folder also removes its question, leaving root, 期末 and 5.doc.
  window_->paperTreeBinding().remove(first);  // with its question
  close();

  open();
  const bank::NumberedTree& tree = window_->paperTreeBinding().model();
  // After the reload, the remaining nodes are numbered 1 and 2, and 5.doc's parent now points at
  // 期末's new number.
  ASSERT_EQ(tree.count(), 3);
  EXPECT_EQ(tree.text(1), QStringLiteral("期末"));
  EXPECT_EQ(tree.text(2), QStringLiteral("5.doc"));
  EXPECT_EQ(tree.parent(2), 1);
  EXPECT_EQ(tree.item(2).image, kQuestionImage);
  EXPECT_EQ(window_->currentPaperNode, 0);
}

TEST_F(WorkbenchWindow, OpensAndClosesWithTheSubjectsTablesMissing) {
  // The window must cope with all three of the subject's tables being absent.
  for (const QString& path : {bank_.files.questionTable, bank_.files.catalogueTable, bank_.files.paperFolderTable})
    ASSERT_TRUE(QFile::remove(path));
  open();
  // The column titles do not depend on the question table.
  EXPECT_EQ(window_->questionModel().columnTitles().size(), 12);
  EXPECT_EQ(combo("课程组合框")->count(), 0);
  EXPECT_EQ(combo("课程组合框")->currentIndex(), -1);
  pickCatalogueItem(1);
  EXPECT_EQ(window_->questionModel().rowCount(), 0);
  window_->addPaperTreeItem(0, QStringLiteral("期中"), kPaperImage);
  close();
  // Closing writes a paper folder table again, holding only the folder added here.
  EXPECT_EQ(banktest::column(bank_.files.paperFolderTable, 2), QStringList({"期中"}));
}

// ---- The question list and its queries -------------------------------------

TEST_F(WorkbenchWindow, CatalogueItemListsTheQuestionsOfItsLevel) {
  addSampleQuestions();
  open();
  struct Case {
    int item;
    QStringList documents;
  } cases[] = {
      {2, {"1.doc", "2.doc", "3.doc", "1.doc"}},  // course 代数
      {7, {"3.doc"}},                             // chapter 函数
      {4, {"1.doc", "2.doc", "1.doc"}},           // section 一元一次方程
      {6, {"2.doc", "1.doc"}},                    // point 列方程
      {10, {}},                                   // point 消元法
  };
  for (const Case& c : cases) {
    pickCatalogueItem(c.item);
    EXPECT_EQ(listed(), c.documents) << c.item;
    EXPECT_EQ(label("题目数标签"), QStringLiteral("当前共有：%1题").arg(c.documents.size())) << c.item;
  }
  // The root and the subject item empty the list; the count stays.
  pickCatalogueItem(2);
  pickCatalogueItem(1);
  EXPECT_TRUE(listed().isEmpty());
  EXPECT_EQ(label("题目数标签"), QStringLiteral("当前共有：4题"));
  pickCatalogueItem(0);
  EXPECT_TRUE(listed().isEmpty());
}

TEST_F(WorkbenchWindow, RowsShowTheirCheckMarksWithoutReportingThem) {
  Question q;
  q.document = QStringLiteral("1.doc");
  q.course = QStringLiteral("代数");
  q.checked = true;
  // The bank's record starts checked, so the model loads that state.
  banktest::addQuestion(bank_.subjectPath, q, false);
  open();
  QSignalSpy reported(&window_->questionModel(), &QuestionListModel::checkChanged);
  pickCatalogueItem(2);
  ASSERT_EQ(window_->questionModel().rowCount(), 1);
  EXPECT_TRUE(window_->questionModel().isChecked(0));
  // Loading a checked row emits no checkChanged.
  EXPECT_EQ(reported.count(), 0);
  // The teacher's click is reported, with the row and the new state.
  QTableView* list = child<QTableView>("超级列表框");
  // The window is shown so that the view has real geometry for visualRect and the click.
  window_->show();
  list->resizeColumnsToContents();
  const QRect cell = list->visualRect(window_->questionModel().index(0, 0));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 10, cell.center().y()));
  ASSERT_EQ(reported.count(), 1);
  // The signal carries the row (0) and the new state, which is false because the click unchecks a
  // checked row.
  EXPECT_EQ(reported[0][0].toInt(), 0);
  EXPECT_FALSE(reported[0][1].toBool());
}

TEST_F(WorkbenchWindow, KnowledgePointTabListsPointsAndCheckedPointsListQuestions) {
  addSampleQuestions();
  open();
  // The point list stays empty until its tab (index 1) is shown.
  EXPECT_EQ(pointList()->topLevelItemCount(), 0);
  child<QTabWidget>("目录选择夹")->setCurrentIndex(1);
  QStringList points;
  for (int i = 0; i < pointList()->topLevelItemCount(); ++i) points << pointList()->topLevelItem(i)->text(0);
  EXPECT_EQ(points, QStringList({"解方程", "列方程", "消元法", "未定义知识点"}));
  EXPECT_EQ(pointList()->headerItem()->text(0), QStringLiteral("可供选择的知识点"));

  checkPoint(QStringLiteral("未定义知识点"));
  // Only 3.doc and 4.doc carry 未定义知识点.
  EXPECT_EQ(listed(), QStringList({"3.doc", "4.doc"}));
  checkPoint(QStringLiteral("列方程"));
  // With two points checked, the rows group by point in the point list's order. 列方程's records come
  // first in table order (2.doc, then the fourth record, 1.doc), and 3.doc and 4.doc follow.
  EXPECT_EQ(listed(), QStringList({"2.doc", "1.doc", "3.doc", "4.doc"}));
  EXPECT_EQ(label("题目数标签"), QStringLiteral("当前共有：4题"));

  // A tab change clears the marks and leaves the list; a refresh then lists nothing.
  child<QTabWidget>("目录选择夹")->setCurrentIndex(2);
  EXPECT_EQ(listed().size(), 4);
  for (int i = 0; i < pointList()->topLevelItemCount(); ++i)
    EXPECT_EQ(pointList()->topLevelItem(i)->checkState(0), Qt::Unchecked);
  // With no point checked any more, the refreshed point query returns nothing, and the count
  // follows it to 0.
  window_->refreshQuestionList();
  EXPECT_TRUE(listed().isEmpty());
  EXPECT_EQ(label("题目数标签"), QStringLiteral("当前共有：0题"));
}

TEST_F(WorkbenchWindow, SourceSearchFindsTheTextAnywhereInTheSource) {
  addSampleQuestions();
  open();
  QLineEdit* source = child<QLineEdit>("来源编辑框");
  QPushButton* search = child<QPushButton>("搜索按钮");
  // The initial text is searched like any other.
  search->click();
  EXPECT_TRUE(listed().isEmpty());
  EXPECT_EQ(label("题目数标签"), QStringLiteral("当前共有：0题"));

  source->setText(QStringLiteral("课本"));
  search->click();
  // Matching on containment lets "课本" hit both 课本 and 课本习题: records 1, 3 and 4 in table order.
  EXPECT_EQ(listed(), QStringList({"1.doc", "3.doc", "1.doc"}));
  // An empty box changes nothing, the refresh routine included.
  source->setText(QString());
  search->click();
  // The three rows from the 课本 search remain.
  EXPECT_EQ(listed().size(), 3);
  source->setText(QStringLiteral("竞赛"));
  window_->refreshQuestionList();
  // The refresh repeats the source search with the box's current text, 竞赛.
  EXPECT_EQ(listed(), QStringList({"4.doc"}));

  // A left press empties the box, whatever it holds.
  QTest::mouseClick(source, Qt::LeftButton);
  EXPECT_TRUE(source->text().isEmpty());
  source->setText(QStringLiteral("x"));
  QTest::mouseClick(source, Qt::RightButton);
  EXPECT_EQ(source->text(), QStringLiteral("x"));
}

TEST_F(WorkbenchWindow, KeywordSearchDropsSpacesAndItsRefreshReusesTheKeyword) {
  addSampleQuestions();
  open();
  QPushButton* search = child<QPushButton>("搜索按钮2");
  // "a b" with its space dropped becomes "ab", which only 4.doc's preview contains.
  boxscript::answerText(QStringLiteral("a b"));
  search->click();
  ASSERT_FALSE(boxscript::shown().empty());
  EXPECT_EQ(boxscript::shown().back().text, QStringLiteral("请输入您要查询的关键词"));
  EXPECT_EQ(boxscript::shown().back().title, QStringLiteral("按关键词搜索"));
  EXPECT_EQ(listed(), QStringList({"4.doc"}));

  // Spaces only, or Cancel: nothing changes.
  boxscript::answerText(QStringLiteral(" 　 "));
  search->click();
  search->click();
  EXPECT_EQ(listed(), QStringList({"4.doc"}));

  // A refresh repeats the keyword search without asking, not a source search.
  const std::size_t boxes = boxscript::shown().size();
  // The source text is changed so that a source search would list other rows: a refresh that
  // picked it up would show 1.doc and 3.doc.
  child<QLineEdit>("来源编辑框")->setText(QStringLiteral("课本"));
  window_->refreshQuestionList();
  EXPECT_EQ(listed(), QStringList({"4.doc"}));
  EXPECT_EQ(boxscript::shown().size(), boxes);
}

TEST_F(WorkbenchWindow, TypeFilterRefreshesThenKeepsRowsOfThatType) {
  addSampleQuestions();
  open();
  // Before any query the filter works on the rows in the list (none).
  pick(combo("题型组合框2"), QStringLiteral("选择题"));
  EXPECT_TRUE(listed().isEmpty());

  pickCatalogueItem(2);
  pick(combo("题型组合框2"), QStringLiteral("选择题"));
  // The type filter does not touch the count label, which keeps 代数's total of 4.
  EXPECT_EQ(listed(), QStringList({"1.doc", "1.doc"}));
  EXPECT_EQ(label("题目数标签"), QStringLiteral("当前共有：4题"));
  pick(combo("题型组合框2"), QStringLiteral("解答题"));
  // This shows the pick refreshes before it filters. Filtering the two 选择题 rows alone would leave
  // no 解答题 row.
  EXPECT_EQ(listed(), QStringList({"3.doc"}));
  window_->refreshQuestionList();
  // The refresh returns all four 代数 rows, without the filter.
  EXPECT_EQ(listed().size(), 4);
}

TEST_F(WorkbenchWindow, RefreshRoutineOutlivesTheWindowPerInstanceKind) {
  addSampleQuestions();
  open();
  // No query has run in this instance kind, so there is nothing to repeat.
  window_->refreshQuestionList();  // nothing ran yet: nothing happens
  EXPECT_TRUE(listed().isEmpty());
  boxscript::answerText(QStringLiteral("求解"));
  child<QPushButton>("搜索按钮2")->click();
  close();

  open();
  // A new window opens with an empty list even though a routine is kept.
  EXPECT_TRUE(listed().isEmpty());
  window_->refreshQuestionList();
  // The kept keyword "求解" matches the preview 求解x of both 1.doc records.
  EXPECT_EQ(listed(), QStringList({"1.doc", "1.doc"}));
  close();

  open(WorkbenchKind::Wizard);
  window_->refreshQuestionList();
  // The wizard kind keeps its own routine, and none has run for it.
  EXPECT_TRUE(listed().isEmpty());
}

// ---- The attribute combos --------------------------------------------------

TEST_F(WorkbenchWindow, CascadeFillsTheComboBelowInEachWindowAlone) {
  open();
  // The second window shares main_ as its parent. Its combos must stay untouched by the first
  // window's cascade.
  auto other = std::make_unique<PaperWorkbenchWindow>(WorkbenchKind::Wizard, &main_);
  pick(combo("课程组合框"), QStringLiteral("代数"));
  EXPECT_EQ(itemTexts(combo("章组合框")), QStringList({"方程", "函数"}));
  // The first chapter becomes current after a course pick.
  EXPECT_EQ(combo("章组合框")->currentIndex(), 0);
  pick(combo("章组合框"), QStringLiteral("方程"));
  EXPECT_EQ(itemTexts(combo("节组合框")), QStringList({"一元一次方程", "二元一次方程"}));
  pick(combo("节组合框"), QStringLiteral("二元一次方程"));
  EXPECT_EQ(itemTexts(combo("单知识点组合框")), QStringList({"消元法"}));
  EXPECT_EQ(combo("章组合框", other.get())->count(), 0);

  // A course without chapters empties everything below.
  pick(combo("课程组合框"), QStringLiteral("几何"));
  EXPECT_EQ(combo("章组合框")->count(), 0);
  // An emptied combo has no current index.
  EXPECT_EQ(combo("章组合框")->currentIndex(), -1);
  EXPECT_EQ(combo("节组合框")->count(), 0);
  EXPECT_EQ(combo("单知识点组合框")->count(), 0);

  // Typing runs no cascade.
  combo("课程组合框")->setEditText(QStringLiteral("代数"));
  EXPECT_EQ(combo("章组合框")->count(), 0);
  // The second window is freed before TearDown runs, while main_ still exists.
  other.reset();
}

// ---- Preview, paging and question edits ------------------------------------

TEST_F(WorkbenchWindow, SelectingARowFillsTheBoxesAndThePositionLabel) {
  addSampleQuestions();
  open();
  pickCatalogueItem(2);
  pick(combo("课程组合框"), QStringLiteral("代数"));
  window_->selectRow(0);
  // The position label counts from 1.
  EXPECT_EQ(label("标签1"), QStringLiteral("第1项被选择"));
  EXPECT_EQ(combo("课程组合框")->currentText(), QStringLiteral("代数"));
  EXPECT_EQ(combo("章组合框")->currentText(), QStringLiteral("方程"));
  EXPECT_EQ(combo("节组合框")->currentText(), QStringLiteral("一元一次方程"));
  EXPECT_EQ(combo("单知识点组合框")->currentText(), QStringLiteral("解方程"));
  EXPECT_EQ(combo("题型组合框")->currentText(), QStringLiteral("选择题"));
  // The stored difficulty 2 picks the list item "2中等".
  EXPECT_EQ(combo("难度组合框")->currentText(), QStringLiteral("2中等"));
  // 高一 is the level that banktest::addQuestion stores; the saved record in
  // SaveInfoRewritesTheRowsRecordAndRefreshes shows it too.
  EXPECT_EQ(combo("适用级别组合框")->currentText(), QStringLiteral("高一"));
  EXPECT_EQ(child<QLineEdit>("来源编辑框")->text(), QStringLiteral("课本"));

  // Texts only: the item lists stay as the cascade left them.
  window_->selectRow(2);
  EXPECT_EQ(combo("章组合框")->currentText(), QStringLiteral("函数"));
  // 3.doc has no section, so the section text is empty.
  EXPECT_EQ(combo("节组合框")->currentText(), QString());
  EXPECT_EQ(combo("难度组合框")->currentText(), QStringLiteral("4困难"));
  EXPECT_EQ(itemTexts(combo("章组合框")), QStringList({"方程", "函数"}));
  EXPECT_EQ(combo("节组合框")->count(), 0);
  EXPECT_EQ(combo("难度组合框")->count(), 5);
}

TEST_F(WorkbenchWindow, PagingButtonsMoveTheCurrentRow) {
  struct Case {
    const char* button;
    int rows;
    int from;  // -1: no current row
    int to;
  } cases[] = {
      {"图形按钮1", 4, 2, 0},   {"图形按钮1", 0, -1, -1}, {"图形按钮2", 4, 2, 1},  {"图形按钮2", 4, 0, 0},
      {"图形按钮2", 4, -1, -1}, {"图形按钮3", 4, 1, 2},   {"图形按钮3", 4, 3, 3},  {"图形按钮3", 4, -1, 0},
      {"图形按钮3", 0, -1, -1}, {"图形按钮4", 4, 0, 3},   {"图形按钮4", 0, -1, -1},
  };
  addSampleQuestions();
  open();
  for (const Case& c : cases) {
    // The model is cleared first so that cases with zero rows start empty.
    window_->questionModel().clear();
    // The rows come from item 2, 代数's four records.
    if (c.rows > 0) pickCatalogueItem(c.rows == 4 ? 2 : 10), pickCatalogueItem(2);
    if (c.from >= 0) window_->selectRow(c.from);
    child<QPushButton>(c.button)->click();
    EXPECT_EQ(window_->currentRow(), c.to) << c.button << " from " << c.from;
    EXPECT_EQ(label("标签1"), QStringLiteral("第%1项被选择").arg(c.to + 1)) << c.button << " from " << c.from;
    // Picking the root at the end of each case empties the list for the next case.
    pickCatalogueItem(0);
  }
}

TEST_F(WorkbenchWindow, SaveInfoRewritesTheRowsRecordAndRefreshes) {
  addSampleQuestions();
  open();
  // Row 1 is the fourth sample record: 1.doc under 列方程.
  pickCatalogueItem(6);  // 列方程: 2.doc, then 1.doc
  window_->selectRow(1);
  combo("单知识点组合框")->setEditText(QStringLiteral("消元法"));
  // "难" is not one of the list's items, and the record stores 0 for it.
  combo("难度组合框")->setEditText(QStringLiteral("难"));
  child<QLineEdit>("来源编辑框")->setText(QString());
  child<QPushButton>("修改信息按钮")->click();
  ASSERT_FALSE(boxscript::shown().empty());
  EXPECT_EQ(boxscript::shown().back().text, QStringLiteral("修改试题信息成功"));

  const auto records = banktest::rows(bank_.files.questionTable);
  // Only this record changes. Its point, difficulty and source take the boxes' values, and its
  // other fields keep what the record held.
  EXPECT_EQ(records[3], QStringList({"代数", "方程", "一元一次方程", "消元法", "1.doc", "选择题", "高一", "0",
                                     "admin", "", "0", "求解x", "0"}));
  // The other record with the same document is left alone, so the edit matches one record, not
  // every record of 1.doc.
  EXPECT_EQ(records[0][3], QStringLiteral("解方程"));  // the question's other record
  // The list was refreshed: the record left 列方程.
  EXPECT_EQ(listed(), QStringList({"2.doc"}));

  // No current row: no record is rewritten, not even one whose preview and
  // point are as empty as the missing row's cells; the list is refreshed.
  add("5.doc", "代数", "方程", "", "", "选择题", "课本", "", 1);
  boxscript::clearShown();
  window_->questionList()->selectionModel()->clear();
  child<QPushButton>("修改信息按钮")->click();
  EXPECT_TRUE(boxscript::shown().empty());
  // Record 5 is the 5.doc one added above; its point stays empty and no success box is shown.
  EXPECT_EQ(banktest::rows(bank_.files.questionTable)[5][3], QString());
  EXPECT_EQ(listed(), QStringList({"2.doc"}));
}

TEST_F(WorkbenchWindow, DeleteFromBankAsksAndRemovesOneRecord) {
  addSampleQuestions();
  open();
  pickCatalogueItem(6);  // 列方程: 2.doc, 1.doc
  window_->selectRow(1);
  boxscript::answer(ui::BoxAnswer::Cancel);
  window_->deleteQuestionFromBank();
  ASSERT_EQ(boxscript::shown().size(), 1u);
  // The cancelled question is the only box shown, and all five records remain.
  EXPECT_EQ(boxscript::shown()[0].text, QStringLiteral("该操作将删除库中试题文件，确定吗？"));
  EXPECT_EQ(boxscript::shown()[0].title, QStringLiteral("确定吗？"));
  EXPECT_EQ(boxscript::shown()[0].icon, ui::BoxIcon::Question);
  EXPECT_EQ(boxscript::shown()[0].buttons, ui::BoxButtons::OkCancel);
  EXPECT_EQ(banktest::rows(bank_.files.questionTable).size(), 5u);

  boxscript::answer(ui::BoxAnswer::Ok);
  window_->deleteQuestionFromBank();
  // Only the selected row's record goes: the other 1.doc record stays.
  EXPECT_EQ(banktest::column(bank_.files.questionTable, 5), QStringList({"1.doc", "2.doc", "3.doc", "4.doc"}));
  // The document file stays on disk; only the record is removed.
  EXPECT_TRUE(QFile::exists(bank_.subjectPath + QStringLiteral("/1.doc")));
  EXPECT_EQ(listed(), QStringList({"2.doc"}));

  // No current row: still asked, nothing deleted.
  boxscript::clearShown();
  window_->questionList()->selectionModel()->clear();
  boxscript::answer(ui::BoxAnswer::Ok);
  window_->deleteQuestionFromBank();
  EXPECT_EQ(boxscript::shown().size(), 1u);
  EXPECT_EQ(banktest::rows(bank_.files.questionTable).size(), 4u);
}

TEST_F(WorkbenchWindow, ResetCountsZeroesEveryRecordAndRefreshes) {
  addSampleQuestions();
  auto& t = table::tables();
  ASSERT_TRUE(t.openTable(bank_.files.questionTable));
  // Every record's draw count is set to 5 before the window opens, so the reset has something to
  // zero.
  t.replaceMatching([](const table::Record&) { return true; }, {{bank::kDrawCount, table::Value(5)}});
  t.closeTable();
  open();
  pickCatalogueItem(7);
  // Item 7 (函数) lists only 3.doc.
  EXPECT_EQ(listed(kDrawCountColumn), QStringList({"5"}));
  child<QPushButton>("修改次数清0按钮")->click();
  EXPECT_EQ(listed(kDrawCountColumn), QStringList({"0"}));
  // Column 11 holds the draw count of all five records, not only the listed one.
  EXPECT_EQ(banktest::column(bank_.files.questionTable, 11), QStringList({"0", "0", "0", "0", "0"}));
  EXPECT_TRUE(boxscript::shown().empty());
}

// A bank large enough that the reset is written into its file beside the
// window; another program holds the file's write lock meanwhile.
TEST_F(WorkbenchWindow, ResetThatCannotReachTheFileIsToldAndNotShownAsDone) {
  // 2500 records make the reset large enough to be written into the file beside the window, as the
  // comment above says.
  constexpr int kQuestions = 2500;
  auto& t = table::tables();
  ASSERT_TRUE(t.openTable(bank_.files.questionTable));
  std::vector<std::vector<table::Value>> records;
  for (int n = 1; n <= kQuestions; ++n)
    records.push_back({QStringLiteral("代数"), QStringLiteral("方程"), QStringLiteral("一元一次方程"),
                       QStringLiteral("解方程"), QStringLiteral("%1.doc").arg(n), QStringLiteral("选择题"),
                       QStringLiteral("高三"), 2, QStringLiteral("admin"), QStringLiteral("课本"), 3,
                       QStringLiteral("题%1").arg(n), false});
  ASSERT_TRUE(t.replaceAllRecords(records));
  t.closeTable();
  ASSERT_TRUE(t.settle());
  // The failure reporter installed here shows write failures as boxes. It is removed at the end so
  // that later tests see no such boxes.
  app::showTableWriteFailures();
  open();
  pickCatalogueItem(2);
  ASSERT_EQ(window_->questionModel().rowCount(), kQuestions);

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(bank_.files.questionTable.toUtf8().constData(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock from a second connection, so the window's write cannot
  // reach the file.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  child<QPushButton>("修改次数清0按钮")->click();
  // The list shows the zeros at once, before the write has failed.
  EXPECT_EQ(listed(kDrawCountColumn).count(QStringLiteral("0")), kQuestions);
  // The failure box arrives while the lock is still held. The rollback afterwards releases it.
  QTRY_COMPARE_WITH_TIMEOUT(boxscript::shown().size(), size_t{1}, 20000);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(boxscript::shown()[0].title, QStringLiteral("错误！"));
  EXPECT_TRUE(boxscript::shown()[0].text.contains(QStringLiteral("写入失败"))) << boxscript::shown()[0].text.toStdString();

  // Listed again, the rows show what the file holds; a second reset, with
  // the lock gone, goes through.
  pickCatalogueItem(4);
  pickCatalogueItem(2);
  EXPECT_EQ(listed(kDrawCountColumn).count(QStringLiteral("3")), kQuestions);
  child<QPushButton>("修改次数清0按钮")->click();
  EXPECT_TRUE(t.settle());
  EXPECT_EQ(banktest::column(bank_.files.questionTable, 11).count(QStringLiteral("0")), kQuestions);
  // The second reset goes through, and no further box is added.
  EXPECT_EQ(boxscript::shown().size(), 1u);
  t.setWriteFailureReporter(nullptr);
}

TEST_F(WorkbenchWindow, ManualCompositionFromTheMainWindowIsModalAndHidesIt) {
  app::MainWindow main;
  main.show();
  bool sawWorkbench = false;
  bool mainHidden = false;
  // showManualWorkbench returns only after the workbench closes, so this zero timer runs inside
  // its event loop. It inspects the modal workbench there and closes it.
  QTimer::singleShot(0, [&] {
    auto* w = qobject_cast<PaperWorkbenchWindow*>(QApplication::activeModalWidget());
    sawWorkbench = w != nullptr;
    mainHidden = !main.isVisible();
    if (w) {
      EXPECT_EQ(w->kind(), WorkbenchKind::Manual);
      w->addPaperTreeItem(0, QStringLiteral("期中"), kPaperImage);
      w->close();
    }
  });
  app::showManualWorkbench(main);
  EXPECT_TRUE(sawWorkbench);
  EXPECT_TRUE(mainHidden);
  EXPECT_TRUE(main.isVisible());
  // The folder added inside the modal run was stored when the window closed.
  EXPECT_EQ(banktest::column(bank_.files.paperFolderTable, 2), QStringList({"期中"}));
}

}  // namespace
}  // namespace quorlin::workbench
