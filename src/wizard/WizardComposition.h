#pragma once
// What the wizard's workbench window takes from the draw when it opens: the
// name of its new temporary paper, the picked questions and their raised
// draw counts.
#include <QString>
#include <QStringList>

#include <optional>

namespace quorlin::wizard {

inline const QString kTemporaryPaperPrefix = QStringLiteral("临时试卷夹");

// "临时试卷夹" + n, n being one more than the number of paper-tree texts
// (root left out) that begin with "临时试卷夹". A count, not a maximum.
QString temporaryPaperName(const QStringList& paperTreeTexts);

// The 题目 of every picked record of the draw table, in record order;
// nullopt when the table cannot be opened.
std::optional<QStringList> pickedQuestions(const QString& drawTable);

// Raises 次数 by one in every record of each question, once per mention: a
// question listed twice goes up by two. One pass over the table, one
// transaction. False when the table cannot be opened or the write fails.
bool raiseDrawCounts(const QString& questionTable, const QStringList& documents);

}  // namespace quorlin::wizard
