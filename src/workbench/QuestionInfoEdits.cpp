/*
 * Changes the question table for the attribute combos, the delete command and the draw-count
 * reset. Each function opens the shared tables() engine, works from the first record and closes
 * the table on every path before returning.
 */
#include "workbench/QuestionInfoEdits.h"

#include <QFile>

#include "bank/BankLayout.h"
#include "bank/QuestionRules.h"
#include "platform/table/Conditions.h"
#include "platform/table/TableEngine.h"

namespace quorlin::workbench {

using table::tables;
using table::Value;

bool rewriteQuestionInfo(const QString& questionTable, const QString& preview,
                         const QString& knowledgePoint, const QuestionInfo& info) {
  auto& t = tables();
  if (!t.openTable(questionTable)) return false;
  t.goFirstRecord();
  // Only the first record that matches preview and knowledge point is rewritten. False when there
  // is none or the write fails.
  bool ok = t.findNextMatching(bank::isDuplicateQuestion(preview, knowledgePoint));
  if (ok) {
    // Ten values in the table's field order; the two std::nullopt slots carry no new value.
    ok = t.modifyRecord({Value(info.course), Value(info.chapter), Value(info.section),
                         Value(info.knowledgePoint), std::nullopt, Value(info.type),
                         Value(info.level), Value(info.difficulty), std::nullopt,
                         Value(info.source)});
  }
  t.closeTable();
  return ok;
}

namespace {
// A 题目 names a file in the question folder, never a path elsewhere.
bool isPlainFileName(const QString& name) {
  return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".") &&
         name != QLatin1String("..");
}
}  // namespace

DeleteOutcome deleteQuestionRecord(const QString& questionTable, const QString& questionFolder,
                                   const QString& document, const QString& knowledgePoint) {
  auto& t = tables();
  // An empty 题目 is refused before the table is opened, so it never matches records with an empty
  // field.
  if (document.isEmpty() || !t.openTable(questionTable)) return DeleteOutcome::NotFound;
  t.goFirstRecord();
  const table::ConditionRoutine sameDocument = table::textEquals(bank::kDocument, document);
  if (!t.findNextMatching(
          table::allOf({sameDocument, table::textEquals(bank::kKnowledgePoint, knowledgePoint)}))) {
    t.closeTable();
    return DeleteOutcome::NotFound;
  }
  // A record marked but not purged counts as a failed write.
  if (!t.deleteRecords() || t.purgeDeleted() < 0) {
    t.closeTable();
    return DeleteOutcome::WriteFailed;
  }
  // The file is kept while any other record still names the same 题目. For example, a question filed
  // under two knowledge points keeps its document when one record goes.
  const bool stillNamed = t.countMatching(sameDocument) > 0;
  t.closeTable();
  if (stillNamed) return DeleteOutcome::RecordDeleted;
  if (isPlainFileName(document)) QFile::remove(bank::documentPath(questionFolder, document));
  return DeleteOutcome::QuestionDeleted;
}

int resetDrawCounts(const QString& questionTable) {
  auto& t = tables();
  if (!t.openTable(questionTable)) return -1;
  // Records already at 0 need no write: every record ends at 0 all the same.
  const int number = t.fieldNumber(bank::kDrawCount);
  const int changed = t.replaceMatching([number](const table::Record& r) { return r.field(number).toNumber() != 0; },
                                        {{bank::kDrawCount, Value(0)}});
  t.closeTable();
  return changed;
}

}  // namespace quorlin::workbench
