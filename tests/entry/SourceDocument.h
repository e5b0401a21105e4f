#pragma once
// A teacher's source document: a worksheet of numbered questions under two
// section headings, one question with a table, one with a picture and one
// with a formula. Written as flat OpenDocument text, which Writer opens as it
// opens a .doc.
#include <QString>
#include <QStringList>

namespace quorlin::testsupport {

// Writes the worksheet; false when it cannot be written.
bool writeSourceDocument(const QString& path);

// The first line of each question, in document order.
QStringList sourceQuestionOpenings();

// A worksheet of plain paragraphs, one per line, as typed.
bool writeTypedWorksheet(const QString& path, const QStringList& paragraphs);

// A worksheet whose questions are numbered by Writer's list numbering ("1."
// "2." "3." are list labels, not text): the heading "一、计算题", then per
// question its text as the numbered paragraph and the answer line
// "答：____" as an unnumbered paragraph of the same list item.
bool writeListNumberedWorksheet(const QString& path, const QStringList& questions);

}  // namespace quorlin::testsupport
