// The question list of the workbench and its queries.
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

#include "bank/BankLayout.h"
#include "platform/table/Conditions.h"
#include "platform/ui/Boxes.h"
#include "workbench/PaperWorkbenchWindow.h"
#include "workbench/QuestionListModel.h"

namespace quorlin::workbench {

// When no query has run yet the routine is empty and the list is left as it is.
void PaperWorkbenchWindow::refreshQuestionList() {
  // A copy: the query it runs sets the routine anew while running.
  const ListRoutine routine = listRefreshRoutine;
  if (routine) routine(*this);
}

// Records itself as the refresh routine first, so a later refresh reruns it even when it returns
// early. The list is cleared before the depth check, so a catalogue node with no matching question
// field leaves an empty list, and the count label is not updated in that case.
void PaperWorkbenchWindow::listByCatalogueItem() {
  listRefreshRoutine = [](PaperWorkbenchWindow& w) { w.listByCatalogueItem(); };
  questionModel_->clear();
  const bank::NumberedTree& tree = catalogueTreeBinding_->model();
  const int current = catalogueTreeBinding_->currentNumber();
  const QString field = bank::questionFieldForDepth(tree.depth(current));
  if (field.isEmpty()) return;
  // Matches questions whose field for this depth equals the current node's text exactly.
  const table::ConditionRoutine inItem = table::textEquals(field, tree.text(current));
  // The lambda holds inItem by reference, so it must not be kept past this call.
  questionModel_->fill(
      [&inItem](ListedRows& rows) { listMatching(bank::currentSubjectFiles().questionTable, inItem, rows); });
  setCountLabel(questionModel_->rowCount());
}

// Rebuilds the checklist from the current subject's catalogue table with every point unchecked.
// The blocker keeps clearing and setting check states from raising item signals while the list is
// filled.
void PaperWorkbenchWindow::loadKnowledgePointList() {
  const QSignalBlocker quiet(knowledgePointList_);  // filling is no check event
  knowledgePointList_->clear();
  for (const QString& point : knowledgePointChoices(bank::currentSubjectFiles().catalogueTable)) {
    auto* item = new QTreeWidgetItem(knowledgePointList_, QStringList(point));  // owned by the list
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
  }
}

// Only top-level items are read. The texts of the checked points are passed in list order to a
// match on the knowledge-point field.
void PaperWorkbenchWindow::listByKnowledgePoints() {
  listRefreshRoutine = [](PaperWorkbenchWindow& w) { w.listByKnowledgePoints(); };
  QStringList checked;
  for (int i = 0; i < knowledgePointList_->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = knowledgePointList_->topLevelItem(i);
    if (item->checkState(0) == Qt::Checked) checked << item->text(0);
  }
  questionModel_->fill([&checked](ListedRows& rows) {
    listByFieldValues(bank::currentSubjectFiles().questionTable, bank::kKnowledgePoint, checked, rows);
  });
  setCountLabel(questionModel_->rowCount());
}

// An empty box returns before the refresh routine is replaced. The list and the query that a
// refresh reruns both stay as they were.
void PaperWorkbenchWindow::searchBySource() {
  const QString source = sourceEdit_->text();
  if (source.isEmpty()) return;
  // A re-run reads the box as it is then.
  listRefreshRoutine = [](PaperWorkbenchWindow& w) { w.searchBySource(); };
  // A contains match on the source field, so part of a source finds every question whose source
  // includes it.
  const table::ConditionRoutine fromSource = table::textContains(bank::kSource, source);
  questionModel_->fill(
      [&fromSource](ListedRows& rows) { listMatching(bank::currentSubjectFiles().questionTable, fromSource, rows); });
  setCountLabel(questionModel_->rowCount());
}

// The answer is passed through searchKeyword. An empty result ends the search with nothing
// changed.
void PaperWorkbenchWindow::searchByKeyword() {
  const QString keyword = searchKeyword(
      ui::inputBox(QStringLiteral("请输入您要查询的关键词"), QStringLiteral("按关键词搜索"), QString(), this));
  if (keyword.isEmpty()) return;
  runKeywordSearch(keyword);
}

// The keyword is captured by value, so a refresh repeats the same search without showing the box
// again.
void PaperWorkbenchWindow::runKeywordSearch(const QString& keyword) {
  // The keyword lives only in the answer: a re-run reuses it rather than ask again.
  listRefreshRoutine = [keyword](PaperWorkbenchWindow& w) { w.runKeywordSearch(keyword); };
  // Searches the preview text of each question.
  const table::ConditionRoutine holding = table::textContains(bank::kPreview, keyword);
  questionModel_->fill(
      [&holding](ListedRows& rows) { listMatching(bank::currentSubjectFiles().questionTable, holding, rows); });
  setCountLabel(questionModel_->rowCount());
}

// Reruns the last query first, so each type filter starts from that query's full list and not from
// a list an earlier filter has already narrowed. An empty type text leaves the full list. The
// count label is not set again after rows are dropped.
void PaperWorkbenchWindow::filterByType() {
  refreshQuestionList();
  const QString type = typeFilterCombo_->itemText(typeFilterCombo_->currentIndex());
  if (type.isEmpty()) return;
  const ListedRows& rows = questionModel_->rows();
  questionModel_->retainRows([&](int row) { return rows.cell(row, kTypeColumn) == type; });
}

void PaperWorkbenchWindow::clearSourceBox() { sourceEdit_->clear(); }

}  // namespace quorlin::workbench
