/*
 * Opens the question table, sets 预览 in each record whose 题目 equals the document, closes the table
 * and returns replaceMatching's count, or -1 when the table cannot open.
 */
#include "workbench/EditedQuestion.h"

#include "bank/BankLayout.h"
#include "platform/table/Conditions.h"
#include "platform/table/TableEngine.h"

namespace quorlin::workbench {

int rewriteQuestionPreview(const QString& questionTable, const QString& document, const QString& preview) {
  auto& t = table::tables();
  if (!t.openTable(questionTable)) return -1;
  const int n = t.replaceMatching(table::textEquals(bank::kDocument, document), {{bank::kPreview, table::Value(preview)}});
  t.closeTable();
  return n;
}

}  // namespace quorlin::workbench
