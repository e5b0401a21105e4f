// Where a question starts and ends, on block kinds alone.
#include <gtest/gtest.h>

#include "platform/office/QuestionBounds.h"

namespace quorlin::office {
namespace {

TEST(QuestionBounds, ClassifiesParagraphsByTheirOpening) {
  struct Case {
    const char* text;
    BlockKind kind;
  } cases[] = {
      {"1. 题", BlockKind::QuestionStart},       {"12．题", BlockKind::QuestionStart},
      {"3、题", BlockKind::QuestionStart},       {"4)题", BlockKind::QuestionStart},
      {"5）题", BlockKind::QuestionStart},       {"（6）题", BlockKind::QuestionStart},
      {"(7)题", BlockKind::QuestionStart},       {"  8. 缩进的题", BlockKind::QuestionStart},
      {"\u3000９．全角", BlockKind::QuestionStart}, {"二、填空题", BlockKind::SectionHeading},
      {"十二、解答题", BlockKind::SectionHeading}, {"一、", BlockKind::SectionHeading},
      {"A. 4  B. 6", BlockKind::Other},          {"2008年", BlockKind::Other},
      {"（A）选项", BlockKind::Other},           {"", BlockKind::Other},
      {"1 没有标点", BlockKind::Other},          {"第一、", BlockKind::Other},
  };
  for (const auto& c : cases)
    EXPECT_EQ(classifyParagraph(QString::fromUtf8(c.text)), c.kind) << c.text;
}

constexpr BlockKind O = BlockKind::Other;
constexpr BlockKind Q = BlockKind::QuestionStart;
constexpr BlockKind H = BlockKind::SectionHeading;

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
