// The attribute combos of the workbench, the preview of the current row, the
// paging buttons and the edits of stored questions.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include "platform/RunState.h"
#include "bank/BankLayout.h"
#include "bank/CascadeCombos.h"
#include "bank/QuestionRules.h"
#include "platform/office/PreviewFrame.h"
#include "platform/table/TableEngine.h"
#include "platform/ui/Boxes.h"
#include "workbench/PaperWorkbenchWindow.h"
#include "workbench/QuestionInfoEdits.h"
#include "workbench/QuestionListModel.h"
#include "workbench/WorkbenchSettings.h"

namespace quorlin::workbench {

// ---- The catalogue cascade ------------------------------------------------

void PaperWorkbenchWindow::fillChildCombo(QComboBox* picked, std::initializer_list<QComboBox*> below) {
  // The catalogue table is looked up for the current subject on each call.
  bank::fillChildCombo(picked, below, bank::currentSubjectFiles().catalogueTable);
}

void PaperWorkbenchWindow::fillChapters() {
  fillChildCombo(courseCombo_, {chapterCombo_, sectionCombo_, knowledgePointCombo_});
}

void PaperWorkbenchWindow::fillSections() { fillChildCombo(chapterCombo_, {sectionCombo_, knowledgePointCombo_}); }

void PaperWorkbenchWindow::fillKnowledgePoints() { fillChildCombo(sectionCombo_, {knowledgePointCombo_}); }

// ---- Preview and paging ---------------------------------------------------

void PaperWorkbenchWindow::previewSelectedQuestion() {
  // The previous document is closed first, so a row without a document leaves the frame empty
  // instead of showing the old question.
  previewFrame_->framerClose();
  const int row = currentRow();
  const QString document = currentRowText(kDocumentColumn);
  // Without a row there is no document to show: the frame stays empty.
  if (!document.isEmpty())
    previewFrame_->framerOpen(runState().currentSubjectPath + QLatin1Char('/') + document, true,
                              QStringLiteral("Word.Document"));
  // Rows count from 0 but the label counts from 1: row 0 shows 第1项被选择.
  positionLabel_->setText(QStringLiteral("第") + QString::number(row + 1) + QStringLiteral("项被选择"));

  // Texts only: the combos' item lists stay as the cascade left them.
  courseCombo_->setEditText(currentRowText(kCourseColumn));
  chapterCombo_->setEditText(currentRowText(kChapterColumn));
  sectionCombo_->setEditText(currentRowText(kSectionColumn));
  knowledgePointCombo_->setEditText(currentRowText(kKnowledgePointColumn));
  typeCombo_->setEditText(currentRowText(kTypeColumn));
  // The row stores difficulty as a number; difficultyLabelFor maps it to one of the combo's own
  // labels so the combo shows a label.
  QStringList labels;
  for (int i = 0; i < difficultyCombo_->count(); ++i) labels << difficultyCombo_->itemText(i);
  difficultyCombo_->setEditText(difficultyLabelFor(labels, currentRowText(kDifficultyColumn)));
  levelCombo_->setEditText(currentRowText(kLevelColumn));
  sourceEdit_->setText(currentRowText(kSourceColumn));
}

void PaperWorkbenchWindow::moveToRow(int row) {
  // PagingMove_ is true only while selectRow runs, so code reacting to that selection can tell
  // paging apart from a click.
  pagingMove_ = true;
  // Clearing first leaves only the target row selected.
  questionList_->clearSelection();
  selectRow(row);
  pagingMove_ = false;
}

void PaperWorkbenchWindow::selectFirstRow() {
  // On an empty list nothing is selected, but the preview still runs and closes the frame.
  if (questionModel_->rowCount() > 0) moveToRow(0);
  previewSelectedQuestion();
}

void PaperWorkbenchWindow::selectPreviousRow() {
  const int c = currentRow();
  // At row 0 (or with no current row) the selection stays where it is.
  if (c >= 1) moveToRow(c - 1);
  previewSelectedQuestion();
}

void PaperWorkbenchWindow::selectNextRow() {
  const int c = currentRow();
  const int n = questionModel_->rowCount();
  // At the last row c equals n − 1 and nothing moves. With no current row c is negative: at c = −1
  // and five rows the move goes to row 0, while on an empty list c = −1 = n − 1 and nothing moves.
  if (c != n - 1) moveToRow(c + 1);
  previewSelectedQuestion();
}

void PaperWorkbenchWindow::selectLastRow() {
  const int n = questionModel_->rowCount();
  if (n > 0) moveToRow(n - 1);
  previewSelectedQuestion();
}

// ---- Question edits -------------------------------------------------------

void PaperWorkbenchWindow::saveQuestionInfo() {
  // The record is found by the row's stored preview and knowledge point, not by the combo's new
  // point, which may have been edited.
  const QString preview = currentRowText(kPreviewColumn);
  const QString knowledgePoint = currentRowText(kKnowledgePointColumn);
  QuestionInfo info;
  info.course = courseCombo_->currentText();
  info.chapter = chapterCombo_->currentText();
  info.section = sectionCombo_->currentText();
  info.knowledgePoint = knowledgePointCombo_->currentText();
  info.type = typeCombo_->currentText();
  info.level = levelCombo_->currentText();
  // The combo shows a label; difficultyValue turns it back into the stored number.
  info.difficulty = bank::difficultyValue(difficultyCombo_->currentText());
  info.source = sourceEdit_->text();
  // Without a current row there is no question to rewrite: its empty cells
  // would otherwise pick a record with an empty preview and point.
  if (currentRow() >= 0 &&
      rewriteQuestionInfo(bank::currentSubjectFiles().questionTable, preview, knowledgePoint, info))
    ui::messageBox(QStringLiteral("修改试题信息成功"), QString(), ui::BoxIcon::None, ui::BoxButtons::Ok, this);
  // Tables are closed and the list reread whether or not the rewrite succeeded.
  table::tables().closeAllTables();
  refreshQuestionList();
}

void PaperWorkbenchWindow::deleteQuestionFromBank() {
  const QString document = currentRowText(kDocumentColumn);
  const QString knowledgePoint = currentRowText(kKnowledgePointColumn);
  // The confirmation comes before the empty-document check, so it is shown even when there is no
  // row.
  if (ui::messageBox(QStringLiteral("该操作将删除库中试题文件，确定吗？"), QStringLiteral("确定吗？"),
                     ui::BoxIcon::Question, ui::BoxButtons::OkCancel, this) != ui::BoxAnswer::Ok)
    return;
  if (document.isEmpty()) return;
  const bank::SubjectFiles files = bank::currentSubjectFiles();
  const DeleteOutcome outcome =
      deleteQuestionRecord(files.questionTable, files.questionFolder, document, knowledgePoint);
  // RecordDeleted and QuestionDeleted both change the table and refresh the list; the other two
  // outcomes left the table unchanged.
  if (outcome == DeleteOutcome::NotFound || outcome == DeleteOutcome::WriteFailed) return;
  refreshQuestionList();
}

void PaperWorkbenchWindow::resetDrawCounts() {
  // The count of records that were reset is not used.
  workbench::resetDrawCounts(bank::currentSubjectFiles().questionTable);
  refreshQuestionList();
}

}  // namespace quorlin::workbench
