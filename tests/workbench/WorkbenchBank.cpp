/*
 * Appends one record to a subject's question table between a 写入 open and close. Fields the
 * QuestionSpec leaves out get fixed values: 代数, 方程, 一元一次方程, 高三, difficulty 2, admin. The result is
 * false when the open or the append fails.
 */
#include "WorkbenchBank.h"

#include "platform/table/TableEngine.h"

namespace quorlin::testsupport {

bool addQuestionRecord(const bank::SubjectFiles& files, const QuestionSpec& q) {
  auto& t = table::tables();
  if (!t.openTable(files.questionTable, QStringLiteral("写入"))) return false;
  // A null preview becomes 题 plus the document name, so 1.doc gives 题1.doc, the starting preview
  // the office tests compare against.
  const QString preview = q.preview.isNull() ? QStringLiteral("题") + q.document : q.preview;
  const bool ok = t.appendRecord({QStringLiteral("代数"), QStringLiteral("方程"), QStringLiteral("一元一次方程"),
                                  q.knowledgePoint, q.document, q.type, QStringLiteral("高三"), 2,
                                  QStringLiteral("admin"), q.source, q.drawCount, preview, q.checked});
  t.closeTable(QStringLiteral("写入"));
  return ok;
}

}  // namespace quorlin::testsupport
