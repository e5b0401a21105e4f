/*
 * Two bulk edits of the question table, both selecting records by text equality on one field. Each
 * opens the table, acts on the matching records and closes the table before returning.
 */
#include "bank/QuestionEdits.h"

#include "platform/table/Conditions.h"
#include "platform/table/TableEngine.h"

namespace quorlin::bank {

using table::tables;

int replaceFieldText(const QString& questionTable, const QString& field, const QString& oldText,
                     const QString& newText) {
  auto& t = tables();
  if (field.isEmpty() || !t.openTable(questionTable)) return -1;
  // replaceMatching's count is passed on unchanged, a failure value included.
  int changed = t.replaceMatching(table::textEquals(field, oldText), {{field, table::Value(newText)}});
  t.closeTable();
  return changed;
}

int deleteRecordsWithText(const QString& questionTable, const QString& field, const QString& text) {
  auto& t = tables();
  if (!t.openTable(questionTable)) return -1;
  // With an empty field nothing is marked, but the purge below still runs and removes records that
  // were already marked deleted.
  int marked = field.isEmpty() ? 0 : t.deleteRecords(table::textEquals(field, text));
  int removed = t.purgeDeleted();
  t.closeTable();
  // A failed marking gives -1 even though the purge has run.
  return marked < 0 ? -1 : removed;
}

}  // namespace quorlin::bank
