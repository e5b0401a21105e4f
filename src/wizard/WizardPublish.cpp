/*
 * Handles 发布试卷 in the wizard's workbench window: step 3 runs modally first, and only its Publish
 * result goes on. The current paper node must be a paper; its questions are planned against the
 * question table and the subject's question types, a Writer still editing is asked about, and the
 * paper goes to Word with the header lines and source choice read back as PaperHeader. Only a
 * Published outcome marks the paper published and closes the window.
 */
#include "wizard/WizardPublish.h"

#include "bank/BankLayout.h"
#include "bank/SubjectConfig.h"
#include "platform/ui/Boxes.h"
#include "workbench/PaperRules.h"
#include "workbench/PaperWorkbenchWindow.h"
#include "workbench/PublishPlan.h"
#include "workbench/PublishToWord.h"
#include "wizard/PaperHeader.h"
#include "wizard/PaperHeaderStep.h"

namespace quorlin::wizard {

void publishWizardPaper(workbench::PaperWorkbenchWindow& window) {
  HeaderStepResult result = HeaderStepResult::Back;
  {
    PaperHeaderStep step(&window);
    step.exec();
    result = step.headerStepResult;
  }
  // After 退出 the window closes once this handler has returned.
  if (result != HeaderStepResult::Publish) return;

  const bank::NumberedTree& tree = window.paperTreeBinding().model();
  if (!workbench::isPaper(tree, window.currentPaperNode)) {
    ui::messageBox(QStringLiteral("您没有选择正确的试卷，请 新建试卷 或 双击 正确的试卷夹！"), QStringLiteral("错误！"),
                   ui::BoxIcon::Exclamation, ui::BoxButtons::Ok, &window);
    return;
  }
  const bank::SubjectFiles files = bank::currentSubjectFiles();
  const workbench::PublishPlan plan =
      workbench::planPaper(files.questionTable, bank::readQuestionTypes(files.subjectConfig),
                           workbench::paperQuestions(tree, window.currentPaperNode));
  // As in the workbench: a Writer still editing a question is asked about first.
  if (!window.mayEndEditorWord()) return;
  const PaperHeader header = readPaperHeader();
  workbench::PublishExtras extras;
  extras.header = workbench::PaperHeaderLines{header.school, header.term, header.grade, header.examType, header.setter};
  extras.showSource = header.showSource;
  const workbench::PublishOutcome outcome = workbench::publishToWord(
      {window.wordApp1(), window.wordDocs1()}, plan, files.questionFolder,
      extras);
  // Any other outcome leaves the window open and the paper unmarked.
  if (outcome != workbench::PublishOutcome::Published) return;
  window.notePaperPublished();
  window.close();
}

}  // namespace quorlin::wizard
