#include "wizard/Draw.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "bank/BankLayout.h"
#include "platform/ProgramFolder.h"
#include "wizard/DrawRandom.h"
#include "wizard/QuestionNumbers.h"
#include "wizard/RangeCandidates.h"

namespace quorlin::wizard {
namespace {

// The draw table's records one after another: 选中 and 题目 of each.
using DrawRecords = table::BigVector<table::Value>;
constexpr size_t kDrawFields = 2;

// Every range's candidates, found in one pass over the question table: the
// records any range covers, in record order, with their questions (题目)
// numbered, and per range its candidates among them.
struct Candidates {
  std::vector<std::vector<std::uint32_t>> ofRange;
  QuestionNumbers records;
};

Candidates gatherCandidates(table::TableEngine& t, const std::vector<ExamPointRange>& ranges) {
  std::vector<RangeCriteria> criteria;
  for (const ExamPointRange& row : ranges) criteria.push_back(criteriaOfRow(row));
  const RecordRangeTests tests(criteria, t);
  Candidates out;
  out.ofRange.resize(ranges.size());
  const int document = t.fieldNumber(bank::kDocument);
  t.countMatching([&](const table::Record& r) {
    const std::vector<size_t>& covering = tests.covering(r);
    if (covering.empty()) return false;
    const auto record = static_cast<std::uint32_t>(out.records.added());
    out.records.add(r.field(document));
    for (size_t k : covering) out.ofRange[k].push_back(record);
    return false;
  });
  out.records.number();
  return out;
}

// Appends the range's candidates to the draw table's records and marks its
// picks there. `taken` tells the questions picked so far; `offeredBy` the
// last range (its number + 1) that offered each question.
RangeDraw drawRange(const Candidates& all, size_t rangeNumber, const ExamPointRange& row, DrawRecords& records,
                    std::vector<char>& taken, std::vector<size_t>& offeredBy) {
  RangeDraw range;
  range.firstCandidate = static_cast<int>(records.size() / kDrawFields) + 1;
  const std::vector<std::uint32_t>& candidates = all.ofRange[rangeNumber];
  range.candidates = static_cast<int>(candidates.size());
  for (const std::uint32_t record : candidates) {
    records.emplace_back(false);
    records.emplace_back(all.records.addedDocument(record));
  }

  // Offered to the picks: the first candidate of every question not taken,
  // so that a question filed under several knowledge points is not the
  // likelier for it. Positions among the candidates, in record order.
  std::vector<int> offered;
  for (size_t k = 0; k < candidates.size(); ++k) {
    const size_t question = all.records.numberOf(candidates[k]);
    if (offeredBy[question] == rangeNumber + 1) continue;
    offeredBy[question] = rangeNumber + 1;
    if (!taken[question]) offered.push_back(static_cast<int>(k));
  }

  const qint64 wanted = std::min<qint64>(requestedPicks(row), static_cast<qint64>(offered.size()));
  if (wanted < 1) return range;
  seedDrawGenerator();
  // Each pick draws among the entries not picked yet (they stand from k on).
  const int last = static_cast<int>(offered.size()) - 1;
  for (int k = 0; k < wanted; ++k) {
    std::swap(offered[static_cast<size_t>(k)], offered[static_cast<size_t>(drawBetween(k, last))]);
    const int position = offered[static_cast<size_t>(k)];
    range.picks.push_back(range.firstCandidate + position);
    records[static_cast<size_t>(range.firstCandidate - 1 + position) * kDrawFields] = table::Value(true);
    taken[all.records.numberOf(candidates[static_cast<size_t>(position)])] = 1;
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
    const Candidates candidates = gatherCandidates(t, ranges);
    // The question table stays as it is until the records below are made:
    // they copy its 题目 values.
    std::vector<char> taken(candidates.records.size(), 0);
    std::vector<size_t> offeredBy(candidates.records.size(), 0);
    DrawRecords records;
    size_t total = 0;
    for (const std::vector<std::uint32_t>& c : candidates.ofRange) total += c.size();
    records.reserve(total * kDrawFields);
    for (size_t k = 0; k < ranges.size(); ++k)
      result.ranges.push_back(drawRange(candidates, k, ranges[k], records, taken, offeredBy));
    t.selectTable(kDrawTableAlias);
    t.replaceAllRecords(std::move(records), kDrawFields);
  }
  t.closeAllTables();
  return result;
}

}  // namespace quorlin::wizard
