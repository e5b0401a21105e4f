#include "wizard/Draw.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <utility>

#include "platform/ProgramFolder.h"
#include "wizard/DrawRandom.h"
#include "wizard/RangeCandidates.h"

namespace quorlin::wizard {
namespace {

using DrawRecords = std::vector<std::vector<table::Value>>;

// Per question (题目) met so far: whether a pick has taken it, and the last
// range that offered it to a pick.
struct QuestionState {
  bool taken = false;
  int offeredBy = -1;
};
using QuestionStates = QHash<QString, QuestionState>;

// Appends the range's candidates to the draw table's records and marks its
// picks there.
RangeDraw drawRange(const QuestionRecords& questions, int rangeIndex, const ExamPointRange& row, DrawRecords& records,
                    QuestionStates& state) {
  RangeDraw range;
  range.firstCandidate = static_cast<int>(records.size()) + 1;
  const std::vector<int> candidates = questions.candidates(criteriaOfRow(row));
  range.candidates = static_cast<int>(candidates.size());

  // Offered to the picks: the first candidate record of every question not
  // taken yet, so that a question filed under several knowledge points is
  // not the likelier for it. Record numbers in the draw table.
  std::vector<int> offered;
  QStringList questionOf;  // by offered entry
  for (size_t k = 0; k < candidates.size(); ++k) {
    const QString& document = questions.at(candidates[k]).document;
    records.push_back({table::Value(false), table::Value(document)});
    QuestionState& q = state[document];
    if (q.taken || q.offeredBy == rangeIndex) continue;
    q.offeredBy = rangeIndex;
    offered.push_back(range.firstCandidate + static_cast<int>(k));
    questionOf.push_back(document);
  }

  const qint64 wanted = std::min<qint64>(requestedPicks(row), static_cast<qint64>(offered.size()));
  if (wanted < 1) return range;
  seedDrawGenerator();
  // Each pick draws among the entries not picked yet (they stand from k on).
  const int last = static_cast<int>(offered.size()) - 1;
  for (int k = 0; k < wanted; ++k) {
    const int r = drawBetween(k, last);
    std::swap(offered[static_cast<size_t>(k)], offered[static_cast<size_t>(r)]);
    questionOf.swapItemsAt(k, r);
    range.picks.push_back(offered[static_cast<size_t>(k)]);
    records[static_cast<size_t>(offered[static_cast<size_t>(k)] - 1)][0] = table::Value(true);
    state[questionOf[k]].taken = true;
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
    t.selectTable(kQuestionSourceAlias);
    const QuestionRecords questions = QuestionRecords::readCurrent(t).value_or(QuestionRecords());
    QuestionStates state;
    DrawRecords records;
    for (size_t i = 0; i < ranges.size(); ++i)
      result.ranges.push_back(drawRange(questions, static_cast<int>(i), ranges[i], records, state));
    t.selectTable(kDrawTableAlias);
    t.replaceAllRecords(records);
  }
  t.closeAllTables();
  return result;
}

}  // namespace quorlin::wizard
