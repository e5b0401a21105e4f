#pragma once
// The Word documents component ("Word文档集1", "Word文档集2"): the documents
// of one application component, with the template macros run on the active
// document. Calls on an unbound component or a dead instance fail at once.
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

namespace quorlin::office {

class WordApp;
class OfficeDocument;

// The active document as an automation object. Setting its property
// "AttachedTemplate" to the path of opendoc.dot records it as the document's
// template; a new document also takes the template's styles (existing styles
// kept), while one opened from a file keeps its look and stays unchanged.
// Destroying the object releases it; the document stays open.
class WordDocument : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString AttachedTemplate READ attachedTemplate WRITE setAttachedTemplate)
 public:
  explicit WordDocument(std::shared_ptr<OfficeDocument> document, QObject* parent = nullptr);
  ~WordDocument() override;

  QString attachedTemplate() const;
  // False when the template cannot be read or the document is gone.
  bool setAttachedTemplate(const QString& templatePath);

  // The document's location as a file path; empty for a new document.
  QString path() const;

  // Whether the document holds changes not saved yet.
  bool modified() const;
  // Saves the document to its own file in its own format or, given a path,
  // as that file (Word 97 for ".doc", Word 2007 for ".docx", else
  // OpenDocument), which becomes its file. False when it could not be saved.
  bool save(const QString& asPath = QString());

  // The layer's own handle (opaque outside it).
  const std::shared_ptr<OfficeDocument>& document() const { return document_; }

 private:
  std::shared_ptr<OfficeDocument> document_;
};

class WordDocs : public QObject {
  Q_OBJECT
 public:
  explicit WordDocs(QObject* parent = nullptr);
  ~WordDocs() override;
  WordDocs(const WordDocs&) = delete;
  WordDocs& operator=(const WordDocs&) = delete;

  struct State;  // defined by the layer
  State& state() { return *state_; }

 private:
  std::unique_ptr<State> state_;
};

// Binds the component to a started application; with newDocument a new blank
// document is created and becomes active. False when the application is not
// started or the document cannot be created.
bool wordBindDocuments(WordDocs& docs, WordApp& app, bool newDocument);

// Opens a document (its own macros never run); it becomes the active one.
// False for a missing, corrupt or non-text file.
bool wordOpenDocument(WordDocs& docs, const QString& path);

// The active document, or null when there is none.
std::unique_ptr<WordDocument> wordActiveDocument(WordDocs& docs);

// Every document open in the application's instance, the one in front
// first: those the program opened and those the teacher opened there
// through Writer's own menus. Empty when the instance is not started.
std::vector<std::unique_ptr<WordDocument>> wordOpenDocuments(WordApp& app);

// Runs a template macro on the active document: "保存", "当前题", "下一题",
// "滚屏", "全部复制", "粘贴", "美化". False for an unknown name, no active
// document, or when the macro could not do its work ("保存" with nothing
// selected, unless wordDocumentsBeforeSave came first). The macros of
// question entry act on the document the teacher has in front.
bool wordRunMacro(WordDocs& docs, const QString& name);

// Places a document whole at the insertion point of the active document, as
// opening it in another Word, "全部复制", closing it and "粘贴" would, in a
// fraction of the time. False, with nothing placed, for a missing file or
// one that does not open as a text document.
bool wordInsertDocument(WordDocs& docs, const QString& path);

// Mode 0 types the text at the insertion point; mode 1 ends the paragraph.
void wordTypeText(WordDocs& docs, int mode, const QString& text);

// While held (1), the active document's windows stop following each change:
// Writer lays the document out and repaints once when released (0).
void wordHoldScreen(WordDocs& docs, int hold);

// Closes the active document, dropping unsaved changes.
void wordCloseDocuments(WordDocs& docs);

// Lets go of the application; the documents stay with it.
void wordReleaseDocuments(WordDocs& docs);

// After the selection macros: brings the document's window to the front.
void wordDocumentsAfterSelect(WordDocs& docs);

// Before "保存" in the workbench's save event: that "保存" writes the whole
// edited document, whatever is selected in it.
void wordDocumentsBeforeSave(WordDocs& docs);

}  // namespace quorlin::office
