#pragma once
// Step 1 of the smart composition wizard ("智能组卷向导>>1"): the list of
// exam-point ranges the paper is drawn from. Modeless; its rows live only
// while it is open.
#include <QWidget>

#include <vector>

#include "wizard/ExamPointRange.h"

class QPushButton;
class QTreeWidget;

namespace quorlin::wizard {

// Why the range dialog is open: 确定 appends a row or rewrites the current one.
enum class RangeDialogMode { Add, Modify };

class RangeListStep : public QWidget {
  Q_OBJECT
 public:
  // mainWindow is handed on to the wizard's workbench window, which hides it.
  explicit RangeListStep(QWidget* mainWindow = nullptr);

  QTreeWidget* rangeList = nullptr;        // 超级列表框1
  QPushButton* addButton = nullptr;        // 添加按钮
  QPushButton* modifyButton = nullptr;     // 修改按钮
  QPushButton* deleteButton = nullptr;     // 删除按钮
  QPushButton* nextStepButton = nullptr;   // 下一步按钮1
  QPushButton* exitButton = nullptr;       // 退出按钮

  RangeDialogMode rangeDialogMode = RangeDialogMode::Add;

  void addRange();
  void modifyRange();
  void deleteRange();
  void closeRangeListStep();
  void drawQuestions();

  // ---- The list as the range dialog and the draw use it (rows and columns from 0)
  QString cellText(int row, int column) const;  // empty outside the list
  void setCellText(int row, int column, const QString& text);
  // Appends a row; indent 0 stands for none. The new row's index.
  int appendRow(const QString& name, int indent, int kind);
  void setRowValue(int row, int kind);
  int rowValue(int row) const;
  int rowIndent(int row) const;
  int rowCount() const;
  int currentRow() const;  // -1 when no row is selected
  std::vector<ExamPointRange> ranges() const;

 private:
  QWidget* mainWindow_;
};

// The modeless step, owned by the main window and deleted when it closes;
// the one already open when there is one.
RangeListStep* showRangeListStep(QWidget* mainWindow);

}  // namespace quorlin::wizard
