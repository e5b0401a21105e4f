#include "app/Routines.h"

#include "app/HelpAndAbout.h"

#include "app/MainWindow.h"
#include "app/UserManagerWindow.h"
#include "bank/BankActions.h"
#include "bank/BankSettingsWindow.h"
#include "bank/NewBankDialog.h"
#include "bank/QuestionEntryWindow.h"
#include "platform/ui/ShowOnce.h"
#include "wizard/RangeListStep.h"
#include "workbench/PaperWorkbenchWindow.h"

namespace quorlin::app {

// The main window is not always made active again when a dialog ends (X11
// leaves that to the window manager): the labels are rewritten here.
void showNewBankDialog(MainWindow& main) {
  bank::showNewBankDialog(&main);
  main.refreshBankLabel();
}
void openBank(MainWindow& main) {
  if (bank::runOpenBank(&main)) main.refreshBankLabel();
}
void showBankSettings(MainWindow& main) {
  // 清空设置 ends in a new bank.
  bank::showBankSettings(&main);
  main.refreshBankLabel();
}
void deleteInvalidQuestions(MainWindow& main) { bank::runDeleteInvalidQuestions(&main); }
void showQuestionEntry(MainWindow& main) {
  // Not a child of the main window: it stays up while the main window is hidden.
  bank::QuestionEntryWindow window(&main);
  window.exec();
}
void importQuestions(MainWindow& main) { bank::runImportQuestions(&main); }
void exportBank(MainWindow& main) { bank::runExportBank(&main); }
void showSmartWizard(MainWindow& main) { wizard::showRangeListStep(&main); }
void showManualWorkbench(MainWindow& main) {
  // Not a child of the main window: it stays up while the main window is hidden.
  workbench::PaperWorkbenchWindow window(workbench::WorkbenchKind::Manual, &main);
  window.exec();
}
void showUserManager(MainWindow& main) {
  if (ui::bringOpenToFront<UserManagerWindow>(&main)) return;
  UserManagerWindow window(&main);
  window.exec();
}
void showHelp(MainWindow& main) { showHelpDocument(main); }
void showAboutWindow(MainWindow& main) {
  if (ui::bringOpenToFront<AboutWindow>(&main)) return;
  // Modeless, owned by the main window until its close box deletes it.
  auto* about = new AboutWindow(&main);
  about->show();
}

}  // namespace quorlin::app
