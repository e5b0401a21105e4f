// Papers and checked questions of the workbench.
#include <QMenu>

#include "workbench/PaperWorkbenchWindow.h"

namespace quorlin::workbench {

void PaperWorkbenchWindow::newPaper() {}
void PaperWorkbenchWindow::choosePaper() {}
void PaperWorkbenchWindow::addQuestionToPaper() {}
void PaperWorkbenchWindow::addAllQuestionsToPaper() {}
void PaperWorkbenchWindow::uncheckAllQuestions() {}
void PaperWorkbenchWindow::questionCheckChanged(int, bool) {}
void PaperWorkbenchWindow::listPaperTreeItem(int) {}
void PaperWorkbenchWindow::deletePaperTreeItem() {}

void PaperWorkbenchWindow::showPaperTreeMenu(const QPoint&) { treePopupMenu_->popup(QCursor::pos()); }

void PaperWorkbenchWindow::showQuestionListMenu(const QPoint&) { paperFolderMenu_->popup(QCursor::pos()); }

}  // namespace quorlin::workbench
