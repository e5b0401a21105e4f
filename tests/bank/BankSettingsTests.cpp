// The bank-settings window: the catalogue tree with its records, the
// catalogue file out and in, clearing the bank, the layout, question types.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include "BankTestSupport.h"
#include "bank/BankSettingsWindow.h"
#include "bank/CatalogueStore.h"
#include "bank/ExamplePicture.h"
#include "bank/NewBankDialog.h"
#include "bank/SubjectConfig.h"
#include "bank/TreeWidgetBinding.h"
#include "platform/ini/IniFile.h"
#include "platform/table/TableEngine.h"
#include "support/LayoutChecks.h"
#include "support/TestFolders.h"

namespace quorlin::bank {
namespace {

using banktest::column;
using banktest::Question;
using banktest::shownTexts;
using ui::BoxAnswer;
namespace boxscript = ui::boxscript;

// Every literal in these tests is UTF-8 Chinese text; QString::fromUtf8 turns it into the QString
// that the window and the tables compare against.
QString u(const char* s) { return QString::fromUtf8(s); }

// Each test gets a fresh program folder with one bank and one subject, a nine-item catalogue saved
// to its table, and four question records with their documents.
class BankSettingsTest : public ::testing::Test {
 protected:
  // The order matters: boxes are scripted and the run state is released before makeSubject, which
  // makes the new subject current; f is then derived from that subject path.
  void SetUp() override {
    boxscript::start();
    releaseRunState();
    // makeSubject returns an empty string when createBank does not report Created, and the
    // assertion below turns that into a failed setup.
    s = banktest::makeSubject(home.makeFolder(u("banks")), u("初中题库"), u("数学"));
    ASSERT_FALSE(s.isEmpty());
    f = filesFromSubjectPath(s);
    // 0 题库 ─ 1 数学 ─┬ 2 代数 ─┬ 3 第一章 ─ 4 第一节 ─┬ 5 集合
    //                 │         │                      └ 6 元素
    //                 │         └ 7 第二章
    //                 └ 8 几何
    NumberedTree t = makeCatalogueTree();
    // add takes the parent's number and returns the new item's number, so numbers follow the order
    // of these calls: 数学 is 1, 代数 2 and so on to 几何 8, as drawn above. Of the items added here,
    // only the subject gets images 1 and 2.
    t.add(0, u("数学"), 1, 2);
    t.add(1, u("代数"), 3, 3);
    t.add(2, u("第一章"), 3, 3);
    t.add(3, u("第一节"), 3, 3);
    t.add(4, u("集合"), 3, 3);
    t.add(4, u("元素"), 3, 3);
    t.add(2, u("第二章"), 3, 3);
    t.add(1, u("几何"), 3, 3);
    // Only the items below the subject reach the table: items 2 to 8 give the seven records that
    // storedTexts later counts.
    ASSERT_TRUE(saveCatalogue(t, f.catalogueTable));
    // Fields run course, chapter, section, knowledge point, document and type. column() numbers
    // them from 1, so field 2 is the chapter, 4 the knowledge point, 5 the document and 6 the
    // type. The first two questions share 1.doc.
    banktest::addQuestion(s, {u("代数"), u("第一章"), u("第一节"), u("集合"), u("1.doc"), u("选择题")});
    banktest::addQuestion(s, {u("代数"), u("第一章"), u("第一节"), u("元素"), u("1.doc"), u("选择题")});
    // The last two questions leave chapter or section empty. The rename tests show these empty
    // fields stay empty, while deleting 代数 still takes the third.
    banktest::addQuestion(s, {u("代数"), u("第二章"), {}, u("未定义知识点"), u("2.doc"), u("填空题")});
    banktest::addQuestion(s, {u("几何"), {}, {}, u("未定义知识点"), u("3.doc"), u("计算题")});
    // Drops any boxes recorded while the bank was made, so each test sees only the boxes its own
    // calls raised.
    boxscript::clearShown();
  }

  // Selects by catalogue number, not by row in the widget, through the binding's itemAt.
  void select(BankSettingsWindow& w, int number) {
    w.catalogueTree->setCurrentItem(w.catalogue().itemAt(number));
  }
  // Lists item texts in number order. catalogue() is reached through const_cast because it is
  // called on a non-const window.
  QStringList treeTexts(const BankSettingsWindow& w) {
    QStringList texts;
    auto& b = const_cast<BankSettingsWindow&>(w).catalogue();
    for (int n = 0; n < b.model().count(); ++n) texts << b.itemAt(n)->text(0);
    return texts;
  }
  // Field 2 of each catalogue record is the item text.
  QStringList storedTexts() { return column(f.catalogueTable, 2); }

