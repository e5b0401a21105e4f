// The workbench's logic without windows: the paper tree's storage, the
// question rows and queries, and the edits of stored questions.
#include <gtest/gtest.h>

#include <QFile>

#include <functional>

#include "bank/BankTestSupport.h"
#include "entry/EntryBank.h"
#include "platform/table/Conditions.h"
#include "workbench/ListedRows.h"
#include "workbench/PaperFolder.h"
#include "workbench/QuestionInfoEdits.h"
#include "workbench/QuestionRows.h"
#include "workbench/WorkbenchSettings.h"

namespace quorlin::workbench {
namespace {

using banktest::Question;

// Each test gets a new entry bank in its own program folder. TearDown closes every table, so a
// table left open by a failed assertion cannot reach the next test.
class WorkbenchCore : public ::testing::Test {
 protected:
  void SetUp() override { bank_ = testsupport::makeEntryBank(folder_); }
  void TearDown() override { table::tables().closeAllTables(); }

  // Only the catalogue path, point, document and preview are set here. The row test shows what a
  // record stores for the rest: 选择题, 高一, admin, 来源.
  Question question(const QString& document, const QString& point, const QString& preview) {
    Question q;
    q.course = QStringLiteral("代数");
    q.chapter = QStringLiteral("方程");
    q.section = QStringLiteral("一元一次方程");
    q.knowledgePoint = point;
    q.document = document;
    q.preview = preview;
    return q;
  }
  // With document left true the question's document file is also written, which the delete tests
  // look for on disk; false writes the record alone.
  void add(const Question& q, bool document = true) { banktest::addQuestion(bank_.subjectPath, q, document); }
  QString questionTable() const { return bank_.files.questionTable; }
  // Each call fills a new ListedRows, so a result never holds rows of an earlier listing.
  ListedRows matching(const QString& table, const table::ConditionRoutine& condition) {
    ListedRows rows;
    listMatching(table, condition, rows);
    return rows;
  }
  ListedRows byKnowledgePoints(const QStringList& points) {
    ListedRows rows;
    listByFieldValues(questionTable(), bank::kKnowledgePoint, points, rows);
    return rows;
  }
  static QStringList documents(const ListedRows& rows) {
    QStringList out;
    // Reads the document column of each row in listed order, so order and repeats are part of
    // every comparison.
    for (int r = 0; r < rows.size(); ++r) out << rows.cell(r, kDocumentColumn);
    return out;
  }
  // Every cell and mark of every row.
  static QStringList contents(const ListedRows& rows) {
    QStringList out;
    for (int r = 0; r < rows.size(); ++r) {
      // Each row gives all its cells, then one more entry that is 选中 or empty; in the row test
      // twelve cells and the mark make 13 entries.
      for (int c = 0; c < kQuestionColumnCount; ++c) out << rows.cell(r, c);
      out << (rows.isChecked(r) ? QStringLiteral("选中") : QString());
    }
    return out;
  }

