/*
 * Builds and runs step 1 of the wizard: a green frame holding a five-column list of exam-point
 * ranges above 添加, 修改 and 删除, and below it a group with 下一步 and 退出. 添加 and 修改 set rangeDialogMode
 * and then run a modal RangeDialog, which is handed this step and its row helpers. Each row keeps
 * its range kind and its indent as data of column 0, beside the name. 下一步 turns the rows into
 * ExamPointRange values, draws the questions into the draw table, opens the wizard's workbench and
 * closes this step.
 */
#include "wizard/RangeListStep.h"

#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>

#include <algorithm>

#include "bank/BankLayout.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/ShowOnce.h"
#include "wizard/Draw.h"
#include "wizard/RangeDialog.h"
#include "wizard/WizardWorkbench.h"

namespace quorlin::wizard {
namespace {

// Two different roles of column 0, so the kind and the indent stored beside a row's name never
// overwrite each other.
constexpr int kValueRole = Qt::UserRole;
constexpr int kIndentRole = Qt::UserRole + 1;

const QString kNoRangeText = QStringLiteral("您还没有添加任何知识点!");
const QString kErrorTitle = QStringLiteral("错误！");

// Creates a named button owned by parent at the origin; callers place it afterwards and read its
// height back to size the groups.
QPushButton* button(QWidget* parent, const char* name, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QString::fromUtf8(name));
  // The Part's 80 x 26, or what the font needs.
  b->resize(b->sizeHint().expandedTo(QSize(80, 26)));
  return b;
}

}  // namespace

// Qt::Window makes the step a window of its own while mainWindow still owns it, so it goes when
// the main window is destroyed.
RangeListStep::RangeListStep(QWidget* mainWindow) : QWidget(mainWindow, Qt::Window), mainWindow_(mainWindow) {
  setWindowTitle(QStringLiteral("智能组卷向导>>1"));

  auto* frame = new QFrame(this);
  frame->setObjectName(QStringLiteral("外形框1"));
  frame->setGeometry(8, 8, 497, 340);
  frame->setAutoFillBackground(true);
  QPalette green = frame->palette();
  green.setColor(QPalette::Window, QColor(0, 224, 128));
  frame->setPalette(green);

  rangeList = new QTreeWidget(frame);
  rangeList->setObjectName(QStringLiteral("超级列表框1"));
  rangeList->setGeometry(16, 12, 464, 280);
  rangeList->setRootIsDecorated(false);
  rangeList->setColumnCount(5);
  rangeList->setHeaderLabels({QStringLiteral("考点范围"), QStringLiteral("题型"), QStringLiteral("数量"),
                              QStringLiteral("难度范围"), QStringLiteral("次数限制")});
  const int widths[] = {230, 65, 40, 65, 60};
  for (int c = 0; c < 5; ++c) rangeList->setColumnWidth(c, widths[c]);

  auto* editGroup = new QGroupBox(frame);
  editGroup->setObjectName(QStringLiteral("分组框1"));
  addButton = button(editGroup, "添加按钮", QStringLiteral("添加"));
  modifyButton = button(editGroup, "修改按钮", QStringLiteral("修改"));
  deleteButton = button(editGroup, "删除按钮", QStringLiteral("删除"));
  auto* stepGroup = new QGroupBox(this);
  stepGroup->setObjectName(QStringLiteral("分组框2"));
  nextStepButton = button(stepGroup, "下一步按钮1", QStringLiteral("下一步"));
  exitButton = button(stepGroup, "退出按钮", QStringLiteral("退出"));

  // The Part's places, the frame and the groups growing downwards when the
  // font needs higher buttons.
  const int buttonHeight = addButton->height();
  // QRect::bottom is top + height - 1, so with 26-high buttons the edit group ends at 333, the
  // frame is 340 high and ends at 347, the step group spans 356 to 415, and the window is 425
  // high; taller buttons only push these down.
  editGroup->setGeometry(16, 294, 464, buttonHeight + 14);
  addButton->move(60, 7);
  modifyButton->move(192, 7);
  deleteButton->move(324, 7);
  frame->resize(497, editGroup->geometry().bottom() + 7);
  stepGroup->setGeometry(8, frame->geometry().bottom() + 9, 497, buttonHeight + 34);
  // 下一步 ends 26 pixels left of 退出 whatever its width; at 80 wide it starts at 290.
  nextStepButton->move(396 - nextStepButton->width() - 26, 17);
  exitButton->move(396, 17);
  setFixedSize(513, std::max(425, stepGroup->geometry().bottom() + 10));

  connect(addButton, &QPushButton::clicked, this, &RangeListStep::addRange);
  connect(modifyButton, &QPushButton::clicked, this, &RangeListStep::modifyRange);
  connect(deleteButton, &QPushButton::clicked, this, &RangeListStep::deleteRange);
  connect(exitButton, &QPushButton::clicked, this, &RangeListStep::closeRangeListStep);
  connect(nextStepButton, &QPushButton::clicked, this, &RangeListStep::drawQuestions);
}

