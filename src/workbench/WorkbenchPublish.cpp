// Publishing a paper, or every checked question, to Writer.
#include "workbench/PaperWorkbenchWindow.h"

namespace quorlin::workbench {

void PaperWorkbenchWindow::publishPaper() {}
void PaperWorkbenchWindow::publishCheckedQuestions() {}

}  // namespace quorlin::workbench
