// Papers and checked questions of the workbench.
#include <QCursor>
#include <QMenu>

#include <set>

#include "bank/BankLayout.h"
#include "platform/ui/Boxes.h"
#include "workbench/PaperRules.h"
#include "workbench/PaperWorkbenchWindow.h"
#include "workbench/QuestionListModel.h"

namespace quorlin::workbench {

namespace {

// The table is read from the current subject on every call, so a subject switch is followed.
QString questionTable() { return bank::currentSubjectFiles().questionTable; }

void warn(const QString& text, const QString& title = QString()) {
  ui::messageBox(text, title, ui::BoxIcon::Exclamation);
}

const QString kNoPaperChosen = QStringLiteral("您没有选择正确的试卷夹，请 新建试卷 或 双击 正确的试卷夹！");

// The item and every item below it.
std::set<int> subtreeOf(const bank::NumberedTree& tree, int item) {
  // This is a depth-first walk with an explicit stack. If item 3 has children 4 and 5, the result
  // is {3, 4, 5}, sorted because it is a std::set.
  std::set<int> out{item};
  std::vector<int> open{item};
  while (!open.empty()) {
    const int at = open.back();
    open.pop_back();
    for (int child : tree.children(at)) {
      out.insert(child);
      open.push_back(child);
    }
  }
  return out;
}

}  // namespace

void PaperWorkbenchWindow::newPaper() {
  const QString title = QStringLiteral("请输入试卷名称");
  QString name = ui::inputBox(title, title, QString(), this);
  // An empty or repeated name returns before anything is added to the tree.
  switch (checkPaperName(paperTreeBinding().model(), name)) {
    case PaperNameCheck::Empty:
      warn(QStringLiteral("试卷名不能为空！"));
      return;
    case PaperNameCheck::InUse:
      warn(QStringLiteral("试卷重名！"));
      return;
    case PaperNameCheck::Accepted:
      break;
  }
  // The new paper goes under root 0 and becomes the current paper at once.
  currentPaperNode = addPaperTreeItem(0, name, kPaperImage);
  paperTreeBinding().expand(0);
}

void PaperWorkbenchWindow::choosePaper() {
  // A negative number, meaning no current item, keeps the paper chosen earlier.
  const int current = paperTreeBinding().currentNumber();
  if (current >= 0) currentPaperNode = current;
}

void PaperWorkbenchWindow::addQuestionToPaper() {
  const QString document = currentRowText(kDocumentColumn);
  switch (checkAddQuestion(paperTreeBinding().model(), currentPaperNode, document)) {
    case AddQuestionCheck::NoPaper:
      warn(kNoPaperChosen, QStringLiteral("错误！"));
      return;
    case AddQuestionCheck::NoQuestion:
      warn(QStringLiteral("没有查询到试题！"));
      return;
    case AddQuestionCheck::AlreadyInPaper:
      warn(QStringLiteral("试题重复！"));
      return;
    case AddQuestionCheck::Accepted:
      break;
  }
  addPaperTreeItem(currentPaperNode, document, kQuestionImage);
  paperTreeBinding().expand(currentPaperNode);
  markQuestionsTaken(questionTable(), {document});
}

void PaperWorkbenchWindow::addAllQuestionsToPaper() {
  if (!isPaper(paperTreeBinding().model(), currentPaperNode)) {
    warn(kNoPaperChosen, QStringLiteral("错误！"));
    return;
  }
  const ListedRows& rows = questionModel().rows();
  const JoiningQuestions joining =
      questionsJoiningPaper(paperTreeBinding().model(), currentPaperNode, rows.size(),
                            [&rows](int row) -> const QString& { return rows.cell(row, kDocumentColumn); });
  // When no question is new to the paper, neither the tree nor the table is touched.
  if (joining.documents.isEmpty()) return;
  paperTreeBinding().addChildren(currentPaperNode, joining.documents, kQuestionImage, kQuestionImage);
  markQuestionsTaken(questionTable(), joining);
}

void PaperWorkbenchWindow::uncheckAllQuestions() {
  clearAllQuestionMarks(questionTable());
  // Refreshing rereads the 选中 marks, so the check boxes clear.
  refreshQuestionList();
}

void PaperWorkbenchWindow::questionCheckChanged(int row, bool state) {
  const QString document = questionModel().cellText(row, kDocumentColumn);
  if (state)
    markQuestionsTaken(questionTable(), {document});
  else
    clearQuestionMark(questionTable(), document);
}

void PaperWorkbenchWindow::listPaperTreeItem(int value) {
  // The refresh routine is set before any early return, so a later refresh lists the current item
  // with value 1.
  listRefreshRoutine = [](PaperWorkbenchWindow& w) { w.listPaperTreeItem(1); };
  questionModel().clear();
  const int current = paperTreeBinding().currentNumber();
  // Value 1 always lists. Value 0 lists unless the current item is root 0. Any other value leaves
  // the list cleared.
  if (value != 1 && !(value == 0 && current != 0)) return;
  showRows(paperItemRows(questionTable(), paperTreeBinding().model(), current));
}

void PaperWorkbenchWindow::deletePaperTreeItem() {
  const bank::NumberedTree& tree = paperTreeBinding().model();
  const int item = paperTreeBinding().currentNumber();
  // Root 0, a negative number and items at depth 1 are never deleted.
  if (item <= 0 || tree.depth(item) == 1) return;
  if (ui::messageBox(QStringLiteral("您真的要删除现行试卷（试题）吗？"), QStringLiteral("您确定吗？"),
                     ui::BoxIcon::Question, ui::BoxButtons::YesNo, this) != ui::BoxAnswer::Yes)
    return;
  // The current paper keeps being the same paper while items before it go;
  // when it goes itself, no paper is current.
  const std::set<int> removed = subtreeOf(tree, item);
  // Numbers above the removed ones shift down by how many removed numbers lie below. With
  // currentPaperNode 9 and removed {3, 4, 5}, lower_bound(9) is three steps in, so the paper
  // becomes 6.
  if (removed.count(currentPaperNode)) {
    currentPaperNode = 0;
  } else {
    currentPaperNode -= static_cast<int>(std::distance(removed.begin(), removed.lower_bound(currentPaperNode)));
  }
  paperTreeBinding().remove(item);
}

// The menu opens at the cursor's screen position; the point passed in is not used.
void PaperWorkbenchWindow::showPaperTreeMenu(const QPoint&) { treePopupMenu_->popup(QCursor::pos()); }

void PaperWorkbenchWindow::showQuestionListMenu(const QPoint&) { paperFolderMenu_->popup(QCursor::pos()); }

}  // namespace quorlin::workbench
