#include "workbench/QuestionRows.h"

#include <QHash>

#include <functional>

#include "bank/BankLayout.h"
#include "bank/CatalogueCascade.h"
#include "bank/QuestionRules.h"
#include "platform/table/Conditions.h"
#include "workbench/ListedRows.h"

namespace quorlin::workbench {

using table::tables;

namespace {

// Walks every record of the current table once, in table order, handing each
// to `visit`; the cursor stays where it was.
void forEachRecord(table::TableEngine& t, const std::function<void(const table::Record&)>& visit) {
  t.countMatching([&visit](const table::Record& r) {
    visit(r);
    return false;
  });
}

}  // namespace

const QString* sharedNumberText(const table::Value& value) {
  constexpr std::int64_t kShared = 256;
  if (value.kind() != table::Value::Kind::Integer) return nullptr;
  static const std::vector<QString> shared = [] {
    std::vector<QString> texts;
    for (std::int64_t n = 0; n < kShared; ++n) texts.push_back(QString::number(n));
    return texts;
  }();
  const std::int64_t n = value.toInteger();
  return n >= 0 && n < kShared ? &shared[static_cast<std::size_t>(n)] : nullptr;
}

QString questionCellText(const table::Value& value) {
  if (const QString* shared = sharedNumberText(value)) return *shared;
  return value.toText();
}

QuestionRow questionRowOf(const table::Record& record, bool withCheck) {
  QuestionRow row;
  const int fields = record.fieldCount();
  const int columns = std::min(fields - 1, kQuestionColumnCount);
  for (int k = 1; k <= columns; ++k) row.cells[static_cast<std::size_t>(k - 1)] = questionCellText(record.field(k));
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

void listMatching(const QString& questionTable, const table::ConditionRoutine& condition, ListedRows& rows) {
  rows.clear();
  auto& t = tables();
  if (!t.openTable(questionTable)) return;
  // Room for the whole table: a list that keeps its room from one listing
  // to the next asks for it once.
  rows.reserve(t.recordCount());
  forEachRecord(t, [&](const table::Record& r) {
    if (condition(r)) rows.append(r);
  });
  t.closeTable();
}

void listByFieldValues(const QString& questionTable, const QString& field, const QStringList& texts,
                       ListedRows& rows) {
  rows.clear();
  auto& t = tables();
  if (!t.openTable(questionTable)) return;
  // One pass lists the matching records and notes each one's group; the
  // groups then follow each other as the texts do (a text named twice, twice).
  QHash<QString, std::size_t> groupOf;
  for (const QString& text : texts)
    if (!groupOf.contains(text)) groupOf.insert(text, static_cast<std::size_t>(groupOf.size()));
  std::vector<std::vector<int>> groups(static_cast<std::size_t>(groupOf.size()));
  const int number = t.fieldNumber(field);  // 0, a null field, when there is none
  forEachRecord(t, [&](const table::Record& r) {
    const auto at = groupOf.constFind(r.field(number).toText());
    if (at == groupOf.cend()) return;
    groups[*at].push_back(rows.size());
    rows.append(r);
  });
  t.closeTable();
  std::vector<int> order;
  for (const QString& text : texts) {
    const std::vector<int>& group = groups[groupOf.value(text)];
    order.insert(order.end(), group.begin(), group.end());
  }
  rows.arrange(order);
}

QStringList knowledgePointChoices(const QString& catalogueTable) {
  QStringList choices = bank::catalogueKnowledgePoints(catalogueTable).value_or(QStringList());
  choices << bank::kUndefinedKnowledgePoint;
  return choices;
}

QString searchKeyword(const QString& answer) { return bank::removeSpaces(answer); }

}  // namespace quorlin::workbench
