#pragma once
// The random draw: every range's candidates gathered into the draw table,
// then the range's number of them picked at random.
#include <QString>

#include <vector>

#include "wizard/ExamPointRange.h"

namespace quorlin::wizard {

// Aliases the draw opens its two tables under.
inline const QString kQuestionSourceAlias = QStringLiteral("数据源");
inline const QString kDrawTableAlias = QStringLiteral("临时库");

// The draw table of the program folder (temp.edb).
QString drawTablePath();

// True when the list has no range to draw: no row, or a first row without a
// range name.
bool isRangeListEmpty(const std::vector<ExamPointRange>& ranges);

// One range's share of the draw table.
struct RangeDraw {
  int firstCandidate = 0;  // record number of its first candidate
  int candidates = 0;      // its candidates stand at firstCandidate…+candidates-1
  std::vector<int> picks;  // record numbers picked, in picking order
};

struct DrawResult {
  bool tablesOpened = false;  // false: nothing drawn, the draw table as it was
  std::vector<RangeDraw> ranges;
};

// Empties the draw table and fills it range by range, in list order; within a
// range the candidates stand in question-table order. A range picks as many
// as it asks for, but never more than its candidates and none when it asks
// for less than one; no record is picked twice within a range. All tables
// are closed afterwards.
DrawResult drawQuestions(const std::vector<ExamPointRange>& ranges, const QString& questionTable,
                         const QString& drawTable);

}  // namespace quorlin::wizard
