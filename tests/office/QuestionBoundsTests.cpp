// Where a question starts and ends: paragraph openings and block kinds, without an office.
#include <gtest/gtest.h>

#include "platform/office/QuestionBounds.h"

namespace quorlin::office {
namespace {

// One-letter names keep the expected kind rows below aligned with their paragraphs.
constexpr BlockKind O = BlockKind::Other;
constexpr BlockKind Q = BlockKind::QuestionStart;
constexpr BlockKind H = BlockKind::SectionHeading;

// Each case gives a list label, the paragraph text and the expected opening; an empty label means
// the number must come from the typed text. A default Opening means no recognised opening, as for
// "2．5 个苹果", while "2. 5 个苹果" with a space is expected to read as number 2.
TEST(QuestionBounds, ReadsHowAParagraphOpens) {
  using K = OpeningKind;
  struct Case {
    const char* label;
    const char* text;
    Opening opening;
  } cases[] = {
      {"", "1. 题", {K::Number, 1}},
      {"", "12．题", {K::Number, 12}},
      {"", "3、题", {K::Number, 3}},
      {"", "4)题", {K::Number, 4}},
      {"", "5）题", {K::Number, 5}},
      {"", "（6）题", {K::BracketedNumber, 6}},
      {"", "(7)题", {K::BracketedNumber, 7}},
      {"", "（ 8 ）题", {K::BracketedNumber, 8}},
      {"", "  8. 缩进的题", {K::Number, 8}},
      {"", "\u3000９．全角", {K::Number, 9}},
      {"", "１２．全角两位", {K::Number, 12}},
      {"", "10. 一袋面粉重 25 千克，", {K::Number, 10}},
      {"", "0.5 千克的面粉可以做几个馒头？", {}},
      {"", "3.14 是圆周率的近似值", {}},
      {"", "2．5 个苹果", {}},
      {"", "2. 5 个苹果", {K::Number, 2}},
      {"", "二、填空题", {K::SectionHeading, 0}},
      {"", "十二、解答题", {K::SectionHeading, 0}},
      {"", "一、", {K::SectionHeading, 0}},
      {"", "A. 4  B. 6", {}},
      {"", "2008年", {}},
      {"", "（A）选项", {}},
      {"", "", {}},
      {"", "1 没有标点", {}},
      {"", "第一、", {}},
      // Writer's list numbering: the label counts as typed text would.
      {"3.", "一袋面粉重多少？", {K::Number, 3}},
      {"3.", "5 千克的面粉", {K::Number, 3}},
      {"（2）", "求 W 的方程；", {K::BracketedNumber, 2}},
      {"二、", "填空题", {K::SectionHeading, 0}},
      {"•", "列表项", {}},
      {"第1题", "题", {}},
  };
  // The label and text are streamed on failure so the broken case can be found.
  for (const auto& c : cases)
    EXPECT_EQ(openingOf(QString::fromUtf8(c.text), QString::fromUtf8(c.label)), c.opening)
        << c.label << " | " << c.text;
}

// Openings are read without labels and given to kindsOf as one sequence. A bracketed number is
// expected to start a question only when it continues the current numbering: after "17．", "（1）"
// and "（2）" are parts while "18．" starts the next question, and after "（5）" a "（1）" is a part but
// "（6）" is a question.
TEST(QuestionBounds, BracketedNumbersStartQuestionsOnlyWhereTheyContinueTheNumbers) {
  struct Case {
    const char* name;
    std::vector<const char*> paragraphs;
    std::vector<BlockKind> kinds;
  } cases[] = {
      {"parts under a typed number",
       {"17．在直角坐标系中，已知点 W。", "（1）求 W 的方程；", "（2）证明直线过定点。", "18．计算："},
       {Q, O, O, Q}},
      {"bracketed questions with nothing before them", {"（1）题一", "（2）题二", "（3）题三"}, {Q, Q, Q}},
      {"a bracketed number after a typed one", {"5)题五", "（6）题六", "（7）题七"}, {Q, Q, Q}},
      {"parts of a bracketed question", {"（5）题五", "（1）小题", "（2）小题", "（6）题六"}, {Q, O, O, Q}},
      {"parts of question 1 run on past its number plus one",
       {"1. 题一", "（1）小题", "（2）小题", "（3）小题", "2. 题二"},
       {Q, O, O, O, Q}},
      {"a heading starts the numbers afresh",
       {"一、选择题", "1. 题一", "（1）小题", "二、填空题", "（1）题", "（2）题"},
       {H, Q, O, H, Q, Q}},
      {"decimals inside a question",
       {"10. 一袋面粉重 25 千克，", "0.5 千克的面粉可以做几个馒头？", "11. 下一题"},
       {Q, O, Q}},
  };
  for (const auto& c : cases) {
    std::vector<Opening> openings;
    for (const char* p : c.paragraphs) openings.push_back(openingOf(QString::fromUtf8(p)));
    EXPECT_EQ(kindsOf(openings), c.kinds) << c.name;
  }
}

// For each anchor position, kindsOf over the tail alone must equal the whole document's kinds from
// that index on; the leading "（1）" is expected not to be an anchor, the typed "5、" to be one.
TEST(QuestionBounds, ReadingFromAnAnchorGivesTheKindsOfReadingFromTheStart) {
  const char* paragraphs[] = {"（1）题一", "（2）题二", "（1）小题", "（2）小题", "5、题五",
                              "（1）小题", "（6）题六", "二、解答题", "（1）题"};
  std::vector<Opening> openings;
  for (const char* p : paragraphs) openings.push_back(openingOf(QString::fromUtf8(p)));
  const std::vector<BlockKind> whole = kindsOf(openings);
  for (size_t from = 0; from < openings.size(); ++from) {
    if (!isAnchor(openings[from])) continue;
    const std::vector<Opening> tail(openings.begin() + static_cast<long>(from), openings.end());
    EXPECT_EQ(kindsOf(tail), std::vector<BlockKind>(whole.begin() + static_cast<long>(from), whole.end())) << from;
  }
  EXPECT_FALSE(isAnchor(openings[0]));
  EXPECT_TRUE(isAnchor(openings[4]));
}

// Spans are inclusive first and last blocks: the question at 4 runs through 6 because block 7 is a
// heading, and block 9, the last, gives {9, 9}. Blocks before the first question, headings, blocks
// after a heading with no new question, and indices outside 0..9 give nullopt.
TEST(QuestionBounds, FindsTheQuestionHoldingABlock) {
  //                              0  1  2  3  4  5  6  7  8  9
  const std::vector<BlockKind> doc{O, H, Q, O, Q, O, O, H, O, Q};
  struct Case {
    int at;
    std::optional<BlockSpan> span;
  } cases[] = {
      {0, std::nullopt},        {1, std::nullopt}, {2, BlockSpan{2, 3}}, {3, BlockSpan{2, 3}},
      {4, BlockSpan{4, 6}},     {6, BlockSpan{4, 6}}, {7, std::nullopt},  {8, std::nullopt},
      {9, BlockSpan{9, 9}},     {10, std::nullopt}, {-1, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(questionAt(doc, c.at), c.span) << c.at;
}

// questionAfter skips the rest of the current question: from 5, inside 4..6, it finds 9..10, and
// from 0 or 1, before any question, it finds the first at 2..3. The last question and an empty
// document have nothing after.
TEST(QuestionBounds, FindsTheNextQuestionAfterTheCurrentOne) {
  const std::vector<BlockKind> doc{O, H, Q, O, Q, O, O, H, O, Q, O};
  struct Case {
    int at;
    std::optional<BlockSpan> span;
  } cases[] = {
      {0, BlockSpan{2, 3}}, {1, BlockSpan{2, 3}}, {2, BlockSpan{4, 6}}, {3, BlockSpan{4, 6}},
      {5, BlockSpan{9, 10}}, {8, BlockSpan{9, 10}}, {9, std::nullopt}, {10, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(questionAfter(doc, c.at), c.span) << c.at;
  EXPECT_EQ(questionAfter({}, 0), std::nullopt);
}

}  // namespace
}  // namespace quorlin::office
