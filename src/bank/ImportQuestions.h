#pragma once
// Merging the questions of the same subject from another bank into the
// current subject: every record that is not a duplicate (same 预览 and same
// 知识点 as one already present, those imported so far included) gets a new
// number and its own copy of the document.
#include <QString>

#include "bank/Progress.h"

namespace quorlin::bank {

struct ImportResult {
  enum class Outcome {
    WrongFolder,     // no such subject in the source bank, or not a question table
    TablesNotOpened, // a table could not be opened; nothing changed
    Done,
  };
  Outcome outcome = Outcome::Done;
  int count = 0;  // questions imported
};

ImportResult importQuestions(const QString& sourceBank, const QString& subjectPath,
                             const Progress& progress = {});

// A 题目 that names a document inside its own subject folder: n.doc, no path.
bool isPlainDocumentName(const QString& name);

}  // namespace quorlin::bank
