#include "wizard/Draw.h"

#include <QSet>

#include <algorithm>
#include <utility>

#include "platform/ProgramFolder.h"
#include "wizard/DrawRandom.h"
#include "wizard/RangeCandidates.h"

namespace quorlin::wizard {
namespace {

using DrawRecords = std::vector<std::vector<table::Value>>;

// Appends the range's candidates to the draw table's records and marks its
// picks there; `taken` holds the questions (题目) picked so far.
RangeDraw drawRange(const QuestionRecords& questions, const ExamPointRange& row, DrawRecords& records,
                    QSet<QString>& taken) {
  RangeDraw range;
  range.firstCandidate = static_cast<int>(records.size()) + 1;
  const std::vector<int> candidates = questions.candidates(criteriaOfRow(row));
  range.candidates = static_cast<int>(candidates.size());
  for (int c : candidates) records.push_back({table::Value(false), table::Value(questions.at(c).document)});

  // Offered to the picks: the first candidate of every question not taken,
  // so that a question filed under several knowledge points is not the
  // likelier for it. Positions among the candidates, in record order.
  std::vector<int> byQuestion(candidates.size());
  for (size_t k = 0; k < byQuestion.size(); ++k) byQuestion[k] = static_cast<int>(k);
  auto document = [&](int k) -> const QString& { return questions.at(candidates[static_cast<size_t>(k)]).document; };
  std::stable_sort(byQuestion.begin(), byQuestion.end(), [&](int a, int b) { return document(a) < document(b); });
  std::vector<int> offered;
  for (size_t k = 0; k < byQuestion.size(); ++k) {
    const QString& question = document(byQuestion[k]);
    if ((k == 0 || document(byQuestion[k - 1]) != question) && !taken.contains(question)) offered.push_back(byQuestion[k]);
  }
  std::sort(offered.begin(), offered.end());

  const qint64 wanted = std::min<qint64>(requestedPicks(row), static_cast<qint64>(offered.size()));
  if (wanted < 1) return range;
  seedDrawGenerator();
  // Each pick draws among the entries not picked yet (they stand from k on).
  const int last = static_cast<int>(offered.size()) - 1;
  for (int k = 0; k < wanted; ++k) {
    std::swap(offered[static_cast<size_t>(k)], offered[static_cast<size_t>(drawBetween(k, last))]);
    const int position = offered[static_cast<size_t>(k)];
    range.picks.push_back(range.firstCandidate + position);
    records[static_cast<size_t>(range.firstCandidate - 1 + position)][0] = table::Value(true);
    taken.insert(document(position));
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
    QSet<QString> taken;
    DrawRecords records;
    for (const ExamPointRange& row : ranges) result.ranges.push_back(drawRange(questions, row, records, taken));
    t.selectTable(kDrawTableAlias);
    t.replaceAllRecords(records);
  }
  t.closeAllTables();
  return result;
}

}  // namespace quorlin::wizard
