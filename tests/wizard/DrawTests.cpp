// The range test and the random draw over a real question table and the
// shipped draw table.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include <deque>
#include <set>

#include "WizardTestSupport.h"
#include "platform/RunState.h"
#include "platform/table/TableEngine.h"
#include "platform/text/TextViewSet.h"
#include "support/TextsSharingATag.h"
#include "wizard/Draw.h"
#include "wizard/DrawRandom.h"
#include "wizard/ExamPointRange.h"
#include "wizard/QuestionNumbers.h"
#include "wizard/RangeCandidates.h"

namespace quorlin::wizard {
namespace {

using wizardtest::drawRecords;
using wizardtest::question;
using wizardtest::u;

// Builds a range in ExamPointRange's field order: name, type, count, difficulty, maxDraws, kind.
// The count defaults to "0", so a range picks nothing unless a count is given.
ExamPointRange row(RangeKind kind, const char* name, const char* type, const char* difficulty,
                   const char* maxDraws, const char* count = "0") {
  return {u(name), u(type), u(count), u(difficulty), u(maxDraws), static_cast<int>(kind)};
}

class DrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    releaseRunState();
    s = banktest::makeSubject(home.makeFolder(u("banks")), u("题库"), u("数学"));
    ASSERT_FALSE(s.isEmpty());
    const QString c = u("选择题");
    // Each question's sixth argument is its 难度 and its seventh its 次数, the draw count that
    // maxDraws limits. Eight records hold seven documents.
    for (const banktest::Question& q : {
             question(u("1.doc"), u("第一章"), u("第一节"), u("集合"), c, 1, 0),
             question(u("2.doc"), u("第一章"), u("第一节"), u("集合"), c, 2, 1),
             question(u("3.doc"), u("第一章"), u("第二节"), u("元素"), c, 3, 2),
             question(u("4.doc"), u("第一章"), u("第二节"), u("元素"), u("填空题"), 2, 0),
             question(u("5.doc"), u("第二章"), u("第一节"), u("函数"), c, 4, 0),
             // One question filed under two knowledge points: two records.
             question(u("6.doc"), u("第一章"), u("第一节"), u("子集"), c, 2, 0),
             question(u("6.doc"), u("第一章"), u("第一节"), u("集合"), c, 2, 0),
             question(u("7.doc"), u("第一章"), u("第二节"), u("元素"), c, 2, 3),
         })
      banktest::addQuestion(s, q, false);
    questionTable = bank::filesFromSubjectPath(s).questionTable;
    // A fixed seed makes every draw in these tests repeatable.
    setDrawSeedForTests(20261214u);
  }
  void TearDown() override { setDrawSeedForTests(std::nullopt); }

  DrawResult draw(const std::vector<ExamPointRange>& ranges) {
    return drawQuestions(ranges, questionTable, drawTablePath());
  }
  // firstCandidate is a 1-based record number in the draw table, and each record reads as
  // "flag:document", so mid(2) drops the flag. For example, firstCandidate 7 with 5 candidates
  // reads records 7 to 11, that is indices 6 to 10.
  QStringList candidates(const DrawResult& result, int range) const {
    const QStringList all = drawRecords(drawTablePath());
    const RangeDraw& r = result.ranges.at(range);
    QStringList docs;
    for (int n = r.firstCandidate; n < r.firstCandidate + r.candidates; ++n) docs << all.at(n - 1).mid(2);
    return docs;
  }

  testsupport::ProgramFolderFixture home;
  QString s, questionTable;
};

