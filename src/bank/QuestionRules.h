#pragma once
// The rules every part of the program applies to a question: its preview
// text, its difficulty value, the duplicate test and its number.
#include <QByteArray>
#include <QString>

#include "platform/table/TableEngine.h"

namespace quorlin::bank {

// Length of a preview in bytes of the INI code page (the width of 预览).
constexpr int kPreviewBytes = 100;

// Every space removed: the ASCII space and the full-width space "　".
// Previews and search keywords both go through it, so they stay comparable.
QString removeSpaces(const QString& text);

// The preview of a question's plain text given as GB18030 bytes: the first
// 100 bytes, cut so that no character is split, then the spaces removed.
QString previewOfGbkText(const QByteArray& gbk);

// The preview of the question the macro "保存" wrote: from "temp.txt" in the
// program folder. Empty when the file cannot be read.
QString questionPreview();

// A difficulty label's stored value: its first character read as a digit
// (0 to 9); any other first character gives 0.
int difficultyValue(const QString& label);

// True for a record whose 预览 is the preview and whose 知识点 is the point.
table::ConditionRoutine isDuplicateQuestion(const QString& preview, const QString& knowledgePoint);

// The number the next question of a subject gets: the last number used,
// kept in section 题号 of the subject's INI file (empty reads 0), plus one.
qint64 nextQuestionNumber(const QString& subjectConfigPath);
// The first number from `from` on whose document is not in the question
// folder. A document already there belongs to a question (its counter may
// not have been written) or is an orphan for the purge: never overwrite it.
// A symbolic link in its place takes the number too: nothing is written
// through it.
qint64 firstFreeQuestionNumber(const QString& questionFolder, qint64 from);
// Records n as the last number used.
bool storeQuestionNumber(const QString& subjectConfigPath, qint64 number);

}  // namespace quorlin::bank
