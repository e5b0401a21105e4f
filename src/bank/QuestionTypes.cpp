/*
 * Keeps the type list, the 题型 section of the subject's INI file and the question records of each
 * type in step when a type is added, deleted or renamed.
 */
#include "bank/QuestionTypes.h"

#include "bank/BankLayout.h"
#include "bank/QuestionEdits.h"
#include "bank/SubjectConfig.h"

namespace quorlin::bank {

void addQuestionType(QStringList& types, const QString& name, const QString& subjectConfig) {
  types << name;
  // Without replace the keys are written over in place; a list that only grew leaves no stale key.
  writeQuestionTypes(subjectConfig, types, false);
}

bool deleteQuestionType(QStringList& types, int index, const QString& questionTable,
                        const QString& subjectConfig) {
  if (index < 0 || index >= types.size()) return false;
  const QString type = types.takeAt(index);
  deleteRecordsWithText(questionTable, kQuestionType, type);
  // Replace deletes the section first; otherwise the old last key 题型N would remain after the list
  // shrank.
  writeQuestionTypes(subjectConfig, types, true);
  return true;
}

bool renameQuestionType(QStringList& types, int index, const QString& name,
                        const QString& questionTable, const QString& subjectConfig) {
  if (index < 0 || index >= types.size()) return false;
  // The old name is kept before the slot is overwritten, since the records still carry it.
  const QString old = types[index];
  types[index] = name;
  replaceFieldText(questionTable, kQuestionType, old, name);
  writeQuestionTypes(subjectConfig, types, true);
  return true;
}

}  // namespace quorlin::bank
