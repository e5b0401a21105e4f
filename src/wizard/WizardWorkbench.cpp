#include "wizard/WizardWorkbench.h"

#include <QStringList>
#include <QTabWidget>

#include "bank/BankLayout.h"
#include "workbench/PaperRules.h"
#include "workbench/PaperWorkbenchWindow.h"
#include "wizard/Draw.h"
#include "wizard/WizardComposition.h"
#include "wizard/WizardPublish.h"

namespace quorlin::wizard {

workbench::PaperWorkbenchWindow* openWizardWorkbench(QWidget* mainWindow) {
  auto* window = new workbench::PaperWorkbenchWindow(workbench::WorkbenchKind::Wizard, mainWindow,
                                                     &openWizardComposition);
  window->setAttribute(Qt::WA_DeleteOnClose);
  // Publishing ends the window without its close box: it goes then too.
  QObject::connect(window, &QDialog::finished, window, &QObject::deleteLater);
  window->setPublishPaperHandler(&publishWizardPaper);
  window->show();
  return window;
}

void openWizardComposition(workbench::PaperWorkbenchWindow& window) {
  window.moveFullScreen();
  window.browseTabs()->setCurrentIndex(2);
  window.currentPaperNode = 0;
  window.runOpeningSteps();

  const bank::NumberedTree& tree = window.paperTreeBinding().model();
  QStringList texts;
  for (int i = 1; i < tree.count(); ++i) texts << tree.text(i);
  const int paper = window.addPaperTreeItem(0, temporaryPaperName(texts), workbench::kPaperImage);
  window.currentPaperNode = paper;
  window.paperTreeBinding().expand(0);

  // Without a draw table the paper stays empty; without a question table no
  // draw count rises. Neither is reported.
  const std::optional<QStringList> picked = pickedQuestions(drawTablePath());
  if (!picked) return;
  for (const QString& document : *picked)
    window.addPaperTreeItem(paper, document, workbench::kQuestionImage);
  window.paperTreeBinding().expand(paper);
  raiseDrawCounts(bank::currentSubjectFiles().questionTable, *picked);
}

}  // namespace quorlin::wizard
