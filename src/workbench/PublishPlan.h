#pragma once
// What a published paper holds, worked out before Word is touched: one
// section per question type of the subject, in the order of its type list,
// and under each the questions to paste, in order.
#include <QString>
#include <QStringList>

#include <vector>

namespace quorlin::workbench {

struct PlannedQuestion {
  QString document;  // 题目: the question document's file name
  QString source;    // 来源 of the record that placed it
};

struct PlannedSection {
  QString heading;  // chineseNumeral(k) + "、" + type k
  std::vector<PlannedQuestion> questions;
};

using PublishPlan = std::vector<PlannedSection>;

// A paper's questions (their 题目 in paper order) by type: each question's
// type is that of its first record in record order; a question no record
// bears, or whose type is not in the list, is left out; a type listed twice
// takes its questions twice. Headings only when the table cannot be opened.
PublishPlan planPaper(const QString& questionTable, const QStringList& types, const QStringList& paperQuestions);

// Every record with 选中 set, by type, in record order (run
// uncheckDuplicateQuestions first so that each question stands once).
PublishPlan planCheckedQuestions(const QString& questionTable, const QStringList& types);

// Leaves 选中 set on the first marked record of each 题目 only: every later
// marked record of the same 题目 is cleared, and stays so. The number of
// records cleared, -1 when the table cannot be opened or written.
int uncheckDuplicateQuestions(const QString& questionTable);

}  // namespace quorlin::workbench
