#include "platform/office/QuestionBounds.h"

#include <QRegularExpression>

namespace quorlin::office {

BlockKind classifyParagraph(const QString& text) {
  static const QRegularExpression question(
      QStringLiteral("^[\\s\\x{3000}]*(?:[0-9０-９]+[.．、)）]|[（(][0-9０-９]+[）)])"));
  static const QRegularExpression heading(
      QStringLiteral("^[\\s\\x{3000}]*[一二三四五六七八九十百零〇]+、"));
  if (heading.match(text).hasMatch()) return BlockKind::SectionHeading;
  if (question.match(text).hasMatch()) return BlockKind::QuestionStart;
  return BlockKind::Other;
}

namespace {

int endOfQuestion(const std::vector<BlockKind>& blocks, int start) {
  int last = start;
  for (int i = start + 1; i < static_cast<int>(blocks.size()); ++i) {
    if (blocks[i] != BlockKind::Other) break;
    last = i;
  }
  return last;
}

}  // namespace

std::optional<BlockSpan> questionAt(const std::vector<BlockKind>& blocks, int index) {
  if (index < 0 || index >= static_cast<int>(blocks.size())) return std::nullopt;
  for (int i = index; i >= 0; --i) {
    if (blocks[i] == BlockKind::SectionHeading) return std::nullopt;
    if (blocks[i] == BlockKind::QuestionStart) return BlockSpan{i, endOfQuestion(blocks, i)};
  }
  return std::nullopt;
}

std::optional<BlockSpan> questionAfter(const std::vector<BlockKind>& blocks, int index) {
  if (index < 0 || index >= static_cast<int>(blocks.size())) return std::nullopt;
  int from = index + 1;
  if (const auto current = questionAt(blocks, index)) from = current->last + 1;
  for (int i = from; i < static_cast<int>(blocks.size()); ++i)
    if (blocks[i] == BlockKind::QuestionStart) return BlockSpan{i, endOfQuestion(blocks, i)};
  return std::nullopt;
}

}  // namespace quorlin::office
