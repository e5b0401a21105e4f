#include "wizard/RangeDialog.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "bank/BankLayout.h"
#include "bank/SubjectConfig.h"
#include "platform/ProgramFolder.h"
#include "platform/ini/IniFile.h"
#include "platform/table/Conditions.h"
#include "platform/table/TableEngine.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Boxes.h"
#include "wizard/ExamPointRange.h"
#include "wizard/RangeListStep.h"

namespace quorlin::wizard {
namespace {

int& availableCountValue() {
  static int count = 0;
  return count;
}

const QString kDifficultySection = QStringLiteral("难度");

QLabel* label(QWidget* parent, const QString& text, int x, int y, int w) {
  auto* l = new QLabel(text, parent);
  l->setGeometry(x, y, w, 22);
  return l;
}

QComboBox* combo(QWidget* parent, const char* name, int x, int y, int w) {
  auto* c = new QComboBox(parent);
  c->setObjectName(QString::fromUtf8(name));
  c->setGeometry(x, y, w, 22);
  return c;
}

QRadioButton* radio(QWidget* parent, const char* name, const QString& text, int x, int y, int w) {
  auto* r = new QRadioButton(text, parent);
  r->setObjectName(QString::fromUtf8(name));
  r->setGeometry(x, y, w, 22);
  return r;
}

QLineEdit* edit(QWidget* parent, const char* name, int x, int y, int w) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromUtf8(name));
  e->setGeometry(x, y, w, 22);
  return e;
}

}  // namespace

int availableCount() { return availableCountValue(); }
void setAvailableCount(int count) { availableCountValue() = count; }

RangeDialog::RangeDialog(RangeListStep& step) : QDialog(&step), step_(step) {
  setWindowTitle(QStringLiteral("添加考点范围>>"));
  setFixedSize(449, 178);

  auto* group = new QGroupBox(QStringLiteral("知识要求"), this);
  group->setGeometry(6, 4, 437, 76);
  chapterRadio = radio(group, "章单选框", QStringLiteral("章"), 10, 20, 44);
  sectionRadio = radio(group, "节单选框", QStringLiteral("节"), 56, 20, 44);
  knowledgePointRadio = radio(group, "知识点单选框", QStringLiteral("知识点"), 102, 20, 70);
  rangeNameCombo = combo(group, "知识点组合框", 176, 20, 250);
  label(group, QStringLiteral("题型："), 10, 48, 44);
  typeCombo = combo(group, "题型组合框", 56, 48, 116);

  label(this, QStringLiteral("难度范围：从              到 "), 10, 86, 200);
  difficultyFromCombo = combo(this, "难度组合框1", 82, 86, 70);
  difficultyToCombo = combo(this, "难度组合框2", 170, 86, 70);
  label(this, QStringLiteral("抽取次数<=："), 254, 86, 80);
  maxDrawsEdit = edit(this, "次数编辑框", 336, 86, 60);

  label(this, QStringLiteral("试题数量："), 10, 116, 70);
  questionCountEdit = edit(this, "试题数量编辑框", 82, 116, 60);
  label(this, QStringLiteral("(随机抽取的试题数量)"), 148, 116, 140);
  availableLabel = label(this, QStringLiteral("题库中满足条件的试题共有x题"), 10, 148, 240);
  availableLabel->setObjectName(QStringLiteral("试题数量标签"));

  okButton = new QPushButton(QStringLiteral("确定"), this);
  okButton->setObjectName(QStringLiteral("确定按钮"));
  okButton->setGeometry(270, 146, 76, 26);
  okButton->setAutoDefault(false);
  cancelButton = new QPushButton(QStringLiteral("退出"), this);
  cancelButton->setObjectName(QStringLiteral("取消按钮"));
  cancelButton->setGeometry(356, 146, 76, 26);
  cancelButton->setAutoDefault(false);

  connect(chapterRadio, &QRadioButton::clicked, this, [this] { loadRangeNames(4); });
  connect(sectionRadio, &QRadioButton::clicked, this, [this] { loadRangeNames(5); });
  connect(knowledgePointRadio, &QRadioButton::clicked, this, [this] { loadRangeNames(6); });
  for (QComboBox* c : {rangeNameCombo, typeCombo, difficultyFromCombo, difficultyToCombo})
    connect(c, &QComboBox::activated, this, &RangeDialog::recountOnPick);
  connect(maxDrawsEdit, &QLineEdit::textChanged, this, &RangeDialog::countMatchingQuestions);
  connect(questionCountEdit, &QLineEdit::textChanged, this, &RangeDialog::checkRequestedCount);
  connect(okButton, &QPushButton::clicked, this, &RangeDialog::applyRange);
  connect(cancelButton, &QPushButton::clicked, this, &RangeDialog::closeRangeDialog);

  fillRangeDialog();
}

