#include "wizard/Draw.h"

#include <algorithm>

#include "bank/BankLayout.h"
#include "platform/ProgramFolder.h"
#include "wizard/DrawRandom.h"

namespace quorlin::wizard {
namespace {

bool sameNumber(int a, int b) { return a == b; }

bool alreadyPicked(const std::vector<int>& picks, int r) {
  return std::any_of(picks.begin(), picks.end(), [r](int p) { return sameNumber(p, r); });
}

RangeDraw drawRange(table::TableEngine& t, const ExamPointRange& row) {
  RangeDraw range;
  const RangeCriteria criteria = criteriaOfRow(row);
  t.selectTable(kDrawTableAlias);
  range.firstCandidate = t.recordCount() + 1;

  if (rangeField(criteria.kind)) {
    const table::ConditionRoutine condition = rangeCondition(criteria);
    t.selectTable(kQuestionSourceAlias);
    t.goFirstRecord();
    while (!t.isPastLast() && t.findNextMatching(condition)) {
      const QString document = t.readField(bank::kDocument).toText();
      t.selectTable(kDrawTableAlias);
      t.appendRecord({table::Value(false), table::Value(document)});
      t.selectTable(kQuestionSourceAlias);
      t.skipRecords(1);
    }
  }

  t.selectTable(kDrawTableAlias);
  const int last = t.recordCount();
  range.candidates = last - range.firstCandidate + 1;
  // The redraw below ends only while unpicked candidates remain.
  const qint64 wanted = std::min<qint64>(requestedPicks(row), range.candidates);
  if (wanted < 1) return range;

  seedDrawGenerator();
  while (static_cast<qint64>(range.picks.size()) < wanted) {
    int r = drawBetween(range.firstCandidate, last);
    while (alreadyPicked(range.picks, r)) r = drawBetween(range.firstCandidate, last);
    range.picks.push_back(r);
    t.goToRecord(r);
    t.writeField(1, table::Value(true));
  }
  return range;
}

}  // namespace

QString drawTablePath() { return programFile(kDrawTableName); }

bool isRangeListEmpty(const std::vector<ExamPointRange>& ranges) {
  return ranges.empty() || ranges.front().name.isEmpty();
}

DrawResult drawQuestions(const std::vector<ExamPointRange>& ranges, const QString& questionTable,
                         const QString& drawTable) {
  DrawResult result;
  table::TableEngine& t = table::tables();
  if (t.openTable(questionTable, kQuestionSourceAlias) && t.openTable(drawTable, kDrawTableAlias)) {
    result.tablesOpened = true;
    t.selectTable(kDrawTableAlias);
    t.removeAllRecords();
    for (const ExamPointRange& row : ranges) result.ranges.push_back(drawRange(t, row));
  }
  t.closeAllTables();
  return result;
}

}  // namespace quorlin::wizard