TEST_F(DrawTest, CandidatesAreTheRecordsTheRangeTestAccepts) {
  struct Case {
    ExamPointRange range;
    QStringList expected;
  };
  // Difficulty bounds are inclusive, and a reversed range such as 4-2 admits nothing. A type must
  // match whole, so 选择 finds nothing. An empty name finds nothing, and so does kind 7.
  const std::vector<Case> cases = {
      {row(RangeKind::Chapter, "第一章", "选择题", "0-4", "9"),
       {u("1.doc"), u("2.doc"), u("3.doc"), u("6.doc"), u("6.doc"), u("7.doc")}},
      {row(RangeKind::Chapter, "第一章", "选择题", "2-4", "9"),
       {u("2.doc"), u("3.doc"), u("6.doc"), u("6.doc"), u("7.doc")}},
      {row(RangeKind::Chapter, "第一章", "选择题", "3-3", "9"), {u("3.doc")}},
      {row(RangeKind::Chapter, "第一章", "选择题", "4-2", "9"), {}},
      // Limit 0 (also empty) admits 次数 0 only; a limit of 2 admits 0, 1 and 2.
      {row(RangeKind::Chapter, "第一章", "选择题", "0-4", ""), {u("1.doc"), u("6.doc"), u("6.doc")}},
      {row(RangeKind::Chapter, "第一章", "选择题", "0-4", "2"),
       {u("1.doc"), u("2.doc"), u("3.doc"), u("6.doc"), u("6.doc")}},
      // A section is matched by its name, whatever its chapter.
      {row(RangeKind::Section, "第一节", "选择题", "0-4", "9"),
       {u("1.doc"), u("2.doc"), u("5.doc"), u("6.doc"), u("6.doc")}},
      {row(RangeKind::KnowledgePoint, "元素", "填空题", "0-9", "9"), {u("4.doc")}},
      {row(RangeKind::KnowledgePoint, "集合", "选择题", "0-9", "9"), {u("1.doc"), u("2.doc"), u("6.doc")}},
      {row(RangeKind::Chapter, "第一章", "选择", "0-9", "9"), {}},
      {row(RangeKind::Chapter, "", "选择题", "0-9", "9"), {}},
      {ExamPointRange{u("第一章"), u("选择题"), u("9"), u("0-9"), u("9"), 7}, {}},
      // An empty bound reads 0: "1-" has no candidate of 难度 above 0.
      {row(RangeKind::Chapter, "第一章", "选择题", "0-", "9"), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.range.name + u(" ") + c.range.type + u(" ") + c.range.difficulty + u(" <=") +
                  c.range.maxDraws + u(" kind ") + QString::number(c.range.kind)).toStdString());
    const DrawResult result = draw({c.range});
    ASSERT_TRUE(result.tablesOpened);
    EXPECT_EQ(candidates(result, 0), c.expected);
    const QuestionRecords records = QuestionRecords::read(questionTable);
    // candidates counts records, so 6.doc counts twice. countQuestions counts distinct documents,
    // so 第一章 0-4 gives 6 candidates but 5 questions.
    EXPECT_EQ(records.candidates(criteriaOfRow(c.range)).size(), c.expected.size());
    // The dialog's count: the different questions among them.
    EXPECT_EQ(records.countQuestions(criteriaOfRow(c.range)), QSet<QString>(c.expected.begin(), c.expected.end()).size());
    // Every case keeps row's default count of "0", so nothing is picked.
    EXPECT_TRUE(result.ranges[0].picks.empty());
  }
}

// One draw tests every range at once, and keeps what it found for each copy
// of a repeated text: over many ranges naming many texts of one field, every
// range still gets exactly the candidates the dialog's test finds for it.
TEST_F(DrawTest, ManyRangesAtOnceFindWhatEachFindsAlone) {
  const QString c = u("选择题"), f = u("填空题");
  // Question i goes to 第一章 when i%3 is 0, to knowledge point 点(i%80), and to 填空题 when i%4 is 0.
  // Its 难度 is i%5 and its 次数 is i%3, so many texts repeat across records.
  for (int i = 0; i < 300; ++i)
    banktest::addQuestion(s,
                          question(QStringLiteral("q%1.doc").arg(i), i % 3 == 0 ? u("第一章") : u("第二章"), u("第一节"),
                                   QStringLiteral("点%1").arg(i % 80), i % 4 == 0 ? f : c, i % 5, i % 3),
                          false);
  std::vector<ExamPointRange> ranges;
  // Eighty knowledge-point ranges are made first. Their names 点0 to 点79 are set afterwards,
  // because row takes only a C string.
  for (int k = 0; k < 80; ++k)
    ranges.push_back(row(RangeKind::KnowledgePoint, "", k % 7 == 0 ? "填空题" : "选择题", k % 2 ? "0-9" : "1-3", "9"));
  for (int k = 0; k < 80; ++k) ranges[static_cast<size_t>(k)].name = QStringLiteral("点%1").arg(k);
  // The last two ranges test by chapter, with maxDraws 1, and by section, alongside the
  // knowledge-point ranges.
  ranges.push_back(row(RangeKind::Chapter, "第二章", "选择题", "0-9", "1"));
  ranges.push_back(row(RangeKind::Section, "第一节", "填空题", "2-4", "9"));

  const DrawResult result = draw(ranges);
  ASSERT_TRUE(result.tablesOpened);
  const QuestionRecords records = QuestionRecords::read(questionTable);
  for (size_t k = 0; k < ranges.size(); ++k) {
    SCOPED_TRACE(ranges[k].name.toStdString());
    QStringList expected;
    // The expected list is recomputed per range from QuestionRecords, in record order.
    for (int index : records.candidates(criteriaOfRow(ranges[k]))) expected << records.at(index).document;
    EXPECT_EQ(candidates(result, static_cast<int>(k)), expected);
  }
}

