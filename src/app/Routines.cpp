#include "app/Routines.h"

namespace quorlin::app {

void showNewBankDialog(MainWindow&) {}
void openBank(MainWindow&) {}
void showBankSettings(MainWindow&) {}
void deleteInvalidQuestions(MainWindow&) {}
void showQuestionEntry(MainWindow&) {}
void importQuestions(MainWindow&) {}
void exportBank(MainWindow&) {}
void showSmartWizard(MainWindow&) {}
void showManualWorkbench(MainWindow&) {}
void showUserManager(MainWindow&) {}
void showHelp(MainWindow&) {}
void showAboutWindow(MainWindow&) {}

}  // namespace quorlin::app
