// What a published paper holds, worked out from a real question table: type
// sections in list order, a paper's questions or the checked ones under them.
#include <gtest/gtest.h>

#include "WorkbenchBank.h"
#include "entry/EntryBank.h"
#include "workbench/PublishPlan.h"

namespace quorlin::workbench {
namespace {

using testsupport::addQuestionRecord;

// The plan as "heading: 题目 题目 …" lines, for whole-plan comparisons.
QStringList describe(const PublishPlan& plan) {
  QStringList out;
  for (const PlannedSection& s : plan) {
    QStringList documents;
    for (const PlannedQuestion& q : s.questions) documents.append(q.document);
    out.append(s.heading + QStringLiteral(":") + documents.join(QLatin1Char(' ')));
  }
  return out;
}

class PublishPlanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bank_ = testsupport::makeEntryBank(folder_);
    // 1.doc is filed twice and its second record says 填空题: the first decides.
    ASSERT_TRUE(addQuestionRecord(files(), {"1.doc", "选择题", "解方程", "课本 第1页"}));
    ASSERT_TRUE(addQuestionRecord(files(), {"2.doc", "填空题", "解方程", "乙"}));
    ASSERT_TRUE(addQuestionRecord(files(), {"1.doc", "填空题", "列方程", "另一来源"}));
    ASSERT_TRUE(addQuestionRecord(files(), {"3.doc", "选择题", "列方程", "丙"}));
    ASSERT_TRUE(addQuestionRecord(files(), {"4.doc", "作文", "列方程", "丁"}));
  }
  const bank::SubjectFiles& files() const { return bank_.files; }
  QString table() const { return files().questionTable; }
  void check(const QString& document, int record) {
    auto& t = table::tables();
    ASSERT_TRUE(t.openTable(table()));
    ASSERT_TRUE(t.goToRecord(record));
    ASSERT_EQ(t.readField(bank::kDocument).toText(), document);
    t.writeField(bank::kChecked, table::Value(true));
    t.closeTable();
  }
  QStringList checkedColumn() const {
    QStringList out;
    for (const QStringList& r : testsupport::questionRecords(files())) out.append(r[12]);
    return out;
  }

  testsupport::ProgramFolderFixture folder_;
  testsupport::EntryBank bank_;
  const QStringList types_ = {QStringLiteral("选择题"), QStringLiteral("填空题"), QStringLiteral("解答题")};
};

TEST_F(PublishPlanTest, APaperByTypeInTypeOrderThenPaperOrder) {
  const QStringList paper = {"2.doc", "3.doc", "9.doc", "4.doc", "1.doc"};  // 9.doc: no record; 4.doc: 作文
  const PublishPlan plan = planPaper(table(), types_, paper);
  EXPECT_EQ(describe(plan), (QStringList{"一、选择题:3.doc 1.doc", "二、填空题:2.doc", "三、解答题:"}));
  // The source is that of the first record, as it stands.
  EXPECT_EQ(plan[0].questions[1].source, QStringLiteral("课本 第1页"));
}

TEST_F(PublishPlanTest, TypeListsShapeTheHeadings) {
  const QStringList paper = {"1.doc", "2.doc", "1.doc"};  // a draw may list one question twice
  struct Case {
    QStringList types;
    QStringList expected;
  };
  QStringList many;
  for (int k = 1; k <= 20; ++k) many.append(QStringLiteral("类") + QString::number(k));
  many.append(QStringLiteral("填空题"));
  const std::vector<Case> cases = {
      {{}, {}},
      {{"填空题", "选择题", "填空题"}, {"一、填空题:2.doc", "二、选择题:1.doc 1.doc", "三、填空题:2.doc"}},
      {{"", "选择题"}, {"一、:", "二、选择题:1.doc 1.doc"}},
  };
  for (const Case& c : cases) EXPECT_EQ(describe(planPaper(table(), c.types, paper)), c.expected);
  const QStringList twentyOne = describe(planPaper(table(), many, paper));
  ASSERT_EQ(twentyOne.size(), 21);
  EXPECT_EQ(twentyOne[19], QStringLiteral("二十、类20:"));
  EXPECT_EQ(twentyOne[20], QStringLiteral("21、填空题:2.doc"));
}

TEST_F(PublishPlanTest, AMissingTableGivesTheHeadingsAlone) {
  const QString missing = folder_.root() + QStringLiteral("/无此表");
  EXPECT_EQ(describe(planPaper(missing, types_, {"1.doc"})), (QStringList{"一、选择题:", "二、填空题:", "三、解答题:"}));
  EXPECT_EQ(describe(planCheckedQuestions(missing, types_)).size(), 3);
  EXPECT_EQ(uncheckDuplicateQuestions(missing), -1);
}

TEST_F(PublishPlanTest, CheckedQuestionsStandOnceAtTheirFirstMarkedRecord) {
  check("1.doc", 1);
  check("1.doc", 3);
  check("3.doc", 4);
  check("4.doc", 5);
  EXPECT_EQ(uncheckDuplicateQuestions(table()), 1);
  EXPECT_EQ(checkedColumn(), (QStringList{"1", "0", "0", "1", "1"}));
  EXPECT_EQ(describe(planCheckedQuestions(table(), types_)),
            (QStringList{"一、选择题:1.doc 3.doc", "二、填空题:", "三、解答题:"}));
  // Nothing more to clear the second time.
  EXPECT_EQ(uncheckDuplicateQuestions(table()), 0);
}

TEST_F(PublishPlanTest, ALaterRecordKeepsTheMarkWhenTheFirstHasNone) {
  check("1.doc", 3);  // marked under 列方程 only: published as a 填空题
  EXPECT_EQ(uncheckDuplicateQuestions(table()), 0);
  EXPECT_EQ(checkedColumn(), (QStringList{"0", "0", "1", "0", "0"}));
  EXPECT_EQ(describe(planCheckedQuestions(table(), types_)), (QStringList{"一、选择题:", "二、填空题:1.doc", "三、解答题:"}));
}

TEST_F(PublishPlanTest, NothingCheckedGivesTheHeadingsAlone) {
  EXPECT_EQ(uncheckDuplicateQuestions(table()), 0);
  EXPECT_EQ(describe(planCheckedQuestions(table(), types_)), (QStringList{"一、选择题:", "二、填空题:", "三、解答题:"}));
}

}  // namespace
}  // namespace quorlin::workbench
