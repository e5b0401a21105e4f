#include "wizard/ExamPointRange.h"

#include "bank/BankLayout.h"
#include "platform/table/Conditions.h"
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
  return fromLabel.left(1) + QLatin1Char('-') + toLabel.left(1);
}

RangeCriteria criteriaOfRow(const ExamPointRange& row) {
  RangeCriteria c;
  c.kind = row.kind;
  c.name = row.name;
  c.type = row.type;
  c.lowestDifficulty = difficultyBound(row.difficulty);
  c.highestDifficulty = difficultyBound(row.difficulty.right(1));
  c.maxDraws = text::readWholeNumber(row.maxDraws);
  return c;
}

qint64 requestedPicks(const ExamPointRange& row) { return text::readWholeNumber(row.count); }

table::ConditionRoutine rangeCondition(const RangeCriteria& criteria) {
  const std::optional<QString> field = rangeField(criteria.kind);
  if (!field) return [](const table::Record&) { return false; };
  return table::allOf({
      table::textEquals(*field, criteria.name),
      table::textEquals(bank::kQuestionType, criteria.type),
      table::numberAtMost(bank::kDrawCount, static_cast<double>(criteria.maxDraws)),
      table::numberAtLeast(bank::kDifficulty, criteria.lowestDifficulty),
      table::numberAtMost(bank::kDifficulty, criteria.highestDifficulty),
  });
}

}  // namespace quorlin::wizard
