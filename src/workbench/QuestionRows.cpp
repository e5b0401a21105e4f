#include "workbench/QuestionRows.h"

#include <QHash>

#include <functional>

#include "bank/BankLayout.h"
#include "bank/CatalogueCascade.h"
#include "bank/QuestionRules.h"
#include "platform/table/Conditions.h"

namespace quorlin::workbench {

using table::tables;

namespace {

// A field's text. 难度 and 次数 are small numbers repeated over the whole
// bank: their texts are made once and shared by every row.
QString cellText(const table::Value& value) {
  constexpr std::int64_t kShared = 256;
  if (value.kind() == table::Value::Kind::Integer) {
    static const std::vector<QString> shared = [] {
      std::vector<QString> texts;
      for (std::int64_t n = 0; n < kShared; ++n) texts.push_back(QString::number(n));
      return texts;
    }();
    const std::int64_t n = value.toInteger();
    if (n >= 0 && n < kShared) return shared[static_cast<std::size_t>(n)];
  }
  return value.toText();
}

// Walks every record of the current table once, in table order, handing each
// to `visit`; the cursor stays where it was.
void forEachRecord(table::TableEngine& t, const std::function<void(const table::Record&)>& visit) {
  t.countMatching([&visit](const table::Record& r) {
    visit(r);
    return false;
  });
}

}  // namespace

QuestionRow questionRowOf(const table::Record& record, bool withCheck) {
  QuestionRow row;
  const int fields = record.fieldCount();
  const int columns = std::min(fields - 1, kQuestionColumnCount);
  for (int k = 1; k <= columns; ++k) row.cells[static_cast<std::size_t>(k - 1)] = cellText(record.field(k));
  if (withCheck && fields > 0) row.checked = record.field(fields).toBool();
  return row;
}

QStringList questionColumnTitles(const QString& questionTable) {
  QStringList titles;
  auto& t = tables();
  if (!t.openTable(questionTable)) return titles;
  for (int j = 1; j < t.fieldCount(); ++j) titles << t.fieldName(j);
  t.closeTable();
  return titles;
}

std::vector<QuestionRow> listMatching(const QString& questionTable,
                                      const table::ConditionRoutine& condition) {
  std::vector<QuestionRow> rows;
  auto& t = tables();
  if (!t.openTable(questionTable)) return rows;
  // Room for the whole table up front: a listing of every question must not
  // move its rows again and again. Pages never written are never touched.
  rows.reserve(static_cast<std::size_t>(t.recordCount()));
  forEachRecord(t, [&](const table::Record& r) {
    if (condition(r)) rows.push_back(questionRowOf(r));
  });
  t.closeTable();
  return rows;
}

std::vector<QuestionRow> listByFieldValues(const QString& questionTable, const QString& field,
                                           const QStringList& texts) {
  std::vector<QuestionRow> rows;
  auto& t = tables();
  if (!t.openTable(questionTable)) return rows;
  // One pass sorts the matching records into a group per text; the groups
  // then follow each other as the texts do (a text named twice, twice).
  QHash<QString, std::size_t> groupOf;
  for (const QString& text : texts)
    if (!groupOf.contains(text)) groupOf.insert(text, static_cast<std::size_t>(groupOf.size()));
  std::vector<std::vector<QuestionRow>> groups(static_cast<std::size_t>(groupOf.size()));
  const int number = t.fieldNumber(field);  // 0, a null field, when there is none
  forEachRecord(t, [&](const table::Record& r) {
    const auto at = groupOf.constFind(r.field(number).toText());
    if (at != groupOf.cend()) groups[*at].push_back(questionRowOf(r));
  });
  t.closeTable();
  std::size_t total = 0;
  for (const QString& text : texts) total += groups[groupOf.value(text)].size();
  rows.reserve(total);
  for (const QString& text : texts) {
    const std::vector<QuestionRow>& group = groups[groupOf.value(text)];
    rows.insert(rows.end(), group.begin(), group.end());
  }
  return rows;
}

QStringList knowledgePointChoices(const QString& catalogueTable) {
  QStringList choices = bank::catalogueKnowledgePoints(catalogueTable).value_or(QStringList());
  choices << bank::kUndefinedKnowledgePoint;
  return choices;
}

QString searchKeyword(const QString& answer) { return bank::removeSpaces(answer); }

}  // namespace quorlin::workbench
