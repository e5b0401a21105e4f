#include "bank/PurgeDocuments.h"

#include <QSet>

#include "bank/BankLayout.h"
#include "platform/files/Files.h"
#include "platform/table/TableEngine.h"

namespace quorlin::bank {

int deleteInvalidQuestions(const QString& subjectPath, const Progress& progress) {
  const SubjectFiles f = filesFromSubjectPath(subjectPath);
  auto& t = table::tables();
  if (!t.openTable(f.questionTable)) return 0;
  // A table without 题目 names no document; it must not make every one an orphan.
  if (t.fieldNumber(kDocument) == 0) {
    t.closeTable();
    return 0;
  }
  const long long n = t.recordCount();
  // Every document name in use, read once rather than searched per file.
  QSet<QString> named;
  named.reserve(static_cast<qsizetype>(n));
  for (t.goFirstRecord(); !t.isPastLast(); t.skipRecords(1)) named.insert(t.readField(kDocument).toText());

  const long long last = n + 999;
  int count = 0;
  for (long long k = 0; k <= last; ++k) {
    if (k % 256 == 0) report(progress, k, last + 1);
    const QString name = documentName(k);
    const QString path = documentPath(f.questionFolder, name);
    if (files::isFile(path) && !named.contains(name) && files::deleteFile(path)) ++count;
  }
  report(progress, last + 1, last + 1);
  t.closeTable();
  return count;
}

}  // namespace quorlin::bank
