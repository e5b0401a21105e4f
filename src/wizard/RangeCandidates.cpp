#include "wizard/RangeCandidates.h"

#include <algorithm>

#include "bank/BankLayout.h"
#include "platform/text/Numbers.h"

namespace quorlin::wizard {
namespace {

// 难度 within both bounds (included) and 次数 at most the limit.
bool withinLimits(const RangeCriteria& c, double difficulty, double drawCount) {
  return drawCount - static_cast<double>(c.maxDraws) <= text::kNumberTolerance &&
         difficulty - c.lowestDifficulty >= -text::kNumberTolerance &&
         difficulty - c.highestDifficulty <= text::kNumberTolerance;
}

}  // namespace

bool meetsRange(const RangeCriteria& c, const QuestionFacts& r) {
  const QString* field = nullptr;
  switch (c.kind) {
    case static_cast<int>(RangeKind::Chapter): field = &r.chapter; break;
    case static_cast<int>(RangeKind::Section): field = &r.section; break;
    case static_cast<int>(RangeKind::KnowledgePoint): field = &r.knowledgePoint; break;
    default: return false;
  }
  return *field == c.name && r.type == c.type && withinLimits(c, r.difficulty, r.drawCount);
}

RecordRangeTests::RecordRangeTests(const std::vector<RangeCriteria>& ranges, const table::TableEngine& engine)
    : difficultyField_(engine.fieldNumber(bank::kDifficulty)), drawCountField_(engine.fieldNumber(bank::kDrawCount)) {
  const int typeField = engine.fieldNumber(bank::kQuestionType);
  for (const RangeCriteria& c : ranges) {
    Test test{c};
    if (const std::optional<QString> field = rangeField(c.kind)) {
      test.type = textPosition(typeField, c.type);
      test.name = textPosition(engine.fieldNumber(*field), c.name);
    }
    tests_.push_back(test);
  }
  answers_.resize(texts_.size());
}

int RecordRangeTests::textPosition(int field, const QString& text) {
  for (size_t k = 0; k < texts_.size(); ++k)
    if (texts_[k].first == field && texts_[k].second.toText() == text) return static_cast<int>(k);
  texts_.emplace_back(field, table::Value(text));
  return static_cast<int>(texts_.size()) - 1;
}

bool RecordRangeTests::sameText(const table::Record& r, int position) const {
  signed char& answer = answers_[static_cast<size_t>(position)];
  if (answer < 0) {
    // Compared where the record holds it: a copy would cost more than the test.
    const auto& [field, text] = texts_[static_cast<size_t>(position)];
    const table::Value& value = r.field(field);
    answer = (value.kind() == table::Value::Kind::Text ? value == text : value.toText() == text.toText()) ? 1 : 0;
  }
  return answer != 0;
}

const std::vector<size_t>& RecordRangeTests::covering(const table::Record& r) const {
  covering_.clear();
  std::fill(answers_.begin(), answers_.end(), static_cast<signed char>(-1));
  // The numbers stand further into the record: read only for a record some
  // range names, most records are passed over sooner.
  bool numbersRead = false;
  double difficulty = 0, drawCount = 0;
  for (size_t k = 0; k < tests_.size(); ++k) {
    const Test& t = tests_[k];
    if (t.type < 0 || !sameText(r, t.name) || !sameText(r, t.type)) continue;
    if (!numbersRead) {
      difficulty = r.field(difficultyField_).toNumber();
      drawCount = r.field(drawCountField_).toNumber();
      numbersRead = true;
    }
    if (withinLimits(t.criteria, difficulty, drawCount)) covering_.push_back(k);
  }
  return covering_;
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