  testsupport::ProgramFolderFixture home;
  QString s;
  SubjectFiles f;
};

// A fresh window shows the stored tree unexpanded and unselected. The types page stays empty until
// a tab is clicked or the page is shown.
TEST_F(BankSettingsTest, OpensWithTheStoredTreeAndAnEmptyTypeList) {
  BankSettingsWindow w;
  EXPECT_EQ(w.windowTitle(), u("题库设置"));
  EXPECT_EQ(w.size(), QSize(528, 490));
  EXPECT_EQ(w.settingsTabs->tabText(0), u("知识结构"));
  EXPECT_EQ(w.settingsTabs->tabText(1), u("题型"));
  EXPECT_EQ(w.label1->text().split(QLatin1Char('\n')).size(), 5);
  EXPECT_EQ(w.label3->text().split(QLatin1Char('\n')).value(2), u("②删除题型将直接删除该题型的所有试题。"));
  EXPECT_EQ(treeTexts(w), (QStringList{u("题库"), u("数学"), u("代数"), u("第一章"), u("第一节"), u("集合"),
                                       u("元素"), u("第二章"), u("几何")}));
  // Item 5, 集合, must hang under item 4, 第一节, as its stored parent number says.
  EXPECT_EQ(w.catalogue().itemAt(5)->parent(), w.catalogue().itemAt(4));
  EXPECT_EQ(w.catalogueTree->currentItem(), nullptr);
  EXPECT_FALSE(w.catalogue().itemAt(0)->isExpanded());
  EXPECT_EQ(w.typeList->count(), 0);
  EXPECT_NE(w.findChild<QWidget*>(u("清空按钮")), nullptr);
}

// Selecting the root (0) or a knowledge point (5) is refused, and so is adding with nothing
// selected. A text is refused when any item holds it, wherever that item sits: 第一节 under 代数 and 数学
// under 第一章 both fail. The root text 题库 is accepted under item 4.
TEST_F(BankSettingsTest, AddRefusesWrongPlacesAndTakenTexts) {
  struct Case {
    int selected;  // -1 none
    const char* answer;
    const char* message;  // empty: added
    const char* title;
  };
  const Case cases[] = {
      {0, "x", "不能在同一题库下再建立不同科目，建议重新建立题库目录", "错误提示"},
      {5, "x", "不能做知识点下在建立知识点！", "错误提示"},
      {-1, "x", "项目不能为空！", "错误提示"},
      {2, "第一节", "第一节已经存在！请重新输入！", ""},
      {3, "数学", "数学已经存在！请重新输入！", ""},
      {3, "", "", ""},
      {4, "题库", "", ""},
  };
  for (const Case& c : cases) {
    // Message plus answer tells the failing case apart in the output.
    SCOPED_TRACE(std::string(c.message) + c.answer);
    // A fresh window per case. Its destruction at the end of the iteration saves the tree, which
    // the final check relies on.
    BankSettingsWindow w;
    // Clearing after construction keeps only the boxes raised by addCatalogueItem.
    boxscript::clearShown();
    if (c.selected >= 0) select(w, c.selected);
    boxscript::answerText(u(c.answer));
    const int before = w.catalogue().model().count();
    w.addCatalogueItem();
    // An empty answer adds nothing yet shows no box. So a case adds an item only when its message
    // is empty and its answer is not.
    const bool added = *c.message == 0 && *c.answer != 0;
    EXPECT_EQ(w.catalogue().model().count(), before + (added ? 1 : 0));
    if (*c.message) {
      ASSERT_FALSE(boxscript::shown().empty());
      const auto& box = boxscript::shown().back();
      EXPECT_EQ(box.text, u(c.message));
      EXPECT_EQ(box.icon, ui::BoxIcon::Exclamation);
      // An empty title in the table stands for the default caption of ui boxes.
      EXPECT_EQ(box.title, *c.title ? u(c.title) : ui::kDefaultBoxCaption);
    }
    if (added) {
      // The new item takes the next number, before. It hangs under the selected item with image 3,
      // and that parent is expanded to show it.
      EXPECT_EQ(w.catalogue().model().parent(before), c.selected);
      EXPECT_EQ(w.catalogue().model().item(before).image, 3);
      EXPECT_TRUE(w.catalogue().itemAt(c.selected)->isExpanded());
      EXPECT_FALSE(storedTexts().contains(u(c.answer)));  // stored only later
    }
  }
  // Every window above was closed and saved: the accepted "题库" is stored.
  EXPECT_EQ(storedTexts().count(u("题库")), 1);
}

// Adding leaves the table untouched until closeBankSettings saves the whole tree.
TEST_F(BankSettingsTest, AnAddedItemIsStoredWhenTheWindowCloses) {
  {
    BankSettingsWindow w;
    select(w, 7);
    boxscript::answerText(u("第三节"));
    w.addCatalogueItem();
    EXPECT_FALSE(storedTexts().contains(u("第三节")));
    w.closeBankSettings();
  }
  const auto stored = banktest::rows(f.catalogueTable);
  // Seven stored records plus 第三节 give eight.
  ASSERT_EQ(stored.size(), 8u);
  // record k is item k + 1: 父项目索引, 项目文本, 3, 3, 当前项目索引, 缩进值
  EXPECT_EQ(stored[7], (QStringList{u("7"), u("第三节"), u("3"), u("3"), u("9"), u("5")}));
  // The last field is depth plus one: 第三节 under 第二章 (depth 3) sits at depth 4 and stores 5, and 集合
  // at depth 5 stores 6. Field 5 is the item's own number.
  EXPECT_EQ(stored[3], (QStringList{u("4"), u("集合"), u("3"), u("3"), u("5"), u("6")}));
}

// Rename refuses a text already in the tree, the item's own text included, and offers the current
// text as the input default.
TEST_F(BankSettingsTest, RenameRewritesTheMatchingFieldOnly) {
  BankSettingsWindow w;
  select(w, 3);
  boxscript::answerText(u("第一章"));  // its own text
  w.renameCatalogueItem();
  EXPECT_EQ(shownTexts().back(), u("第一章已经存在！请重新输入！"));
  EXPECT_EQ(boxscript::shown().front().defaultText, u("第一章"));

  boxscript::answerText(u("第1章"));
  // A chapter rename is saved at once. It rewrites field 2 of only the question records that held
  // the old text; the 第二章 and empty chapters stay, and the course field is untouched.
  w.renameCatalogueItem();
  EXPECT_EQ(w.catalogue().itemAt(3)->text(0), u("第1章"));
  EXPECT_EQ(storedTexts().value(1), u("第1章"));  // saved at once
  EXPECT_EQ(column(f.questionTable, 2), (QStringList{u("第1章"), u("第1章"), u("第二章"), QString()}));
  EXPECT_EQ(column(f.questionTable, 1), (QStringList{u("代数"), u("代数"), u("代数"), u("几何")}));

  select(w, 6);
  boxscript::answerText(u("元素与集合"));
  // A knowledge point rename rewrites field 4 the same way, only in the record that held 元素.
  w.renameCatalogueItem();
  EXPECT_EQ(column(f.questionTable, 4),
            (QStringList{u("集合"), u("元素与集合"), u("未定义知识点"), u("未定义知识点")}));

  // The subject item changes only what the tree shows.
  select(w, 1);
  // Renaming the subject item touches neither the records nor the stored table. loadCatalogue
  // takes the subject text from its caller, so a reload shows 数学 again.
  boxscript::answerText(u("数学科"));
  w.renameCatalogueItem();
  EXPECT_EQ(w.catalogue().itemAt(1)->text(0), u("数学科"));
  EXPECT_EQ(storedTexts().size(), 7);
  NumberedTree reloaded = makeCatalogueTree();
  loadCatalogue(reloaded, f.catalogueTable, u("数学"));
  EXPECT_EQ(reloaded.text(1), u("数学"));
}

// Delete asks for no confirmation. Removing 第一节 drops it with 集合 and 元素, renumbers the rest and
// rewrites the records: 第二章 becomes item 4 under 2 with depth value 4, and 几何 becomes item 5 under
// 1 with 3. Both questions filed under 第一节 go, while 1.doc stays on disk.
TEST_F(BankSettingsTest, DeleteRemovesSubtreeAndRecordsAndRenumbers) {
  BankSettingsWindow w;
  select(w, 4);  // 第一节 with two knowledge points
  w.deleteCatalogueItem();
  EXPECT_TRUE(boxscript::shown().empty());
  EXPECT_EQ(treeTexts(w), (QStringList{u("题库"), u("数学"), u("代数"), u("第一章"), u("第二章"), u("几何")}));
  const auto stored = banktest::rows(f.catalogueTable);
  ASSERT_EQ(stored.size(), 4u);
  EXPECT_EQ(stored[2], (QStringList{u("2"), u("第二章"), u("3"), u("3"), u("4"), u("4")}));
  EXPECT_EQ(stored[3], (QStringList{u("1"), u("几何"), u("3"), u("3"), u("5"), u("3")}));
  EXPECT_EQ(column(f.questionTable, 5), (QStringList{u("2.doc"), u("3.doc")}));
  EXPECT_TRUE(QFileInfo::exists(s + u("/1.doc")));  // documents stay

  // Nothing selected: neither tree nor records change.
  w.catalogueTree->setCurrentItem(nullptr);
  // With no current item, delete and rename both return without changing tree, records or
  // questions.
  w.deleteCatalogueItem();
  boxscript::answerText(u("新名字"));
  w.renameCatalogueItem();
  EXPECT_EQ(w.catalogue().model().count(), 6);
  EXPECT_EQ(banktest::rows(f.questionTable).size(), 2u);
  EXPECT_EQ(storedTexts().size(), 4);

  // The subject item: the table empties, no record goes.
  select(w, 1);
  // Deleting the subject item leaves only the root and empties the catalogue table, while every
  // question record remains.
  w.deleteCatalogueItem();
  EXPECT_EQ(w.catalogue().model().count(), 1);
  EXPECT_TRUE(storedTexts().isEmpty());
  EXPECT_EQ(banktest::rows(f.questionTable).size(), 2u);
}

// Deleting the course 代数 takes all three of its questions, including the 第二章 one whose section is
// empty.
TEST_F(BankSettingsTest, DeletingACourseTakesEveryQuestionBelowIt) {
  BankSettingsWindow w;
  select(w, 2);
  w.deleteCatalogueItem();
  EXPECT_EQ(column(f.questionTable, 5), QStringList{u("3.doc")});
  EXPECT_EQ(treeTexts(w), (QStringList{u("题库"), u("数学"), u("几何")}));
}

// remove(3) drops 第一章 with its three descendants and renumbers, so 第二章 and 几何 become 3 and 4. 第三章
// then gets 5 and 第一节b gets 6, as asserted.
TEST_F(BankSettingsTest, SaveAndLoadGiveEveryItemItsNumberBack) {
  NumberedTree t = makeCatalogueTree();
  loadCatalogue(t, f.catalogueTable, u("数学"));
  t.remove(3);
  const int chapter = t.add(2, u("第三章"), 3, 3);
  ASSERT_EQ(t.add(chapter, u("第一节b"), 3, 3), 6);
  ASSERT_TRUE(saveCatalogue(t, f.catalogueTable));
  NumberedTree back = makeCatalogueTree();
  ASSERT_TRUE(loadCatalogue(back, f.catalogueTable, u("数学")));
  ASSERT_EQ(back.count(), t.count());
  for (int n = 0; n < t.count(); ++n) {
    EXPECT_EQ(back.text(n), t.text(n)) << n;
    EXPECT_EQ(back.parent(n), t.parent(n)) << n;
    EXPECT_EQ(back.depth(n), t.depth(n)) << n;
  }
  // Depth plus one for each record: 代数 3, 第二章 4, 几何 3, 第三章 4, 第一节b 5.
  EXPECT_EQ(column(f.catalogueTable, 6), (QStringList{u("3"), u("4"), u("3"), u("4"), u("5")}));
  // The nodes the entry window and workbench cascade over.
  const auto nodes = readCatalogueNodes(f.catalogueTable);
  ASSERT_EQ(nodes.size(), 5u);
  EXPECT_EQ(nodes[4].parentIndex, nodes[3].ownIndex);
}

// .edb is appended unless the chosen name already ends in lower-case .edb. So 结构 becomes 结构.edb,
// 结构2.edb stays as it is, and 名.EDB becomes 名.EDB.edb.
TEST_F(BankSettingsTest, CatalogueFileGoesOutAndComesBack) {
  const QString out = home.makeFolder(u("out"));
  struct Case {
    QString chosen, written;
  };
  const Case cases[] = {{out + u("/结构"), out + u("/结构.edb")},
                        {out + u("/结构2.edb"), out + u("/结构2.edb")},
                        {out + u("/名.EDB"), out + u("/名.EDB.edb")}};
  BankSettingsWindow w;
  for (const Case& c : cases) {
    boxscript::clearShown();
    boxscript::answerText(c.chosen);
    w.exportCatalogue();
    EXPECT_TRUE(QFileInfo(c.written).isFile()) << c.written.toStdString();
    // Each export records two boxes: the save dialog, which carries no text, then the success
    // message with no icon.
    EXPECT_EQ(shownTexts(), (QStringList{QString(), u("导出题库目录成功。")}));
    EXPECT_EQ(boxscript::shown()[0].kind, ui::ShownBox::Kind::SaveFile);
    EXPECT_EQ(boxscript::shown()[0].filter, kCatalogueFileFilter);
    EXPECT_TRUE(boxscript::shown()[0].filter.endsWith(u("(*.edb)")));
    EXPECT_EQ(boxscript::shown()[1].icon, ui::BoxIcon::None);
  }
  // The upper-case name itself is never written.
  EXPECT_FALSE(QFileInfo::exists(out + u("/名.EDB")));

  // Change the stored structure, then bring the exported one back, twice.
  select(w, 8);
  w.deleteCatalogueItem();
  ASSERT_EQ(storedTexts().size(), 6);
  // Importing the same file twice must give the same nine items, not a doubled tree.
  for (int round = 0; round < 2; ++round) {
    boxscript::clearShown();
    boxscript::answerText(out + u("/结构.edb"));
    w.importCatalogue();
    EXPECT_EQ(shownTexts().back(), u("导入题库目录成功。"));
    EXPECT_EQ(treeTexts(w), (QStringList{u("题库"), u("数学"), u("代数"), u("第一章"), u("第一节"), u("集合"),
                                         u("元素"), u("第二章"), u("几何")}));
  }
  // A cancelled dialog changes nothing; a failed copy shows nothing.
  boxscript::clearShown();
  w.importCatalogue();
  boxscript::answerText(out + u("/不存在.edb"));
  w.importCatalogue();
  w.exportCatalogue();
  // Three calls record three textless dialogs and neither a success nor an error message; the tree
  // keeps its nine items.
  EXPECT_EQ(shownTexts(), (QStringList{QString(), QString(), QString()}));
  EXPECT_EQ(w.catalogue().model().count(), 9);
}

// Only a catalogue table may replace the stored one: a stray file or a table
// of another layout changes nothing, and an old journal left beside the
// stored table is not applied to the imported one.
TEST_F(BankSettingsTest, CatalogueImportTakesOnlyACatalogueTable) {
  // A file that is not a table at all, and a real table with the question layout, must both be
  // refused.
  const QString out = home.makeFolder(u("in"));
  const QString notATable = out + u("/随便.edb");
  {
    QFile f(notATable);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is no table");
  }
  const QString questionTable = out + u("/题目表.edb");
  ASSERT_TRUE(table::TableEngine::createTable(questionTable, questionTableFields()));

  BankSettingsWindow w;
  const auto storedBefore = storedTexts();
  for (const QString& chosen : {notATable, questionTable}) {
    boxscript::clearShown();
    boxscript::answerText(chosen);
    w.importCatalogue();
    // Only the file dialog is recorded: a refused import shows no message and leaves the stored
    // table and the tree as they were.
    EXPECT_EQ(shownTexts(), (QStringList{QString()})) << chosen.toStdString();
    EXPECT_EQ(storedTexts(), storedBefore);
    EXPECT_EQ(w.catalogue().model().count(), 9);
  }

  // A real catalogue, with a leftover journal beside the stored table.
  NumberedTree other = makeCatalogueTree();
  // A two-item structure unlike the stored one, so the imported tree is easy to recognise.
  other.add(0, u("数学"), 1, 2);
  other.add(1, u("统计"), 3, 3);
  const QString exported = out + u("/结构.edb");
  // The file is created with the catalogue layout before saveCatalogue writes the records into it.
  ASSERT_TRUE(table::TableEngine::createTable(exported, catalogueTableFields()));
  ASSERT_TRUE(saveCatalogue(other, exported));
  {
    // A 4096-byte filler journal sits beside the stored table, named with the -wal suffix that
    // SQLite gives its write-ahead log.
    QFile stale(f.catalogueTable + u("-wal"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write(QByteArray(4096, 'x'));
  }
  boxscript::clearShown();
  boxscript::answerText(exported);
  w.importCatalogue();
  EXPECT_EQ(shownTexts().back(), u("导入题库目录成功。"));
  EXPECT_EQ(treeTexts(w), (QStringList{u("题库"), u("数学"), u("统计")}));
  // Only the imported record remains, so nothing from the leftover journal was replayed into the
  // new table.
  EXPECT_EQ(storedTexts(), (QStringList{u("统计")}));
  QFile journal(f.catalogueTable + u("-wal"));
  // The journal may be gone after the import; if it still exists, it must no longer hold the
  // filler bytes.
  if (journal.open(QIODevice::ReadOnly)) EXPECT_NE(journal.readAll(), QByteArray(4096, 'x'));
}

// A zero-delay timer fires once an event loop runs, which here is the modal dialog's own loop. It
// then cancels the NewBankDialog and reports that through shown. If the active modal widget is
// anything else, nothing happens and the flag stays false.
void closeNewBankDialogSoon(bool* shown) {
  QTimer::singleShot(0, [shown] {
    if (auto* d = qobject_cast<NewBankDialog*>(QApplication::activeModalWidget())) {
      *shown = true;
      d->cancelNewBank();
    }
  });
}

TEST_F(BankSettingsTest, ClearBankDeletesTheBankThenOffersANewOne) {
  // Remembered before clearBank, which deletes this folder.
  const QString bankDir = runState().currentBankDir;
  auto w = std::make_unique<BankSettingsWindow>();
  w->clearBank();  // No
  EXPECT_TRUE(QFileInfo(bankDir).isDir());
  ASSERT_EQ(boxscript::shown().size(), 1u);
  EXPECT_EQ(boxscript::shown()[0].title, u("真的要清空设置吗？"));
  EXPECT_EQ(boxscript::shown()[0].icon, ui::BoxIcon::Question);

  boxscript::clearShown();
  // With Yes, clearBank deletes the bank folder, shows an information box and opens the new-bank
  // dialog, which the timer cancels.
  boxscript::answer(BoxAnswer::Yes);
  bool dialogShown = false;
  closeNewBankDialogSoon(&dialogShown);
  w->clearBank();
  EXPECT_FALSE(QFileInfo::exists(bankDir));
  EXPECT_TRUE(dialogShown);
  EXPECT_EQ(shownTexts().value(1), u("当前题库已被删除，请重新建立题库。"));
  EXPECT_EQ(boxscript::shown()[1].icon, ui::BoxIcon::Information);
  EXPECT_EQ(w->catalogue().model().count(), 9);  // the tree is not changed

  // Closing saves into a bank that is gone: quietly, and nothing comes back.
  w.reset();
  EXPECT_FALSE(QFileInfo::exists(bankDir));
}

// Three setups where clearBank must refuse: a subject path with no question table, a bank folder
// that is the home folder, and the file system root. Each shows the question and then an
// exclamation box, and the question table survives.
TEST_F(BankSettingsTest, ClearBankDeletesOnlyABank) {
  const QString bankDir = runState().currentBankDir;
  struct Case {
    const char* why;
    std::function<void()> arrange;
  };
  // HOME is saved so the second case can be undone.
  const QByteArray oldHome = qgetenv("HOME");
  const Case cases[] = {
      {"no question table", [&] { runState().currentSubjectPath = bankDir + u("/物理"); }},
      {"the home folder", [&] { qputenv("HOME", bankDir.toUtf8()); }},
      {"the file system root", [&] { runState().currentBankDir = u("/"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Run state is reset before every case, since the previous case's arrange changed it.
    runState().currentBankDir = bankDir;
    runState().currentSubjectPath = s;
    c.arrange();
    boxscript::clearShown();
    boxscript::answer(BoxAnswer::Yes);
    {
      BankSettingsWindow w;
      w.clearBank();
      // HOME is restored right after clearBank, before any ASSERT could end the test with it still
      // pointing at the bank.
      qputenv("HOME", oldHome);
      ASSERT_EQ(boxscript::shown().size(), 2u);
      EXPECT_EQ(boxscript::shown()[1].icon, ui::BoxIcon::Exclamation);
      EXPECT_TRUE(QFileInfo(f.questionTable).isFile());
      // Restored inside the block, before the window is destroyed, so the save it makes on closing
      // goes to the fixture's subject.
      runState().currentBankDir = bankDir;
      runState().currentSubjectPath = s;
    }
  }
  // All four records are still there after the three refusals.
  EXPECT_EQ(banktest::rows(f.questionTable).size(), 4u);
}

// At 801 × 601 the tab widget starts at x 1 and is 799 × 521, leaving room for group3 below it at
// y 522 across the full 801.
TEST_F(BankSettingsTest, LayoutFollowsTheWindowSize) {
  BankSettingsWindow w;
  w.show();
  w.resize(801, 601);
  QApplication::processEvents();
  const int tabsW = 799, tabsH = 521;
  EXPECT_EQ(w.settingsTabs->geometry(), QRect(1, 0, tabsW, tabsH));
  EXPECT_EQ(w.label1->width(), tabsW);
  // Integer two-thirds: 799 × 2 = 1598, and 1598 / 3 = 532.
  EXPECT_EQ(w.catalogueTree->width(), tabsW * 2 / 3);  // 532
  EXPECT_EQ(w.catalogueTree->height(), tabsH - w.label1->height() - 79);
  // picture1 starts one pixel right of the 532-wide tree, at 533, and its 265 width ends at 798.
  EXPECT_EQ(w.picture1->x(), 533);
  EXPECT_EQ(w.picture1->width(), 265);
  EXPECT_EQ(w.picture1->height(), w.catalogueTree->height());
  EXPECT_EQ(w.group1->y(), w.catalogueTree->height() + w.label1->height() + 34);
  EXPECT_EQ(w.group1->width(), tabsW);
  EXPECT_EQ(w.group3->geometry().top(), tabsH + 1);
  EXPECT_EQ(w.group3->width(), 801);
  // The types page halves the width: 799 / 2 = 399. picture2 starts at 400 with the same width and
  // the list's height.
  EXPECT_EQ(w.typeList->width(), 399);
  EXPECT_EQ(w.typeList->height(), tabsH - w.label3->height() - 70);
  EXPECT_EQ(w.picture2->geometry(), QRect(400, w.picture2->y(), 399, w.typeList->height()));
  EXPECT_EQ(w.group2->y(), w.typeList->height() + w.label3->height() + 28);
}

// Shrunk as far as it goes, the window still shows every control of either
// page, 修改 and 关闭 among them.
TEST_F(BankSettingsTest, AtItsLeastSizeEveryControlStaysInView) {
  // resize(1, 1) is clamped to the minimum size, which must be no larger than the default 528 ×
  // 490.
  BankSettingsWindow w;
  w.show();
  w.resize(1, 1);
  QApplication::processEvents();
  EXPECT_EQ(w.size(), w.minimumSize());
  EXPECT_LE(w.width(), 528);
  EXPECT_LE(w.height(), 490);
  const QRect client(QPoint(0, 0), w.size());
  // Both pages are checked because each shows its own controls.
  for (int page : {0, 1}) {
    w.settingsTabs->setCurrentIndex(page);
    QApplication::processEvents();
    // lowControls reports controls by name; an empty joined string means there are none.
    EXPECT_EQ(testsupport::lowControls(w).join(", ").toStdString(), "") << "page " << page;
    // Every visible control must fit inside the client area and inside its parent's rectangle.
    for (const QWidget* control : testsupport::controls(w)) {
      if (!control->isVisibleTo(&w)) continue;
      const QRect place = testsupport::inWindow(control, w);
      EXPECT_TRUE(client.contains(place)) << "page " << page << ": " << testsupport::describe(control).toStdString();
      EXPECT_TRUE(testsupport::inWindow(control->parentWidget(), w).contains(place))
          << "page " << page << ": " << testsupport::describe(control).toStdString();
    }
  }
  // Even at its least size the tree stays at least four text lines tall.
  EXPECT_GE(w.catalogueTree->height(), 4 * w.catalogueTree->fontMetrics().height());
}

// Question types.

class QuestionTypesTest : public BankSettingsTest {
 protected:
  // Writes the list through writeQuestionTypes. key reads a raw value from the type section, so
  // tests can check the stored count and the numbered keys.
  void writeTypes(const QStringList& types) { writeQuestionTypes(f.subjectConfig, types, true); }
  QString key(const QString& k) { return ini::readValue(f.subjectConfig, kTypeSection, k); }
  QStringList lines(const BankSettingsWindow& w) {
    QStringList l;
    for (int i = 0; i < w.typeList->count(); ++i) l << w.typeList->item(i)->text();
    return l;
  }
  // Emits tabBarClicked directly instead of simulating a mouse click, so the test does not depend
  // on where the tabs are drawn.
  void clickTab(BankSettingsWindow& w, int index) { emit w.settingsTabs->tabBar()->tabBarClicked(index); }
  // Sets both the current row and the selection; the delete and rename tests show that nothing
  // happens without a selected line.
  void selectLine(BankSettingsWindow& w, int row) {
    w.typeList->setCurrentRow(row);
    w.typeList->item(row)->setSelected(true);
  }
};

// Clicking even the tab already open reloads the list. The list follows the 题型数 count, so a lone
// 题型1 with no count gives an empty list.
TEST_F(QuestionTypesTest, EveryTabClickReloadsTheList) {
  writeTypes({u("选择题"), u("填空题"), u("计算题")});
  BankSettingsWindow w;
  clickTab(w, 0);
  EXPECT_EQ(lines(w), (QStringList{u("选择题"), u("填空题"), u("计算题")}));
  ini::deleteSection(f.subjectConfig, kTypeSection);
  ini::writeValue(f.subjectConfig, kTypeSection, u("题型1"), u("孤儿"));
  clickTab(w, 1);
  EXPECT_TRUE(lines(w).isEmpty());  // no 题型数
}

// By keyboard: focus starts on the tab bar; Right shows the types page,
// which lists the subject's types, and 添加 keeps them.
TEST_F(QuestionTypesTest, TheTypesPageReachedByKeyboardListsTheTypes) {
  // The list also fills when the page changes by keyboard, not only on a tab click.
  writeTypes({u("选择题"), u("填空题")});
  BankSettingsWindow w;
  w.show();
  QApplication::setActiveWindow(&w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  QWidget* focus = QApplication::focusWidget();
  ASSERT_EQ(focus, w.settingsTabs->tabBar());
  QTest::keyClick(focus, Qt::Key_Right);
  ASSERT_EQ(w.settingsTabs->currentIndex(), 1);
  EXPECT_EQ(lines(w), (QStringList{u("选择题"), u("填空题")}));

  boxscript::answerText(u("计算题"));
  // Tab moves focus off the tab bar. The add button is then focused directly and pressed with
  // Space.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QPushButton* add = w.findChild<QPushButton*>(u("题型添加按钮"));
  add->setFocus();
  QTest::keyClick(add, Qt::Key_Space);
  EXPECT_EQ(lines(w), (QStringList{u("选择题"), u("填空题"), u("计算题")}));
  EXPECT_EQ(readQuestionTypes(f.subjectConfig), (QStringList{u("选择题"), u("填空题"), u("计算题")}));

  // Back and forth by keyboard: each showing reads the file again.
  writeTypes({u("判断题")});
  // Left then Right shows the page again, which rereads the file written just before.
  QTest::keyClick(w.settingsTabs->tabBar(), Qt::Key_Left);
  QTest::keyClick(w.settingsTabs->tabBar(), Qt::Key_Right);
  EXPECT_EQ(lines(w), (QStringList{u("判断题")}));
}

// Two Escape presses, one to the focused control and one to the window, must neither close the
// window nor reject it.
TEST_F(BankSettingsTest, EscapeLeavesTheWindowOpen) {
  BankSettingsWindow w;
  w.show();
  QApplication::setActiveWindow(&w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  QTest::keyClick(&w, Qt::Key_Escape);
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.result(), 0);
}

// A name already in the list is appended again, and an empty answer adds nothing. The count
// becomes 2 and the key 题型2 holds the repeated name.
TEST_F(QuestionTypesTest, AddAppendsEvenATakenName) {
  writeTypes({u("选择题")});
  BankSettingsWindow w;
  clickTab(w, 1);
  boxscript::answerText(u("选择题"));
  w.addQuestionType();
  boxscript::answerText(QString());
  w.addQuestionType();
  EXPECT_EQ(boxscript::shown()[0].text, u("请输入要添加的题型"));
  EXPECT_EQ(boxscript::shown()[0].title, u("添加题型"));
  EXPECT_EQ(lines(w), (QStringList{u("选择题"), u("选择题")}));
  EXPECT_EQ(key(u("题型数")), u("2"));
  EXPECT_EQ(key(u("题型2")), u("选择题"));
}

TEST_F(QuestionTypesTest, DeleteTakesTheTypesQuestionsAndLeavesNoStaleKey) {
  writeTypes({u("选择题"), u("填空题"), u("计算题"), u("证明题")});
  BankSettingsWindow w;
  clickTab(w, 1);
  selectLine(w, 1);
  // With no Yes scripted, the confirmation counts as No, so the list and the records stay as they
  // are.
  w.deleteQuestionType();  // answered No
  EXPECT_EQ(lines(w).size(), 4);
  EXPECT_EQ(banktest::rows(f.questionTable).size(), 4u);

  boxscript::clearShown();
  boxscript::answer(BoxAnswer::Yes);
  // With Yes, 填空题 is dropped from the list and the config, the count falls to 3 and the key 题型4 is
  // cleared rather than left behind. Its one question record goes, while 2.doc stays on disk.
  w.deleteQuestionType();
  EXPECT_EQ(shownTexts(), (QStringList{u("真的要删除该题型吗？"), u("该题型连同题目已被删除。")}));
  EXPECT_EQ(boxscript::shown()[0].buttons, ui::BoxButtons::YesNo);
  EXPECT_EQ(boxscript::shown()[0].icon, ui::BoxIcon::None);
  EXPECT_EQ(readQuestionTypes(f.subjectConfig), (QStringList{u("选择题"), u("计算题"), u("证明题")}));
  EXPECT_EQ(key(u("题型数")), u("3"));
  EXPECT_TRUE(key(u("题型4")).isEmpty());
  EXPECT_EQ(column(f.questionTable, 6), (QStringList{u("选择题"), u("选择题"), u("计算题")}));
  EXPECT_TRUE(QFileInfo::exists(s + u("/2.doc")));
}

// Even with an empty type line and a question of empty type, deleting or renaming with no selected
// line changes neither the list nor the records.
TEST_F(QuestionTypesTest, WithoutASelectedLineNothingChanges) {
  writeTypes({u("选择题"), QString()});
  banktest::addQuestion(s, {u("代数"), {}, {}, u("集合"), u("9.doc"), QString()});
  BankSettingsWindow w;
  clickTab(w, 1);
  boxscript::answer(BoxAnswer::Yes);
  w.deleteQuestionType();
  boxscript::answerText(u("新题型"));
  w.renameQuestionType();
  EXPECT_EQ(lines(w), (QStringList{u("选择题"), QString()}));
  EXPECT_EQ(banktest::rows(f.questionTable).size(), 5u);
  EXPECT_EQ(column(f.questionTable, 6).count(u("新题型")), 0);
}

TEST_F(QuestionTypesTest, RenameRewritesRecordsAndMayMergeTypes) {
  writeTypes({u("选择题"), u("填空题"), u("计算题"), u("证明题")});
  BankSettingsWindow w;
  clickTab(w, 1);
  selectLine(w, 1);
  // An empty answer keeps the old name.
  boxscript::answerText(QString());
  w.renameQuestionType();
  EXPECT_EQ(lines(w).value(1), u("填空题"));

  // Renaming 填空题 to a name already listed merges them: two 选择题 lines, the config rewritten to
  // match, and the renamed question record joins the 选择题 ones.
  boxscript::answerText(u("选择题"));
  w.renameQuestionType();
  EXPECT_EQ(boxscript::shown().back().title, u("修改题型"));
  EXPECT_EQ(boxscript::shown().back().text, u("请输入新题型"));
  EXPECT_EQ(lines(w), (QStringList{u("选择题"), u("选择题"), u("计算题"), u("证明题")}));
  EXPECT_EQ(readQuestionTypes(f.subjectConfig), lines(w));
  EXPECT_EQ(column(f.questionTable, 6), (QStringList{u("选择题"), u("选择题"), u("选择题"), u("计算题")}));
}

}  // namespace
}  // namespace quorlin::bank
