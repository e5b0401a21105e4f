#pragma once
// Deleting the question documents of a subject that no record names.
#include <QString>

#include "bank/Progress.h"

namespace quorlin::bank {

// Examines the documents 0.doc … (records + 999).doc of the subject folder and
// deletes those that no record's 题目 names. The number deleted; 0 when the
// question table cannot be opened (then nothing is examined).
int deleteInvalidQuestions(const QString& subjectPath, const Progress& progress = {});

}  // namespace quorlin::bank