TEST_F(DrawTest, PicksAsManyAsAskedNeverMoreThanTheCandidates) {
  struct Case {
    const char* count;
    size_t picks;
  };
  // Five candidates, four questions: 6.doc is filed twice.
  const std::vector<Case> cases = {{"1", 1}, {"3", 3}, {"2.9", 2}, {"4", 4}, {"5", 4}, {"99", 4},
                                   {"0", 0}, {"", 0}, {"abc", 0}, {"-2", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    // 第一章 选择题 with 难度 2-4 gives 2, 3, 6, 6 and 7.doc, which are five records.
    const DrawResult result = draw({row(RangeKind::Chapter, "第一章", "选择题", "2-4", "9", c.count)});
    const RangeDraw& r = result.ranges.at(0);
    ASSERT_EQ(r.candidates, 5);
    EXPECT_EQ(r.picks.size(), c.picks);
    const std::set<int> distinct(r.picks.begin(), r.picks.end());
    EXPECT_EQ(distinct.size(), r.picks.size());
    const QStringList records = drawRecords(drawTablePath());
    EXPECT_EQ(records.size(), 5);
    QSet<QString> questions;
    // Exactly the picked record numbers carry the 1: flag. The distinct documents among them must
    // equal the pick count, so a 6.doc record is never picked twice.
    for (int n = 1; n <= records.size(); ++n) {
      EXPECT_EQ(records[n - 1].startsWith(u("1:")), distinct.count(n) == 1) << n;
      if (distinct.count(n)) questions.insert(records[n - 1].mid(2));
    }
    EXPECT_EQ(questions.size(), static_cast<int>(c.picks));
  }
  // No candidate: nothing picked, and the draw ends.
  EXPECT_TRUE(draw({row(RangeKind::Chapter, "第三章", "选择题", "0-9", "9", "3")}).ranges[0].picks.empty());
}

// 6.doc is filed under 子集 and 集合, and most questions meet several of the
// ranges below: over many draws no question is picked twice, every range
// honours its count while enough questions nobody took remain (otherwise it
// takes all of them), and every pick is one of its own candidates.
TEST_F(DrawTest, AQuestionIsPickedOnceInAWholeDraw) {
  const std::vector<ExamPointRange> ranges = {
      row(RangeKind::Chapter, "第一章", "选择题", "0-4", "9", "3"),     // 1 2 3 6 6 7
      row(RangeKind::Section, "第一节", "选择题", "0-4", "9", "2"),     // 1 2 5 6 6
      row(RangeKind::KnowledgePoint, "集合", "选择题", "0-9", "9", "5"),  // 1 2 6
      row(RangeKind::KnowledgePoint, "函数", "选择题", "0-9", "0", "1"),  // 5
      row(RangeKind::Chapter, "第一章", "选择题", "0-4", "9", "3"),     // the first again
  };
  // Every range's candidates are written one after another, even those of the repeated fifth
  // range.
  const QStringList expectedCandidates = {
      u("1.doc"), u("2.doc"), u("3.doc"), u("6.doc"), u("6.doc"), u("7.doc"),  //
      u("1.doc"), u("2.doc"), u("5.doc"), u("6.doc"), u("6.doc"),              //
      u("1.doc"), u("2.doc"), u("6.doc"),                                      //
      u("5.doc"),                                                              //
      u("1.doc"), u("2.doc"), u("3.doc"), u("6.doc"), u("6.doc"), u("7.doc")};
  for (std::uint32_t seed = 0; seed < 200; ++seed) {
    SCOPED_TRACE(seed);
    setDrawSeedForTests(seed);
    const DrawResult result = draw(ranges);
    ASSERT_EQ(result.ranges.size(), ranges.size());
    const QStringList records = drawRecords(drawTablePath());
    QStringList all;
    for (const QString& r : records) all << r.mid(2);
    ASSERT_EQ(all, expectedCandidates);  // the table keeps every candidate, range by range
    // Each first record number adds up the earlier ranges' candidate counts: 1, 1+6=7, 7+5=12,
    // 12+3=15 and 15+1=16.
    const int firsts[] = {1, 7, 12, 15, 16};
    for (size_t i = 0; i < ranges.size(); ++i) EXPECT_EQ(result.ranges[i].firstCandidate, firsts[i]);

    QSet<QString> taken;
    size_t picked = 0;
    for (size_t i = 0; i < ranges.size(); ++i) {
      const RangeDraw& r = result.ranges[i];
      const QStringList own = candidates(result, static_cast<int>(i));
      // Earlier ranges' picks leave fewer open questions, and the expected count is the smaller of
      // the request and those. For example, if range 1 took 5.doc, range 3 (函数) expects 0. Range 2
      // asks for 5 but can never have more than 3.
      QSet<QString> open(own.begin(), own.end());
      open.subtract(taken);
      const qint64 wanted = std::min<qint64>(requestedPicks(ranges[i]), open.size());
      EXPECT_EQ(static_cast<qint64>(r.picks.size()), wanted) << "range " << i;
      for (int p : r.picks) {
        ASSERT_GE(p, r.firstCandidate);
        ASSERT_LT(p, r.firstCandidate + r.candidates);
        const QString question = records.at(p - 1).mid(2);
        EXPECT_FALSE(taken.contains(question)) << question.toStdString();
        taken.insert(question);
      }
      picked += r.picks.size();
    }
    // The total of 1: flags across the table equals the picks of all ranges.
    EXPECT_EQ(records.filter(QRegularExpression(u("^1:"))).size(), static_cast<int>(picked));
    EXPECT_EQ(taken.size(), static_cast<int>(picked));
  }
}

TEST_F(DrawTest, EveryQuestionCanBeDrawnAndTheSeedRepeatsADraw) {
  const ExamPointRange one = row(RangeKind::Chapter, "第一章", "选择题", "0-4", "9", "1");
  std::set<int> seen;
  for (std::uint32_t seed = 0; seed < 60; ++seed) {
    setDrawSeedForTests(seed);
    seen.insert(draw({one}).ranges[0].picks.at(0));
  }
  // 6.doc stands at 4 and 5 and is picked by its first record.
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 6}));

  // Resetting the seed to the same value must repeat the same three picks in the same order.
  const ExamPointRange three = row(RangeKind::Chapter, "第一章", "选择题", "0-4", "9", "3");
  setDrawSeedForTests(7u);
  const std::vector<int> picks = draw({three}).ranges[0].picks;
  setDrawSeedForTests(7u);
  EXPECT_EQ(draw({three}).ranges[0].picks, picks);
}