void RangeDialog::fillRangeDialog() {
  typeCombo->clear();
  typeCombo->addItems(bank::readQuestionTypes(bank::currentSubjectFiles().subjectConfig));
  typeCombo->setCurrentIndex(typeCombo->count() > 0 ? 0 : -1);

  const QString appConfig = programFile(kAppConfigName);
  for (const QString& name :
       ini::readNumberedList(appConfig, kDifficultySection, QStringLiteral("难度数"), QStringLiteral("难度"))) {
    difficultyFromCombo->addItem(name);
    difficultyToCombo->addItem(name);
  }
  difficultyFromCombo->setCurrentIndex(difficultyFromCombo->count() > 0 ? 0 : -1);
  difficultyToCombo->setCurrentIndex(difficultyToCombo->count() > 4 ? 4 : -1);
}

void RangeDialog::loadRangeNames(int level) {
  const QRadioButton* clicked = level == 4 ? chapterRadio : level == 5 ? sectionRadio : knowledgePointRadio;
  if (!clicked->isChecked()) return;
  rangeNameCombo->clear();
  table::TableEngine& t = table::tables();
  // A catalogue that does not open lists no name (and leaves any other table alone).
  if (!t.openTable(bank::currentSubjectFiles().catalogueTable)) return;
  const table::ConditionRoutine isLevelNode = table::numberEquals(bank::kIndent, level);
  t.goFirstRecord();
  while (t.findNextMatching(isLevelNode)) {
    rangeNameCombo->addItem(t.readField(2).toText());
    t.skipRecords(1);
  }
  t.closeTable();
}

void RangeDialog::recountOnPick() {
  countMatchingQuestions();
  checkRequestedCount();
}

int RangeDialog::chosenKind() const {
  if (chapterRadio->isChecked()) return static_cast<int>(RangeKind::Chapter);
  if (sectionRadio->isChecked()) return static_cast<int>(RangeKind::Section);
  if (knowledgePointRadio->isChecked()) return static_cast<int>(RangeKind::KnowledgePoint);
  return 0;
}

RangeCriteria RangeDialog::criteria() const {
  RangeCriteria c;
  c.kind = chosenKind();
  c.name = rangeNameCombo->currentText();
  c.type = typeCombo->currentText();
  c.lowestDifficulty = difficultyBound(difficultyFromCombo->currentText());
  c.highestDifficulty = difficultyBound(difficultyToCombo->currentText());
  c.maxDraws = text::readWholeNumber(maxDrawsEdit->text());
  return c;
}

void RangeDialog::countMatchingQuestions() {
  const RangeCriteria c = criteria();
  if (c.kind == 0) return;
  table::TableEngine& t = table::tables();
  // A question table that does not open counts 0, as the draw finds nothing in it.
  int count = 0;
  if (t.openTable(bank::currentSubjectFiles().questionTable)) {
    count = t.countMatching(rangeCondition(c));
    t.closeTable();
  }
  setAvailableCount(count);
  availableLabel->setText(QStringLiteral("题库中满足条件的试题共有") + QString::number(count) + QStringLiteral("题"));
}

void RangeDialog::checkRequestedCount() {
  const double requested = text::readNumber(questionCountEdit->text());
  if (requested - availableCount() > text::kNumberTolerance)
    ui::messageBox(QStringLiteral("题库中没有那么多试题！"), QString(), ui::BoxIcon::None, ui::BoxButtons::Ok, this);
}

void RangeDialog::applyRange() {
  const int kind = chosenKind();
  if (kind == 0) return;
  const QString name = rangeNameCombo->currentText();
  int row = -1;
  if (step_.rangeDialogMode == RangeDialogMode::Add) {
    const int indent = kind == static_cast<int>(RangeKind::Section)          ? 2
                       : kind == static_cast<int>(RangeKind::KnowledgePoint) ? 4
                                                                              : 0;
    row = step_.appendRow(name, indent, kind);
  } else {
    row = step_.currentRow();
    if (row < 0) return;
    step_.setCellText(row, 0, name);
    step_.setRowValue(row, kind);
  }
  step_.setCellText(row, 1, typeCombo->currentText());
  step_.setCellText(row, 2, questionCountEdit->text());
  step_.setCellText(row, 3, difficultyRangeText(difficultyFromCombo->currentText(), difficultyToCombo->currentText()));
  step_.setCellText(row, 4, maxDrawsEdit->text());
}

void RangeDialog::closeRangeDialog() { reject(); }

}  // namespace quorlin::wizard
