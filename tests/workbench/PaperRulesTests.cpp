// Papers in the paper tree and the 选中 / 次数 marks they leave, on a real
// question table.
#include <gtest/gtest.h>

#include "WorkbenchBank.h"
#include "entry/EntryBank.h"
#include "workbench/ChineseNumeral.h"
#include "workbench/EditedQuestion.h"
#include "workbench/PaperRules.h"
#include "platform/table/Conditions.h"
#include "workbench/ListedRows.h"

namespace quorlin::workbench {
namespace {

using bank::NumberedTree;
using testsupport::addQuestionRecord;
using testsupport::QuestionSpec;

// Numbers 1 to 20 come out as Chinese numerals, and anything else, including 0 and negatives, as
// plain digits. typeHeading puts that numeral, "、" and the type name together, so 2 gives "二、填空题"
// and 21 gives "21、作文".
TEST(ChineseNumeral, NumbersOneToTwentyAndDigitsBeyond) {
  const std::vector<std::pair<int, QString>> cases = {
      {1, "一"},      {2, "二"},      {3, "三"},      {4, "四"},   {5, "五"},   {6, "六"},   {7, "七"},
      {8, "八"},      {9, "九"},      {10, "十"},     {11, "十一"}, {12, "十二"}, {13, "十三"}, {14, "十四"},
      {15, "十五"},   {16, "十六"},   {17, "十七"},   {18, "十八"}, {19, "十九"}, {20, "二十"}, {21, "21"},
      {100, "100"},   {0, "0"},       {-3, "-3"}};
  for (const auto& [n, text] : cases) EXPECT_EQ(chineseNumeral(n), text) << n;
  EXPECT_EQ(typeHeading(2, QStringLiteral("填空题")), QStringLiteral("二、填空题"));
  EXPECT_EQ(typeHeading(21, QStringLiteral("作文")), QStringLiteral("21、作文"));
}

// 全部试卷 ─ 1 期中 ─ 2 12.doc
//          └ 3 期末
NumberedTree twoPapers() {
  // Items are numbered in the order they are added, with the root as 0. Here that makes 期中 item 1,
  // 12.doc item 2 under 期中, and 期末 item 3 under the root.
  NumberedTree tree(kPaperTreeRootText);
  tree.add(0, QStringLiteral("期中"), kPaperImage, 0);
  tree.add(1, QStringLiteral("12.doc"), kQuestionImage, 0);
  tree.add(0, QStringLiteral("期末"), kPaperImage, 0);
  return tree;
}

// A name that is empty, or only white space, is Empty. Otherwise the trimmed name is compared
// case-sensitively with the text of every item but the root, question items included, so "全部试卷"
// passes while "期中 " clashes.
TEST(PaperRules, PaperNamesAreComparedWithEveryItemButTheRoot) {
  const NumberedTree tree = twoPapers();
  const std::vector<std::pair<QString, PaperNameCheck>> cases = {
      {QString(), PaperNameCheck::Empty},
      {QStringLiteral("全部试卷"), PaperNameCheck::Accepted},
      {QStringLiteral("期中"), PaperNameCheck::InUse},
      {QStringLiteral("12.doc"), PaperNameCheck::InUse},  // a question item's text
      {QStringLiteral("12.DOC"), PaperNameCheck::Accepted},
      {QStringLiteral("期中 "), PaperNameCheck::InUse},  // the white space around a name is not part of it
      {QStringLiteral(" "), PaperNameCheck::Empty},
  };
  for (const auto& [typed, expected] : cases) {
    QString name = typed;
    EXPECT_EQ(checkPaperName(tree, name), expected) << typed.toStdString();
  }
}

// The paper is checked first, so the root with an empty document still gives NoPaper. A question
// item, or a number with no item such as 7 or -1, also gives NoPaper. Only then come the empty
// document and a document already in that same paper.
TEST(PaperRules, AddingAQuestionNeedsAPaperFirstThenAQuestionNotYetInIt) {
  const NumberedTree tree = twoPapers();
  struct Case {
    int paper;
    QString document;
    AddQuestionCheck expected;
  };
  const std::vector<Case> cases = {
      {0, QString(), AddQuestionCheck::NoPaper},  // the root; tested before the empty 题目
      {2, QStringLiteral("5.doc"), AddQuestionCheck::NoPaper},  // a question item
      {7, QStringLiteral("5.doc"), AddQuestionCheck::NoPaper},  // no item
      {-1, QStringLiteral("5.doc"), AddQuestionCheck::NoPaper},
      {1, QString(), AddQuestionCheck::NoQuestion},
      {1, QStringLiteral("12.doc"), AddQuestionCheck::AlreadyInPaper},
      {3, QStringLiteral("12.doc"), AddQuestionCheck::Accepted},  // one question, several papers
      {1, QStringLiteral("5.doc"), AddQuestionCheck::Accepted},
  };
  for (const Case& c : cases)
    EXPECT_EQ(checkAddQuestion(tree, c.paper, c.document), c.expected) << c.paper << c.document.toStdString();
}

// Empty rows, repeats, and documents the paper already holds are dropped, and row order is kept.
// Paper 1 holds 12.doc, so it gets 3.doc and 1.doc, while the empty paper 3 gets all three. The
// root or a question item as the paper gives nothing.
TEST(PaperRules, AllRowsJoinAPaperOnceEachInRowOrder) {
  const NumberedTree tree = twoPapers();
  const QStringList rows = {QStringLiteral("3.doc"), QString(), QStringLiteral("12.doc"), QStringLiteral("1.doc"),
                            QStringLiteral("3.doc")};  // 3.doc filed under two knowledge points
  const JoiningQuestions joining = questionsJoiningPaper(tree, 1, rows);
  EXPECT_EQ(joining.documents, (QStringList{QStringLiteral("3.doc"), QStringLiteral("1.doc")}));
  EXPECT_EQ(joining.set.size(), 2u);
  EXPECT_TRUE(joining.set.contains(QStringLiteral("3.doc")) && joining.set.contains(QStringLiteral("1.doc")));
  EXPECT_EQ(questionsJoiningPaper(tree, 3, rows).documents,
            (QStringList{QStringLiteral("3.doc"), QStringLiteral("12.doc"), QStringLiteral("1.doc")}));
  EXPECT_TRUE(questionsJoiningPaper(tree, 3, {}).documents.isEmpty());
  EXPECT_TRUE(questionsJoiningPaper(tree, 0, rows).documents.isEmpty());
  EXPECT_TRUE(questionsJoiningPaper(tree, 2, rows).documents.isEmpty());
  EXPECT_EQ(paperQuestions(tree, 1), QStringList{QStringLiteral("12.doc")});
  EXPECT_TRUE(paperQuestions(tree, 3).isEmpty());
}

// Four records, with 1.doc filed under two knowledge points. The fifth spec value becomes 次数 (4,
// 1, 0, 7) and the sixth sets 选中, so 2.doc and 3.doc start checked.
class PaperMarks : public ::testing::Test {
 protected:
  void SetUp() override {
    bank_ = testsupport::makeEntryBank(folder_);
    ASSERT_TRUE(addQuestionRecord(files(), {"1.doc", "选择题", "解方程", "甲", 4}));
    ASSERT_TRUE(addQuestionRecord(files(), {"2.doc", "填空题", "解方程", "乙", 1, true}));
    ASSERT_TRUE(addQuestionRecord(files(), {"1.doc", "选择题", "列方程", "甲", 0}));
    ASSERT_TRUE(addQuestionRecord(files(), {"3.doc", "解答题", "列方程", "丙", 7, true}));
  }
  const bank::SubjectFiles& files() const { return bank_.files; }
  QString table() const { return files().questionTable; }
  // 次数 and 选中 of every record, in record order.
  std::vector<std::pair<QString, QString>> marks() const {
    std::vector<std::pair<QString, QString>> out;
    // Column 10 holds 次数 and column 12 holds 选中.
    for (const QStringList& r : testsupport::questionRecords(files())) out.emplace_back(r[10], r[12]);
    return out;
  }
  using Marks = std::vector<std::pair<QString, QString>>;

