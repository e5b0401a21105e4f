/*
 * Turns a range-list row's cell texts into what the candidate test needs. The row value picks the
 * tested field, the difficulty bounds come from single characters of the 难度范围 cell, and counts are
 * read as whole numbers.
 */
#include "wizard/ExamPointRange.h"

#include "bank/BankLayout.h"
#include "platform/text/Numbers.h"

namespace quorlin::wizard {

std::optional<QString> rangeField(int kind) {
  switch (kind) {
    case static_cast<int>(RangeKind::Chapter): return bank::kChapter;
    case static_cast<int>(RangeKind::Section): return bank::kSection;
    case static_cast<int>(RangeKind::KnowledgePoint): return bank::kKnowledgePoint;
    default: return std::nullopt;
  }
}

int difficultyBound(const QString& text) {
  return static_cast<int>(text::readWholeNumber(text.left(1)));
}

QString difficultyRangeText(const QString& fromLabel, const QString& toLabel) {
  // Only the first character of each label is kept, so the cell reads like "2-4".
  return fromLabel.left(1) + QLatin1Char('-') + toLabel.left(1);
}

RangeCriteria criteriaOfRow(const ExamPointRange& row) {
  RangeCriteria c;
  c.kind = row.kind;
  c.name = row.name;
  c.type = row.type;
  c.lowestDifficulty = difficultyBound(row.difficulty);
  // For "2-4", left(1) in difficultyBound gives 2 and right(1) here gives 4.
  c.highestDifficulty = difficultyBound(row.difficulty.right(1));
  c.maxDraws = text::readWholeNumber(row.maxDraws);
  return c;
}

qint64 requestedPicks(const ExamPointRange& row) { return text::readWholeNumber(row.count); }

}  // namespace quorlin::wizard
