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

}  // namespace quorlin::testsupport
