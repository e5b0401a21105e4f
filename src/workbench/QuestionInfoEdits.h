#pragma once
// The edits the workbench makes to stored questions: rewriting one record's
// attributes, deleting one record (and the document with the question's last
// record), and zeroing every draw count.
#include <QString>

namespace quorlin::workbench {

// The attributes 修改信息 writes; 题目, 添加人, 次数, 预览 and 选中 keep theirs.
struct QuestionInfo {
  QString course, chapter, section, knowledgePoint, type, level, source;
  int difficulty = 0;
};

// Rewrites the first record, in table order, whose 预览 and 知识点 are the
// given ones. False when the table does not open, no record matches or the
// write fails.
bool rewriteQuestionInfo(const QString& questionTable, const QString& preview,
                         const QString& knowledgePoint, const QuestionInfo& info);

enum class DeleteOutcome {
  NotFound,         // no record of that 题目 and 知识点 (or no table)
  RecordDeleted,    // the question keeps other records and its document
  QuestionDeleted,  // its last record went, and the document with it
  WriteFailed,      // the table could not be written: nothing changed
};

// Deletes the first record whose 题目 and 知识点 are the given ones; when no
// record names the document any more, its file in the question folder goes
// too. A document name that is not a plain file name is never deleted.
DeleteOutcome deleteQuestionRecord(const QString& questionTable, const QString& questionFolder,
                                   const QString& document, const QString& knowledgePoint);

// Sets 次数 to 0 in every record; the number of records that were not at 0,
// -1 on failure.
int resetDrawCounts(const QString& questionTable);

}  // namespace quorlin::workbench
