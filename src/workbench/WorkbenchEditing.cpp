// Editing a question's document in the window's first Writer.
#include "workbench/PaperWorkbenchWindow.h"

namespace quorlin::workbench {

void PaperWorkbenchWindow::editQuestionDocument() {}
void PaperWorkbenchWindow::updatePreviewAfterEdit(const QString&, bool) {}

}  // namespace quorlin::workbench
