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
// range the candidates (every record the range covers) stand in
// question-table order. A question (题目) is picked at most once in the whole
// draw: a range picks among its candidates whose question no earlier pick
// has taken, one record per question, as many as it asks for when enough
// remain, otherwise all it can, and none when it asks for less than one.
// The question table is read once and the draw table written in one
// transaction. All tables are closed afterwards.
DrawResult drawQuestions(const std::vector<ExamPointRange>& ranges, const QString& questionTable,
                         const QString& drawTable);

}  // namespace quorlin::wizard