  testsupport::ProgramFolderFixture folder_;
  testsupport::EntryBank bank_;
};

// ---- The paper tree's storage ---------------------------------------------

bank::NumberedTree samplePapers() {
  // 7.doc is added last under 期中, so item 5 has parent 1 while 期末 (3) lies between them. The round
  // trip has to keep parents by number, not by position.
  bank::NumberedTree tree = makePaperTree();
  const int first = tree.add(0, QStringLiteral("期中"), kPaperImage, kPaperImage);  // 1
  tree.add(first, QStringLiteral("3.doc"), kQuestionImage, kQuestionImage);         // 2
  const int second = tree.add(0, QStringLiteral("期末"), kPaperImage, kPaperImage); // 3
  tree.add(second, QStringLiteral("5.doc"), kQuestionImage, kQuestionImage);        // 4
  tree.add(first, QStringLiteral("7.doc"), kQuestionImage, kQuestionImage);         // 5
  return tree;
}

void expectSameTree(const bank::NumberedTree& a, const bank::NumberedTree& b) {
  // The count is asserted first, so the loop never indexes past the shorter tree.
  ASSERT_EQ(a.count(), b.count());
  for (int i = 0; i < a.count(); ++i) {
    EXPECT_EQ(a.text(i), b.text(i)) << i;
    EXPECT_EQ(a.parent(i), b.parent(i)) << i;
    EXPECT_EQ(a.item(i).image, b.item(i).image) << i;
  }
}

TEST_F(WorkbenchCore, PaperFolderRoundTripKeepsNumbersParentsAndImages) {
  const QString path = bank_.files.paperFolderTable;
  bank::NumberedTree empty = makePaperTree();
  // The bank's paper folder table starts with no records, so loading leaves only the root.
  ASSERT_TRUE(loadPaperFolder(empty, path));
  EXPECT_EQ(empty.count(), 1);
  EXPECT_EQ(empty.text(0), QStringLiteral("全部试卷"));

  bank::NumberedTree tree = samplePapers();
  ASSERT_TRUE(savePaperFolder(tree, path));
  EXPECT_EQ(banktest::rows(path).size(), 5u);  // the root is not stored
  bank::NumberedTree reloaded = makePaperTree();
  ASSERT_TRUE(loadPaperFolder(reloaded, path));
  expectSameTree(tree, reloaded);

  // A paper deleted with its questions: the items after it move down and
  // keep their parents.
  tree.remove(1);
  // After the removal 期末 moves from 3 to 1 and 5.doc from 4 to 2, with its stored parent now 1
  // instead of 3.
  ASSERT_TRUE(savePaperFolder(tree, path));
  bank::NumberedTree after = makePaperTree();
  ASSERT_TRUE(loadPaperFolder(after, path));
  expectSameTree(tree, after);
  EXPECT_EQ(after.text(1), QStringLiteral("期末"));
  EXPECT_EQ(after.parent(2), 1);
}

TEST_F(WorkbenchCore, PaperFolderMissingTableIsMadeOnSaveAndADamagedRecordEndsTheLoad) {
  const QString path = bank_.files.paperFolderTable;
  ASSERT_TRUE(QFile::remove(path));
  bank::NumberedTree tree = makePaperTree();
  // With the table file gone, loading fails and the tree keeps only its root.
  EXPECT_FALSE(loadPaperFolder(tree, path));
  EXPECT_EQ(tree.count(), 1);
  // Saving makes the table again when its subject folder exists.
  ASSERT_TRUE(savePaperFolder(samplePapers(), path));
  bank::NumberedTree reloaded = makePaperTree();
  ASSERT_TRUE(loadPaperFolder(reloaded, path));
  expectSameTree(samplePapers(), reloaded);

  // No subject folder beside it: nothing is made.
  const QString stray = folder_.root() + QStringLiteral("/无科目试卷夹.edb");
  EXPECT_FALSE(savePaperFolder(samplePapers(), stray));
  EXPECT_FALSE(QFile::exists(stray));
  // A bare relative name fails as well, and no file appears in the working directory.
  EXPECT_FALSE(savePaperFolder(samplePapers(), QStringLiteral("试卷夹.edb")));
  EXPECT_FALSE(QFile::exists(QStringLiteral("试卷夹.edb")));

  // A record naming a parent that is not there yet.
  auto& t = table::tables();
  ASSERT_TRUE(t.openTable(path));
  // Records count from 1, so record 2 is 3.doc, stored just after its paper 期中.
  ASSERT_TRUE(t.goToRecord(2));
  ASSERT_TRUE(t.writeField(bank::kParentIndex, table::Value(9)));
  t.closeTable();
  bank::NumberedTree cut = makePaperTree();
  // Parent 9 has not been loaded when record 2 is read, so loading stops there yet reports
  // success: the root and 期中 make a count of 2.
  ASSERT_TRUE(loadPaperFolder(cut, path));
  EXPECT_EQ(cut.count(), 2);
}

// ---- Rows and queries -----------------------------------------------------

TEST_F(WorkbenchCore, RowHoldsFieldsOneToTwelveAsTextAndTheCheckMark) {
  Question q = question(QStringLiteral("1.doc"), QStringLiteral("解方程"), QStringLiteral("求x"));
  q.difficulty = 3;
  q.drawCount = 12;
  q.checked = true;
  // No document file is needed here: only the record is read back.
  add(q, false);
  EXPECT_EQ(questionColumnTitles(questionTable()),
            QStringList({"课程", "章", "节", "知识点", "题目", "题型", "适用级别", "难度", "添加人", "来源", "次数", "预览"}));
  const ListedRows rows = matching(questionTable(), table::anyRecord());
  ASSERT_EQ(rows.size(), 1);
  // Difficulty 3 and draw count 12 come back as the text "3" and "12", and the check mark comes
  // back as the trailing 选中.
  EXPECT_EQ(contents(rows), QStringList({"代数", "方程", "一元一次方程", "解方程", "1.doc", "选择题", "高一", "3",
                                         "admin", "来源", "12", "求x", "选中"}));
  // A missing table gives no titles and no rows rather than an error.
  EXPECT_TRUE(questionColumnTitles(folder_.file(QStringLiteral("none.edb"))).isEmpty());
  EXPECT_TRUE(matching(folder_.file(QStringLiteral("none.edb")), table::anyRecord()).empty());
}

TEST_F(WorkbenchCore, QueriesListInTableOrderAndGroupByKnowledgePoint) {
  add(question(QStringLiteral("1.doc"), QStringLiteral("解方程"), QStringLiteral("甲")), false);
  add(question(QStringLiteral("2.doc"), QStringLiteral("列方程"), QStringLiteral("乙")), false);
  add(question(QStringLiteral("3.doc"), QStringLiteral("解方程"), QStringLiteral("丙")), false);
  add(question(QStringLiteral("2.doc"), QStringLiteral("解方程"), QStringLiteral("乙")), false);
  add(question(QStringLiteral("4.doc"), QStringLiteral("未定义知识点"), QStringLiteral("丁")), false);

  // Records 1, 3 and 4 carry 解方程, so their documents come back in table order.
  EXPECT_EQ(documents(matching(questionTable(), table::textEquals(bank::kKnowledgePoint, "解方程"))),
            QStringList({"1.doc", "3.doc", "2.doc"}));
  // A question under two checked points is listed once for each record.
  EXPECT_EQ(documents(byKnowledgePoints({"列方程", "解方程"})), QStringList({"2.doc", "1.doc", "3.doc", "2.doc"}));
  EXPECT_EQ(documents(byKnowledgePoints({"未定义知识点"})), QStringList({"4.doc"}));
  // An empty list of points lists nothing at all.
  EXPECT_TRUE(byKnowledgePoints({}).empty());
}

// A list keeps its memory from one listing to the next: what it shows after
// each listing is exactly what a list never used before shows.
TEST_F(WorkbenchCore, AListFilledAgainShowsNothingOfTheEarlierListing) {
  // Odd n gets 解方程, the chapter is 第(n%3)章, and n = 3 and 6 are checked. With the draw count set
  // to n, no two rows are alike, so a stale cell would show.
  for (int n = 1; n <= 6; ++n) {
    Question q = question(QStringLiteral("%1.doc").arg(n), n % 2 ? QStringLiteral("解方程") : QStringLiteral("列方程"),
                          QStringLiteral("预览%1").arg(n));
    q.chapter = QStringLiteral("第%1章").arg(n % 3);
    q.drawCount = n;
    q.checked = n % 3 == 0;
    add(q, false);
  }
  const std::vector<std::pair<const char*, std::function<void(ListedRows&)>>> listings{
      {"every question", [&](ListedRows& rows) { listMatching(questionTable(), table::anyRecord(), rows); }},
      {"one chapter",
       [&](ListedRows& rows) { listMatching(questionTable(), table::textEquals(bank::kChapter, "第2章"), rows); }},
      {"two points",
       [&](ListedRows& rows) { listByFieldValues(questionTable(), bank::kKnowledgePoint, {"列方程", "解方程"}, rows); }},
      {"nothing", [&](ListedRows& rows) { listMatching(questionTable(), table::textEquals(bank::kChapter, "无"), rows); }},
      {"every question again", [&](ListedRows& rows) { listMatching(questionTable(), table::anyRecord(), rows); }},
      {"one question",
       [&](ListedRows& rows) { listMatching(questionTable(), table::textEquals(bank::kDocument, "5.doc"), rows); }},
  };
  ListedRows reused;
  // Shorter listings follow longer ones: "nothing" after "two points", and "one question" after
  // "every question again". The reused list must drop the extra rows and marks and match the new
  // list cell for cell.
  for (const auto& [what, listing] : listings) {
    SCOPED_TRACE(what);
    ListedRows fresh;
    listing(fresh);
    listing(reused);
    EXPECT_EQ(reused.size(), fresh.size());
    EXPECT_EQ(contents(reused), contents(fresh));
  }
}

TEST_F(WorkbenchCore, KeywordsLoseTheirSpacesAsPreviewsDo) {
  struct Case {
    const char* answer;
    const char* keyword;
  } cases[] = {{"a b", "ab"}, {"  ", ""}, {"　", ""}, {"求 　x", "求x"}, {"", ""}};
  // Ordinary spaces and the ideographic space are both removed, so a blank-only answer leaves an
  // empty keyword.
  for (const Case& c : cases)
    EXPECT_EQ(searchKeyword(QString::fromUtf8(c.answer)), QString::fromUtf8(c.keyword)) << c.answer;
}

TEST_F(WorkbenchCore, KnowledgePointChoicesEndWithTheUndefinedPoint) {
  // The catalogue's points come in catalogue order with 未定义知识点 appended. A missing catalogue still
  // yields that single choice.
  EXPECT_EQ(knowledgePointChoices(bank_.files.catalogueTable),
            QStringList({"解方程", "列方程", "消元法", "未定义知识点"}));
  EXPECT_EQ(knowledgePointChoices(folder_.file(QStringLiteral("none.edb"))), QStringList({"未定义知识点"}));
}

TEST_F(WorkbenchCore, DifficultyLabelIsThePositionOrTheStoredDigits) {
  const QStringList labels = {"0容易", "1较易", "2中等"};
  struct Case {
    const char* stored;
    const char* shown;
  } cases[] = {{"0", "0容易"}, {"2", "2中等"}, {"3", "3"}, {"-1", "-1"}, {"", "0容易"}};
  // A stored digit inside the label list picks that label. A value outside it (3, -1) is shown as
  // stored, and an empty value counts as 0.
  for (const Case& c : cases)
    EXPECT_EQ(difficultyLabelFor(labels, QString::fromUtf8(c.stored)), QString::fromUtf8(c.shown)) << c.stored;
}

// ---- Edits of stored questions --------------------------------------------

TEST_F(WorkbenchCore, RewriteChangesOnlyTheFirstRecordOfThatPreviewAndPoint) {
  add(question(QStringLiteral("1.doc"), QStringLiteral("解方程"), QStringLiteral("甲")), false);
  add(question(QStringLiteral("1.doc"), QStringLiteral("列方程"), QStringLiteral("甲")), false);
  add(question(QStringLiteral("2.doc"), QStringLiteral("解方程"), QStringLiteral("甲")), false);
  // Fields in order: course 几何, empty chapter and section, point 消元法, type 填空题, level 高考, source
  // 课本, difficulty 4.
  QuestionInfo info{"几何", "", "", "消元法", "填空题", "高考", "课本", 4};
  // Records 1 and 3 both hold preview 甲 under 解方程; only record 1 is rewritten.
  ASSERT_TRUE(rewriteQuestionInfo(questionTable(), QStringLiteral("甲"), QStringLiteral("解方程"), info));
  const auto records = banktest::rows(questionTable());
  // The document, adder, draw count, preview and check mark keep their stored values; only the
  // info fields change.
  EXPECT_EQ(records[0], QStringList({"几何", "", "", "消元法", "1.doc", "填空题", "高考", "4", "admin", "课本", "0",
                                     "甲", "0"}));
  EXPECT_EQ(records[1][3], QStringLiteral("列方程"));
  EXPECT_EQ(records[2][3], QStringLiteral("解方程"));
  EXPECT_EQ(records[2][0], QStringLiteral("代数"));
  // False when no record has that preview and point.
  EXPECT_FALSE(rewriteQuestionInfo(questionTable(), QStringLiteral("无"), QStringLiteral("解方程"), info));
}

TEST_F(WorkbenchCore, DeletingTheLastRecordOfAQuestionTakesItsDocument) {
  add(question(QStringLiteral("1.doc"), QStringLiteral("解方程"), QStringLiteral("甲")));
  add(question(QStringLiteral("2.doc"), QStringLiteral("解方程"), QStringLiteral("乙")));
  add(question(QStringLiteral("1.doc"), QStringLiteral("列方程"), QStringLiteral("甲")));
  const QString doc = bank_.subjectPath + QStringLiteral("/1.doc");
  const QString folder = bank_.files.questionFolder;

  // 1.doc still has its 解方程 record, so only the record goes and the file stays.
  EXPECT_EQ(deleteQuestionRecord(questionTable(), folder, "1.doc", "列方程"), DeleteOutcome::RecordDeleted);
  EXPECT_TRUE(QFile::exists(doc));
  EXPECT_EQ(deleteQuestionRecord(questionTable(), folder, "1.doc", "列方程"), DeleteOutcome::NotFound);
  EXPECT_EQ(deleteQuestionRecord(questionTable(), folder, "1.doc", "解方程"), DeleteOutcome::QuestionDeleted);
  EXPECT_FALSE(QFile::exists(doc));
  // banktest::column counts fields from 1, so 5 is the document field: only 2.doc's record
  // remains.
  EXPECT_EQ(banktest::column(questionTable(), 5), QStringList({"2.doc"}));
  // An empty document name matches no record.
  EXPECT_EQ(deleteQuestionRecord(questionTable(), folder, "", "解方程"), DeleteOutcome::NotFound);
}

TEST_F(WorkbenchCore, ADocumentNameOutsideTheQuestionFolderIsNeverDeleted) {
  const QString outside = bank_.bankDir + QStringLiteral("/k.doc");
  QFile f(outside);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  add(question(QStringLiteral("../k.doc"), QStringLiteral("解方程"), QStringLiteral("甲")), false);
  // The record is removed and reported as the question's deletion, yet the file the name points to
  // outside the question folder stays.
  EXPECT_EQ(deleteQuestionRecord(questionTable(), bank_.files.questionFolder, "../k.doc", "解方程"),
            DeleteOutcome::QuestionDeleted);
  EXPECT_TRUE(QFile::exists(outside));
}

TEST_F(WorkbenchCore, ResetZeroesEveryDrawCount) {
  for (int n = 1; n <= 3; ++n) {
    Question q = question(QStringLiteral("%1.doc").arg(n), QStringLiteral("解方程"), QString::number(n));
    q.drawCount = n * 2;
    add(q, false);
  }
  // The result is the number of records zeroed; field 11 is the draw count.
  EXPECT_EQ(resetDrawCounts(questionTable()), 3);
  EXPECT_EQ(banktest::column(questionTable(), 11), QStringList({"0", "0", "0"}));
  // A missing table reports -1 instead of a count.
  EXPECT_EQ(resetDrawCounts(folder_.file(QStringLiteral("none.edb"))), -1);
}

}  // namespace
}  // namespace quorlin::workbench
