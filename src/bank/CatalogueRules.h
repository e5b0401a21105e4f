#pragma once
// The rules of editing the catalogue tree, and their effect on the question
// records filed under an item.
#include <QString>

namespace quorlin::bank {

inline const QString kCatalogueErrorTitle = QStringLiteral("错误提示");

// Whether a child may be added under an item of this depth (the subject, a
// course, a chapter or a section).
bool canAddUnder(int depth);
// The message refusing an addition under an item of this depth (0 for no item).
QString addRefusal(int depth);
// The name the answer of a name box (a catalogue item's text, a question
// type) gives: the typed name, or the empty text when it is empty or holds a
// control character. An empty result ends the handler.
QString nameAnswer(const QString& answer);

// The warning for a text another item carries already.
QString duplicateTextMessage(const QString& text);

// A rename of an item of this depth rewrites the matching field of every
// question record that held the old text; depths 1 and 2 touch no record.
int renameInQuestions(const QString& questionTable, int depth, const QString& oldText,
                      const QString& newText);
// A delete of an item of this depth deletes every question record filed under
// it (courses, chapters, sections by their field; knowledge points one record
// each). The table is purged in every case.
int deleteFromQuestions(const QString& questionTable, int depth, const QString& text);

// The name an export writes to: ".edb" is added unless the name ends in
// exactly ".edb" (an upper-case ".EDB" gets it added too).
QString catalogueExportName(const QString& chosen);

}  // namespace quorlin::bank
