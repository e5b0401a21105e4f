#pragma once
// A row of the wizard's range list and what it asks of a question record
// (the test itself: RangeCandidates.h).
#include <QString>

#include <optional>


namespace quorlin::wizard {

// The row value: the number of the question field the range tests.
enum class RangeKind : int { Chapter = 2, Section = 3, KnowledgePoint = 4 };

// The question field a row value names (章, 节, 知识点); nullopt for any
// other value, which covers no record.
std::optional<QString> rangeField(int kind);

// One row as the list holds it: five cell texts and the row value.
struct ExamPointRange {
  QString name;        // 考点范围
  QString type;        // 题型
  QString count;       // 数量, as typed
  QString difficulty;  // 难度范围, "lowest-highest"
  QString maxDraws;    // 次数限制, as typed
  int kind = 0;        // RangeKind, or whatever the row carries
};

// What one range asks of a question record.
struct RangeCriteria {
  int kind = 0;
  QString name;
  QString type;
  int lowestDifficulty = 0;
  int highestDifficulty = 0;
  qint64 maxDraws = 0;
};

// The criteria a row stands for: the difficulty bounds are the first and
// the last character of its 难度范围 cell.
RangeCriteria criteriaOfRow(const ExamPointRange& row);
// How many picks a row asks for (数量 read as a number, cut to its integer part).
qint64 requestedPicks(const ExamPointRange& row);

// The cell text of 难度范围 from the two difficulty labels.
QString difficultyRangeText(const QString& fromLabel, const QString& toLabel);
// A difficulty bound from a label or a cell character: its first character
// read as a number (empty or not a digit reads 0).
int difficultyBound(const QString& text);

}  // namespace quorlin::wizard
