#include "workbench/QuestionRows.h"

#include "bank/BankLayout.h"
#include "bank/CatalogueCascade.h"
#include "bank/QuestionRules.h"
#include "platform/table/Conditions.h"

namespace quorlin::workbench {

using table::tables;

QuestionRow readQuestionRow(const table::TableEngine& engine, bool withCheck) {
  QuestionRow row;
  const int fields = engine.fieldCount();
  const int columns = std::min(fields - 1, kQuestionColumnCount);
  for (int k = 1; k <= columns; ++k) row.cells[static_cast<std::size_t>(k - 1)] = engine.readField(k).toText();
  if (withCheck && fields > 0) row.checked = engine.readField(fields).toBool();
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
  for (t.goFirstRecord(); t.findNextMatching(condition); t.skipRecords(1))
    rows.push_back(readQuestionRow(t));
  t.closeTable();
  return rows;
}

std::vector<QuestionRow> listByFieldValues(const QString& questionTable, const QString& field,
                                           const QStringList& texts) {
  std::vector<QuestionRow> rows;
  auto& t = tables();
  if (!t.openTable(questionTable)) return rows;
  for (const QString& text : texts) {
    const table::ConditionRoutine equal = table::textEquals(field, text);
    for (t.goFirstRecord(); t.findNextMatching(equal); t.skipRecords(1))
      rows.push_back(readQuestionRow(t));
  }
  t.closeTable();
  return rows;
}

QStringList knowledgePointChoices(const QString& catalogueTable) {
  QStringList choices = bank::catalogueKnowledgePoints(catalogueTable).value_or(QStringList());
  choices << bank::kUndefinedKnowledgePoint;
  return choices;
}

QString searchKeyword(const QString& answer) { return bank::removeSpaces(answer); }

}  // namespace quorlin::workbench
