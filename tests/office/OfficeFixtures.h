#pragma once
// Question documents written for the office tests through the office itself.
#include <QString>
#include <QStringList>

#include "platform/office/OfficeConnection.h"
#include "platform/office/OfficeDocument.h"

namespace quorlin::testsupport {

// Writes, as Word 97, a source document of four numbered questions: one with
// a table, one with a picture, one with a formula, and the section heading
// "二、填空题" between the second and the third.
//   0 一、选择题            7 3．观察下图，填空。
//   1 1. 下列哪个是质数？     8 [picture]
//   2 A. 4  B. 6  C. 7      9 图中有____个圆。
//   3 2. 根据下表回答问题。  10 （4）计算：
//   4 [table 甲 乙 / 3 4]   11 [formula]
//   5 表中甲的值是多少？     12 结果为____。
//   6 二、填空题
bool writeSourceDocument(office::OfficeConnection& office, const QString& path);

// A small question document: one paragraph of text, a 2x2 table and a picture.
bool writeQuestionDocument(office::OfficeConnection& office, const QString& path, const QString& text);

// A question document, as Word 97, whose look is all its own: a centred,
// indented paragraph with bold red large and italic underlined runs, a list
// numbered by Writer (three items, "first" its text), and a plain paragraph.
bool writeFormattedQuestionDocument(office::OfficeConnection& office, const QString& path, const QString& first);

// A flat ODF document whose embedded Basic macro, bound to the document's
// load event, writes the marker file when it runs.
bool writeAutoRunMacroDocument(const QString& path, const QString& markerPath);

// The script bound to a loaded document's load event ("OnLoad"), if any.
QString loadEventScript(office::OfficeDocument& document);

// What a stored document holds.
struct DocumentContent {
  QString text;
  int tables = 0;
  int pictures = 0;
  int formulas = 0;
  QStringList listLabels;  // of each top-level paragraph, empty where none
  bool loaded = false;
};
DocumentContent readDocument(office::OfficeConnection& office, const QString& path);

}  // namespace quorlin::testsupport
