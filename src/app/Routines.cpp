#include "app/Routines.h"

#include <QApplication>

#include "bank/BankActions.h"
#include "bank/BankSettingsWindow.h"
#include "bank/NewBankDialog.h"

namespace quorlin::app {

// The bank routines parent their boxes and dialogs on the active window,
// which is MainWindow while it runs them.
void showNewBankDialog(MainWindow&) { bank::showNewBankDialog(QApplication::activeWindow()); }
void openBank(MainWindow&) {
  // MainWindow refreshes its bank label when it becomes active again.
  bank::runOpenBank(QApplication::activeWindow());
}
void showBankSettings(MainWindow&) { bank::showBankSettings(QApplication::activeWindow()); }
void deleteInvalidQuestions(MainWindow&) {
  bank::runDeleteInvalidQuestions(QApplication::activeWindow());
}
void showQuestionEntry(MainWindow&) {}
void importQuestions(MainWindow&) { bank::runImportQuestions(QApplication::activeWindow()); }
void exportBank(MainWindow&) { bank::runExportBank(QApplication::activeWindow()); }
void showSmartWizard(MainWindow&) {}
void showManualWorkbench(MainWindow&) {}
void showUserManager(MainWindow&) {}
void showHelp(MainWindow&) {}
void showAboutWindow(MainWindow&) {}

}  // namespace quorlin::app
