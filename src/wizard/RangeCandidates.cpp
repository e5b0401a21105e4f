#include "wizard/RangeCandidates.h"

#include <algorithm>

#include "bank/BankLayout.h"
#include "platform/text/Numbers.h"

namespace quorlin::wizard {

bool meetsRange(const RangeCriteria& c, const QuestionFacts& r) {
  const QString* field = nullptr;
  switch (c.kind) {
    case static_cast<int>(RangeKind::Chapter): field = &r.chapter; break;
    case static_cast<int>(RangeKind::Section): field = &r.section; break;
    case static_cast<int>(RangeKind::KnowledgePoint): field = &r.knowledgePoint; break;
    default: return false;
  }
  return *field == c.name && r.type == c.type &&
         r.drawCount - static_cast<double>(c.maxDraws) <= text::kNumberTolerance &&
         r.difficulty - c.lowestDifficulty >= -text::kNumberTolerance &&
         r.difficulty - c.highestDifficulty <= text::kNumberTolerance;
}

std::optional<QuestionRecords> QuestionRecords::readCurrent(table::TableEngine& engine) {
  if (!engine.hasCurrentTable()) return std::nullopt;
  const int chapter = engine.fieldNumber(bank::kChapter), section = engine.fieldNumber(bank::kSection),
            point = engine.fieldNumber(bank::kKnowledgePoint), type = engine.fieldNumber(bank::kQuestionType),
            difficulty = engine.fieldNumber(bank::kDifficulty), drawCount = engine.fieldNumber(bank::kDrawCount),
            document = engine.fieldNumber(bank::kDocument);
  QuestionRecords out;
  out.records_.reserve(static_cast<size_t>(engine.recordCount()));
  // One pass over the records in memory; the routine keeps what it sees.
  engine.countMatching([&](const table::Record& r) {
    out.records_.push_back({r.field(chapter).toText(), r.field(section).toText(), r.field(point).toText(),
                            r.field(type).toText(), r.field(document).toText(), r.field(difficulty).toNumber(),
                            r.field(drawCount).toNumber()});
    return false;
  });
  return out;
}

QuestionRecords QuestionRecords::read(const QString& questionTable) {
  table::TableEngine& t = table::tables();
  if (!t.openTable(questionTable)) return {};
  std::optional<QuestionRecords> records = readCurrent(t);
  t.closeTable();
  return records ? std::move(*records) : QuestionRecords();
}

std::vector<int> QuestionRecords::candidates(const RangeCriteria& criteria) const {
  std::vector<int> out;
  for (int i = 0; i < size(); ++i)
    if (meetsRange(criteria, at(i))) out.push_back(i);
  return out;
}

int QuestionRecords::countQuestions(const RangeCriteria& criteria) const {
  std::vector<const QString*> documents;
  for (const QuestionFacts& r : records_)
    if (meetsRange(criteria, r)) documents.push_back(&r.document);
  std::sort(documents.begin(), documents.end(), [](const QString* a, const QString* b) { return *a < *b; });
  const auto equal = [](const QString* a, const QString* b) { return *a == *b; };
  return static_cast<int>(std::unique(documents.begin(), documents.end(), equal) - documents.begin());
}

}  // namespace quorlin::wizard
