#pragma once
// "添加考点范围>>": composes one exam-point range for step 1, counting the
// bank questions (different 题目) that meet it while the choices change. The
// bank is read once per opening; every count after that is made in memory.
#include <QDialog>

#include <optional>

#include "wizard/RangeCandidates.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quorlin::wizard {

class RangeListStep;

// The last count any range dialog made in this run; a new dialog warns
// against it until it counts itself.
int availableCount();
void setAvailableCount(int count);

class RangeDialog : public QDialog {
  Q_OBJECT
 public:
  explicit RangeDialog(RangeListStep& step);

  QComboBox* typeCombo = nullptr;            // 题型组合框
  QRadioButton* chapterRadio = nullptr;      // 章单选框
  QRadioButton* sectionRadio = nullptr;      // 节单选框
  QRadioButton* knowledgePointRadio = nullptr;  // 知识点单选框
  QComboBox* rangeNameCombo = nullptr;       // 知识点组合框
  QComboBox* difficultyFromCombo = nullptr;  // 难度组合框1
  QComboBox* difficultyToCombo = nullptr;    // 难度组合框2
  QLineEdit* maxDrawsEdit = nullptr;         // 次数编辑框
  QLineEdit* questionCountEdit = nullptr;    // 试题数量编辑框
  QLabel* availableLabel = nullptr;          // 试题数量标签
  QPushButton* okButton = nullptr;           // 确定按钮
  QPushButton* cancelButton = nullptr;       // 取消按钮

  void fillRangeDialog();
  void loadRangeNames(int level);
  void recountOnPick();
  void countMatchingQuestions();
  void checkRequestedCount();
  void applyRange();
  void closeRangeDialog();

 private:
  // The range kind of the chosen option (章, 节, 知识点); 0 when none is.
  int chosenKind() const;
  RangeCriteria criteria() const;
  // The bank's question records, read at the first need.
  const QuestionRecords& questions();

  RangeListStep& step_;
  std::optional<QuestionRecords> questions_;
};

}  // namespace quorlin::wizard