TEST_F(DrawTest, ADrawThatCannotOpenTheQuestionTableKeepsThePreviousDraw) {
  draw({row(RangeKind::Chapter, "第一章", "选择题", "3-3", "9", "1")});
  const QStringList before = drawRecords(drawTablePath());
  ASSERT_EQ(before, QStringList{u("1:3.doc")});

  // The question table path points nowhere, so neither table is used.
  const DrawResult result = drawQuestions({row(RangeKind::Chapter, "第一章", "选择题", "0-9", "9", "2")},
                                          s + u("/nowhere"), drawTablePath());
  EXPECT_FALSE(result.tablesOpened);
  EXPECT_EQ(drawRecords(drawTablePath()), before);
  // A failed draw also leaves no table current.
  EXPECT_FALSE(table::tables().hasCurrentTable());
}

// Questions are told apart by their text alone: not by where its characters
// are, not by the kind of value, and not by the tag they are sorted by, which
// two different texts can share.
TEST(QuestionNumbers, NumbersByTextInTheOrderFirstAdded) {
  // The two texts differ but share one tag.
  const std::array<QString, 2> clash = testsupport::textsSharingATag();
  ASSERT_FALSE(clash[0].isEmpty());
  ASSERT_EQ(text::TextViewSet::tagOf(clash[0]), text::TextViewSet::tagOf(clash[1]));

  const QString one = u("1.doc");
  // A deque keeps each element's address as more are pushed, which the address check on
  // addedDocument relies on.
  std::deque<table::Value> records;  // as a table holds them: each in place
  for (const table::Value& v :
       {table::Value(one), table::Value(clash[1]), table::Value(one), table::Value(QString(one.constData(), one.size())),
        table::Value(u("1") + u(".doc")), table::Value(clash[0]), table::Value(12), table::Value(u("12")),
        table::Value(), table::Value(QString()), table::Value(QString(clash[1].constData(), clash[1].size())),
        table::Value(u("题目")), table::Value(u("题") + u("目"))})
    records.push_back(v);
  records.back().textTag();  // a tag already worked out counts the same
  QuestionNumbers numbers;
  for (const table::Value& v : records) numbers.add(v);
  numbers.number();
  // The expected numbers follow the order in which texts first appear. Every form of 1.doc gets 0,
  // clash[1] gets 1, and clash[0] gets 2 despite the shared tag. The integer 12 and the text "12"
  // share 3, a null Value and an empty QString share 4, and 题目 gets 5.
  const std::vector<std::uint32_t> expected = {0, 1, 0, 0, 0, 2, 3, 3, 4, 4, 1, 5, 5};
  ASSERT_EQ(numbers.added(), expected.size());
  for (size_t r = 0; r < expected.size(); ++r) EXPECT_EQ(numbers.numberOf(r), expected[r]) << r;
  // Each text appears once, in the order it was first numbered. An integer value is listed by its
  // text.
  EXPECT_EQ(numbers.texts(), (std::vector<QString>{one, clash[1], clash[0], u("12"), QString(), u("题目")}));
  // The address comparison shows addedDocument returns the stored value itself.
  EXPECT_EQ(&numbers.addedDocument(1), &records[1]);
}

