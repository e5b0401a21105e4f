#pragma once
// Shared pieces of the office tests: one warm headless office per test
// binary, cursor placement and reading back what a document shows.
#include <QString>
#include <QStringList>

#include <memory>

#include "platform/office/OfficeDocument.h"
#include "platform/office/OfficePipe.h"
#include "platform/office/WordApp.h"
#include "platform/office/WordDocs.h"

namespace quorlin::testsupport {

// Puts the insertion point at the start of top-level block `block` (a table:
// its first cell), plus `offset` characters.
bool placeCursor(office::OfficeDocument& doc, int block, int offset = 0);

// The selected text, paragraphs joined with "\n" (tables left out).
QString selectedText(office::OfficeDocument& doc);

// Saves the document under a new name the way the teacher's "save as" does.
bool saveAsByHand(office::OfficeDocument& doc, const QString& path);

// The paragraph style of each top-level paragraph, in order.
QStringList paragraphStyles(office::OfficeDocument& doc);

// The whole text of the document, paragraphs joined with "\n".
QString documentText(office::OfficeDocument& doc);

// The top-level blocks of a document: a paragraph's text, "[表]" for a table.
QStringList blocksOf(office::OfficeDocument& doc);

// The look of every top-level block, one line each: a paragraph's style,
// list label, alignment and indents, then each of its runs with its kind,
// text and character look (weight, posture, underline, size, colour, fonts);
// a table's size and cell texts.
QStringList formattingOf(office::OfficeDocument& doc);

// A new document the teacher made in that office through its own 文件›新建
// and typed `text` into, left unsaved; null when it could not be made.
std::shared_ptr<office::OfficeDocument> typeIntoNewDocument(office::OfficeConnection& office, const QString& text);

// Still open in its office and holding changes not saved.
bool holdsUnsavedChanges(const std::shared_ptr<office::OfficeDocument>& doc);

// Whether a process with that id still exists (a zombie counts as gone).
bool processExists(pid_t pid);

// A private X server (Xvfb) for offices the teacher would see. While it
// lives, offices started by the layer are visible on it.
class VirtualDisplay {
 public:
  VirtualDisplay();
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;
  bool running() const { return pid_ > 0 && !display_.isEmpty(); }

 private:
  pid_t pid_ = -1;
  QString display_;
  QByteArray oldDisplay_, oldHeadless_;
};

// Runs a command of the office's own user interface on a document window
// (".uno:CloseWin" is the window's close box).
bool dispatchOnFrame(office::OfficeConnection& office, int frameIndex, const char* command);
bool dispatchOnFrame(const office::RemoteOffice& office, int frameIndex, const char* command);

}  // namespace quorlin::testsupport