  testsupport::ProgramFolderFixture folder_;
  testsupport::EntryBank bank_;
};

// The result counts records touched, not documents: 1.doc has two records, so 2. Each touched
// record gets 次数 + 1 and 选中 = 1, so record 0 goes 4→5 and record 2 goes 0→1. An unknown document
// gives 0 and a table that cannot be opened gives -1.
TEST_F(PaperMarks, TakingAQuestionMarksAndCountsEveryRecordOfIt) {
  EXPECT_EQ(markQuestionsTaken(table(), {QStringLiteral("1.doc")}), 2);
  EXPECT_EQ(marks(), (Marks{{"5", "1"}, {"1", "1"}, {"1", "1"}, {"7", "1"}}));
  // Taking it again (a second paper, a check) counts again.
  EXPECT_EQ(markQuestionsTaken(table(), {QStringLiteral("1.doc"), QStringLiteral("2.doc")}), 3);
  EXPECT_EQ(marks(), (Marks{{"6", "1"}, {"2", "1"}, {"2", "1"}, {"7", "1"}}));
  EXPECT_EQ(markQuestionsTaken(table(), {QStringLiteral("9.doc")}), 0);
  EXPECT_EQ(markQuestionsTaken(folder_.root() + QStringLiteral("/无此表"), {QStringLiteral("1.doc")}), -1);
}

// 全部加入 marks from the listing itself, whose texts share their
// characters with the records: every record of a joining question is
// marked once, however the rows are ordered, and no other.
TEST_F(PaperMarks, JoiningFromTheListingMarksEveryRecordOfEachQuestionOnce) {
  ListedRows listed;
  listMatching(table(), table::anyRecord(), listed);
  ASSERT_EQ(listed.size(), 4);
  struct Case {
    std::vector<int> rows;  // listed rows in the order they join
    Marks expected;
  };
  // The cases share one table, so the counts carry over. Rows 0, 1, 2 are 1.doc, 2.doc, 1.doc,
  // which raises records 0 and 2 once and record 1 once. Rows 3, 2, 0 then raise 3.doc 7→8 and
  // 1.doc once more, 5→6. Row 1 finally takes 2.doc from 2 to 3.
  const std::vector<Case> cases = {
      {{0, 1, 2}, {{"5", "1"}, {"2", "1"}, {"1", "1"}, {"7", "1"}}},  // record order
      {{3, 2, 0}, {{"6", "1"}, {"2", "1"}, {"2", "1"}, {"8", "1"}}},  // backwards, 1.doc twice
      {{1}, {{"6", "1"}, {"3", "1"}, {"2", "1"}, {"8", "1"}}},
  };
  for (const Case& c : cases) {
    // This overload reads the joining rows through the callback, with row k meaning listed row
    // c.rows[k]. The returned reference points into listed, so listed has to outlive the call.
    const JoiningQuestions joining = questionsJoiningPaper(
        twoPapers(), 3, static_cast<int>(c.rows.size()),
        [&](int row) -> const QString& { return listed.cell(c.rows[static_cast<std::size_t>(row)], kDocumentColumn); });
    markQuestionsTaken(table(), joining);
    EXPECT_EQ(marks(), c.expected);
  }
}

// Clearing sets 选中 to 0 on both records of 1.doc but keeps 次数. Checking again then counts again,
// 5→6 and 1→2.
TEST_F(PaperMarks, CheckClearCheckCountsTwiceAndClearingNeverLowers) {
  const QString q = QStringLiteral("1.doc");
  markQuestionsTaken(table(), {q});
  EXPECT_EQ(clearQuestionMark(table(), q), 2);
  EXPECT_EQ(marks(), (Marks{{"5", "0"}, {"1", "1"}, {"1", "0"}, {"7", "1"}}));
  markQuestionsTaken(table(), {q});
  EXPECT_EQ(marks(), (Marks{{"6", "1"}, {"1", "1"}, {"2", "1"}, {"7", "1"}}));
}

// The result counts only records whose mark was set. Records 1 and 3 give 2 the first time, and
// nothing is left for the second call, which gives 0.
TEST_F(PaperMarks, UncheckingAllClearsEveryMarkAndKeepsTheCounts) {
  EXPECT_EQ(clearAllQuestionMarks(table()), 2);
  EXPECT_EQ(marks(), (Marks{{"4", "0"}, {"1", "0"}, {"0", "0"}, {"7", "0"}}));
  EXPECT_EQ(clearAllQuestionMarks(table()), 0);
}

// 8.doc has no record, so the paper yields two rows. The question item yields just its own row.
// The root, an empty paper, -1 and 99 yield none.
TEST_F(PaperMarks, APaperListsTheFirstRecordOfEachOfItsQuestionsInPaperOrder) {
  NumberedTree tree(kPaperTreeRootText);
  const int paper = tree.add(0, QStringLiteral("期中"), kPaperImage, 0);
  tree.add(paper, QStringLiteral("3.doc"), kQuestionImage, 0);
  tree.add(paper, QStringLiteral("8.doc"), kQuestionImage, 0);  // deleted from the bank
  const int item = tree.add(paper, QStringLiteral("1.doc"), kQuestionImage, 0);
  const int empty = tree.add(0, QStringLiteral("空卷"), kPaperImage, 0);

  const auto rows = paperItemRows(table(), tree, paper);
  ASSERT_EQ(rows.size(), 2u);
  // 3.doc's record has 选中 set, yet the row built for the paper is unchecked.
  EXPECT_FALSE(rows[0].checked);
  // In these rows, cell 4 is the document, 10 is 次数, 11 is the preview and 3 is the knowledge
  // point.
  EXPECT_EQ(rows[0].cell(4), QStringLiteral("3.doc"));
  EXPECT_EQ(rows[0].cell(10), QStringLiteral("7"));
  EXPECT_EQ(rows[0].cell(11), QStringLiteral("题3.doc"));
  // 1.doc appears through record 0, its first, so the point is 解方程 rather than 列方程.
  EXPECT_EQ(rows[1].cell(3), QStringLiteral("解方程"));  // 1.doc by its first record
  const auto single = paperItemRows(table(), tree, item);
  ASSERT_EQ(single.size(), 1u);
  EXPECT_EQ(single[0].cell(3), QStringLiteral("解方程"));
  EXPECT_TRUE(paperItemRows(table(), tree, 0).empty());
  EXPECT_TRUE(paperItemRows(table(), tree, empty).empty());
  EXPECT_TRUE(paperItemRows(table(), tree, -1).empty());
  EXPECT_TRUE(paperItemRows(table(), tree, 99).empty());
}

TEST_F(PaperMarks, AnEditedQuestionTakesTheNewPreviewInEveryRecord) {
  // Every record of the document is rewritten, and the result is the number of records changed: 2
  // for 1.doc's two records. Records 1 and 3 keep the previews they were stored with.
  EXPECT_EQ(rewriteQuestionPreview(table(), QStringLiteral("1.doc"), QStringLiteral("新的预览")), 2);
  const auto records = testsupport::questionRecords(files());
  EXPECT_EQ(records[0][11], QStringLiteral("新的预览"));
  EXPECT_EQ(records[2][11], QStringLiteral("新的预览"));
  EXPECT_EQ(records[1][11], QStringLiteral("题2.doc"));
  EXPECT_EQ(records[3][11], QStringLiteral("题3.doc"));
  EXPECT_EQ(rewriteQuestionPreview(folder_.root() + QStringLiteral("/无此表"), QStringLiteral("1.doc"), "x"), -1);
}

}  // namespace
}  // namespace quorlin::workbench