TEST(RangeList, EmptyWhenNoRowOrTheFirstHasNoName) {
  const ExamPointRange named{u("第一章"), {}, {}, {}, {}, 2};
  const ExamPointRange unnamed{{}, u("选择题"), u("1"), u("0-4"), u("0"), 2};
  // Only the first row's name is looked at: a named second row does not count.
  EXPECT_TRUE(isRangeListEmpty({}));
  EXPECT_TRUE(isRangeListEmpty({unnamed, named}));
  EXPECT_FALSE(isRangeListEmpty({named, unnamed}));
}

TEST(RangeList, DifficultyCellFromLabelsAndBack) {
  struct Case {
    const char* from;
    const char* to;
    const char* cell;
    int lowest, highest;
  };
  // The cell joins both labels with "-" as they are. A bound is the label's leading number, or 0
  // when it has none: 1较易 gives 1, 难 gives 0 and 9x gives 9.
  const std::vector<Case> cases = {{"1较易", "3较难", "1-3", 1, 3},
                                   {"0容易", "", "0-", 0, 0},
                                   {"", "", "-", 0, 0},
                                   {"难", "9x", "难-9", 0, 9}};
  for (const Case& c : cases) {
    const QString cell = difficultyRangeText(u(c.from), u(c.to));
    EXPECT_EQ(cell, u(c.cell));
    // Parsing the cell back with kind 2 must yield the same bounds that difficultyBound reads from
    // each label.
    const RangeCriteria r = criteriaOfRow({{}, {}, {}, cell, {}, 2});
    EXPECT_EQ(r.lowestDifficulty, c.lowest) << c.cell;
    EXPECT_EQ(r.highestDifficulty, c.highest) << c.cell;
    EXPECT_EQ(difficultyBound(u(c.from)), c.lowest);
  }
}

}  // namespace
}  // namespace quorlin::wizard
