#pragma once
// The question types of a subject, kept in section 题型 of its INI file, and
// what changing them does to the questions of each type.
#include <QString>
#include <QStringList>

namespace quorlin::bank {

// Appends a type and writes the section over (the list only grew).
void addQuestionType(QStringList& types, const QString& name, const QString& subjectConfig);

// Removes the type at `index` with every question record of that type, then
// writes the section anew. Nothing happens for an index out of range.
bool deleteQuestionType(QStringList& types, int index, const QString& questionTable,
                        const QString& subjectConfig);

// Renames the type at `index` in the list and in every question record of
// that type, then writes the section anew. Nothing happens for an index out
// of range.
bool renameQuestionType(QStringList& types, int index, const QString& name,
                        const QString& questionTable, const QString& subjectConfig);

}  // namespace quorlin::bank
