// Editing a question's document in the window's first Writer.
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QUrl>

#include "bank/BankLayout.h"
#include "bank/QuestionRules.h"
#include "platform/ProgramFolder.h"
#include "platform/office/UnsavedChanges.h"
#include "platform/office/WordApp.h"
#include "platform/office/WordDocs.h"
#include "workbench/EditedQuestion.h"
#include "workbench/PaperWorkbenchWindow.h"
#include "workbench/PublishToWord.h"

namespace quorlin::workbench {

namespace {

// The same file, however the two names spell it.
bool sameFile(const QString& a, const QString& b) {
  const QFileInfo fa(a), fb(b);
  if (!fa.exists() || !fb.exists()) return fa.absoluteFilePath() == fb.absoluteFilePath();
  return fa.canonicalFilePath() == fb.canonicalFilePath();
}

}  // namespace

void PaperWorkbenchWindow::editQuestionDocument() {
  const QString document = currentRowText(kDocumentColumn);
  if (document.isEmpty()) return;
  if (office::wordStarted(wordApp1()) == 1) {
    if (!mayEndEditorWord()) return;
    closeEditorWord(wordApp1(), wordDocs1());
  }
  editedDocument_.clear();
  if (!office::wordStart(wordApp1())) return;
  office::wordVisible(wordApp1(), 1);
  office::wordBindDocuments(wordDocs1(), wordApp1(), false);
  const QString path = bank::documentPath(bank::currentSubjectFiles().questionFolder, document);
  if (!office::wordOpenDocument(wordDocs1(), path)) return;
  if (std::unique_ptr<office::WordDocument> active = office::wordActiveDocument(wordDocs1()))
    active->setAttachedTemplate(programFile(kTemplateName));
  editedDocument_ = document;
  editedPath_ = path;
}

bool PaperWorkbenchWindow::mayEndEditorWord() {
  // What the teacher typed there, in the question or in a document of their
  // own, is asked about; a cancel keeps that Writer as it is.
  if (!office::wordMayEnd(wordApp1(), this)) return false;
  // The office reports a save before the save returns: the question saved
  // in answer gets its preview now, while its Writer still runs.
  QCoreApplication::sendPostedEvents(&wordApp1(), QEvent::MetaCall);
  return true;
}

void PaperWorkbenchWindow::updatePreviewAfterEdit(const QString& documentUrl, bool) {
  // The question opened by 修改试题 is rewritten, whichever row is current
  // now; a save of any other document (another file, or the question saved
  // under another name) leaves every record as it was.
  const QString saved = QUrl(documentUrl).isLocalFile() ? QUrl(documentUrl).toLocalFile() : documentUrl;
  if (!editedDocument_.isEmpty() && sameFile(saved, editedPath_)) {
    std::unique_ptr<office::WordDocument> active = office::wordActiveDocument(wordDocs1());
    office::wordDocumentsBeforeSave(wordDocs1());
    if (office::wordRunMacro(wordDocs1(), QStringLiteral("保存")))
      rewriteQuestionPreview(bank::currentSubjectFiles().questionTable, editedDocument_, bank::questionPreview());
  }
  refreshQuestionList();
}

}  // namespace quorlin::workbench
