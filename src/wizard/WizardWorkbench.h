#pragma once
// Step 2 of the wizard: the wizard instance of the paper workbench, opened on
// a new temporary paper that holds the questions of the last draw.
class QWidget;

namespace quorlin::workbench {
class PaperWorkbenchWindow;
}

namespace quorlin::wizard {

// Opens the wizard's workbench window modelessly, with no parent; it hides
// the main window while it lives and is deleted when it closes.
workbench::PaperWorkbenchWindow* openWizardWorkbench(QWidget* mainWindow);

// Its created handler: the opening steps of every workbench, then the paper
// tab with a new paper "临时试卷夹"n holding the picked questions of the draw
// table, current, and the draw counts of those questions raised.
void openWizardComposition(workbench::PaperWorkbenchWindow& window);

}  // namespace quorlin::wizard
