// Publishing a paper, or every checked question, to Writer.
#include <QCoreApplication>

#include "bank/BankLayout.h"
#include "bank/SubjectConfig.h"
#include "platform/office/WordApp.h"
#include "platform/office/WordDocs.h"
#include "platform/office/WordFront.h"
#include "platform/ui/AfterShown.h"
#include "platform/ui/Boxes.h"
#include "workbench/PaperRules.h"
#include "workbench/PaperWorkbenchWindow.h"
#include "workbench/PublishPlan.h"
#include "workbench/PublishToWord.h"

namespace quorlin::workbench {

void PaperWorkbenchWindow::publishPaper() { publishPaperWith({}); }

bool PaperWorkbenchWindow::publishPaperWith(const PublishExtras& extras) {
  const bank::NumberedTree& tree = paperTreeBinding().model();
  if (!isPaper(tree, currentPaperNode)) {
    ui::messageBox(QStringLiteral("您没有选择正确的试卷，请 新建试卷 或 双击 正确的试卷夹！"), QStringLiteral("错误！"),
                   ui::BoxIcon::Exclamation, ui::BoxButtons::Ok, this);
    return false;
  }
  const bank::SubjectFiles files = bank::currentSubjectFiles();
  const QStringList types = bank::readQuestionTypes(files.subjectConfig);
  return publishPlanned(planPaper(files.questionTable, types, paperQuestions(tree, currentPaperNode)), extras);
}

void PaperWorkbenchWindow::publishCheckedQuestions() {
  const bank::SubjectFiles files = bank::currentSubjectFiles();
  uncheckDuplicateQuestions(files.questionTable);
  const QStringList types = bank::readQuestionTypes(files.subjectConfig);
  publishPlanned(planCheckedQuestions(files.questionTable, types), {});
}

bool PaperWorkbenchWindow::publishPlanned(const PublishPlan& plan, const PublishExtras& extras) {
  // Publishing ends a Writer still editing a question: a cancel publishes nothing.
  if (!mayEndEditorWord()) return false;
  const PublishOutcome outcome = publishToWord({wordApp1(), wordDocs1()}, plan,
                                               bank::currentSubjectFiles().questionFolder, extras);
  if (outcome != PublishOutcome::Published) return false;
  notePaperPublished();
  // Closing saves the paper tree, quits the copy Writer and leaves the paper open.
  accept();
  return true;
}

void PaperWorkbenchWindow::bringPaperToFront() {
  std::shared_ptr<office::WordDocument> paper = office::wordActiveDocument(*wordDocs1_);
  if (!paper) return;
  // The main window shows again as this window closes: the paper goes over
  // it once it is up, or the window manager would put it over the paper.
  ui::whenShown(mainWindow_, [paper] { office::wordBringToFront(*paper); });
}

void PaperWorkbenchWindow::handOverPaperWord() {
  // Letting go of a running Writer would stop it, and the paper (or a
  // question still being edited) with it: the application keeps it instead,
  // and it outlives the program until the teacher closes the document.
  QCoreApplication* application = QCoreApplication::instance();
  if (office::wordStarted(*wordApp1_) != 1 || !application) {
    office::wordReleaseApp(*wordApp1_);
    return;
  }
  office::wordHandToTeacher(*wordApp1_);
  disconnect(wordApp1_, nullptr, this, nullptr);
  wordApp1_->setObjectName(QString());
  wordApp1_->setParent(application);
}

}  // namespace quorlin::workbench
