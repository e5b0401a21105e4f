#pragma once
// The routines behind MainWindow's navigation: every menu entry, roll-up item
// and toolbar button runs exactly one of these. Each subsystem fills in its
// own routines in Routines.cpp.
class QWidget;

namespace quorlin::app {

class MainWindow;

void showNewBankDialog(MainWindow& main);       // modal
void openBank(MainWindow& main);                // in place
void showBankSettings(MainWindow& main);        // modal
void deleteInvalidQuestions(MainWindow& main);  // in place
void showQuestionEntry(MainWindow& main);       // modal
void importQuestions(MainWindow& main);         // in place
void exportBank(MainWindow& main);              // in place
void showSmartWizard(MainWindow& main);         // modeless
void showManualWorkbench(MainWindow& main);     // modal
void showUserManager(MainWindow& main);         // modal
void showHelp(MainWindow& main);                // in place
void showAboutWindow(MainWindow& main);         // modeless

}  // namespace quorlin::app
