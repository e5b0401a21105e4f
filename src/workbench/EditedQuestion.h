#pragma once
// A question document edited in Word and saved by the teacher: its records
// take the preview of the text "保存" wrote.
#include <QString>

namespace quorlin::workbench {

// Writes the preview into 预览 of every record of the question (its 题目);
// nothing else changes. The number of records rewritten, -1 when the table
// cannot be opened or written.
int rewriteQuestionPreview(const QString& questionTable, const QString& document, const QString& preview);

}  // namespace quorlin::workbench