void RangeListStep::addRange() {
  rangeDialogMode = RangeDialogMode::Add;
  // Modal; the dialog lives on this stack frame and is gone when exec returns.
  RangeDialog dialog(*this);
  dialog.exec();
}

void RangeListStep::modifyRange() {
  // The mode is set even when the list turns out empty and no dialog opens.
  rangeDialogMode = RangeDialogMode::Modify;
  // Only the first row's name is looked at, which is empty when there are no rows; no selection is
  // required here.
  if (cellText(0, 0).isEmpty()) {
    ui::messageBox(kNoRangeText, kErrorTitle, ui::BoxIcon::Exclamation, ui::BoxButtons::Ok, this);
    return;
  }
  RangeDialog dialog(*this);
  dialog.exec();
}

void RangeListStep::deleteRange() {
  const int row = currentRow();
  // Nothing happens unless the current item is also selected.
  if (row < 0) return;
  // takeTopLevelItem hands the row over to the caller, so it must be deleted here.
  delete rangeList->takeTopLevelItem(row);
  // The list would select the next row, and a second 删除 would take it too.
  rangeList->clearSelection();
  rangeList->setCurrentItem(nullptr);
}

void RangeListStep::closeRangeListStep() { close(); }

void RangeListStep::drawQuestions() {
  const std::vector<ExamPointRange> list = ranges();
  if (isRangeListEmpty(list)) {
    ui::messageBox(kNoRangeText, kErrorTitle, ui::BoxIcon::Exclamation, ui::BoxButtons::Ok, this);
    return;
  }
  // The draw is written to drawTablePath(), the table the workbench's opening reads its picked
  // questions from.
  wizard::drawQuestions(list, bank::currentSubjectFiles().questionTable, drawTablePath());
  openWizardWorkbench(mainWindow_);
  // Closed only after the workbench opens, with mainWindow_ read first, since closing a step shown
  // through showRangeListStep deletes it.
  close();
}

// topLevelItem gives null for a row outside 0 to rowCount() - 1, and the text is then empty.
QString RangeListStep::cellText(int row, int column) const {
  const QTreeWidgetItem* item = rangeList->topLevelItem(row);
  return item ? item->text(column) : QString();
}

void RangeListStep::setCellText(int row, int column, const QString& text) {
  if (QTreeWidgetItem* item = rangeList->topLevelItem(row)) item->setText(column, text);
}

// The row is appended at the end, so the index returned is rowCount() - 1.
int RangeListStep::appendRow(const QString& name, int indent, int kind) {
  auto* item = new QTreeWidgetItem(rangeList);
  item->setText(0, name);
  item->setData(0, kValueRole, kind);
  item->setData(0, kIndentRole, indent);
  return rangeList->indexOfTopLevelItem(item);
}

void RangeListStep::setRowValue(int row, int kind) {
  if (QTreeWidgetItem* item = rangeList->topLevelItem(row)) item->setData(0, kValueRole, kind);
}

int RangeListStep::rowValue(int row) const {
  const QTreeWidgetItem* item = rangeList->topLevelItem(row);
  return item ? item->data(0, kValueRole).toInt() : 0;
}

int RangeListStep::rowIndent(int row) const {
  const QTreeWidgetItem* item = rangeList->topLevelItem(row);
  return item ? item->data(0, kIndentRole).toInt() : 0;
}

int RangeListStep::rowCount() const { return rangeList->topLevelItemCount(); }

int RangeListStep::currentRow() const {
  QTreeWidgetItem* item = rangeList->currentItem();
  if (!item || !item->isSelected()) return -1;
  return rangeList->indexOfTopLevelItem(item);
}

// One value per row, in list order: the five column texts and the kind; the indent is not carried.
std::vector<ExamPointRange> RangeListStep::ranges() const {
  std::vector<ExamPointRange> list;
  for (int r = 0; r < rowCount(); ++r)
    list.push_back({cellText(r, 0), cellText(r, 1), cellText(r, 2), cellText(r, 3), cellText(r, 4), rowValue(r)});
  return list;
}

RangeListStep* showRangeListStep(QWidget* mainWindow) {
  // One step 1 at a time: a second 智能组卷 brings the open one forward.
  if (RangeListStep* open = ui::bringOpenToFront<RangeListStep>(mainWindow)) return open;
  auto* step = new RangeListStep(mainWindow);
  step->setAttribute(Qt::WA_DeleteOnClose);
  step->show();  // over the main window, as every window
  return step;
}

}  // namespace quorlin::wizard
