/*
 * Builds the 添加考点范围 dialog, which defines one exam-point range and writes it into the range list
 * step's table. The level buttons fill the name combo from the catalogue table, while the type and
 * difficulty combos come from the subject and program configuration. Every pick, and every edit of
 * 次数, recounts the matching questions from a QuestionRecords copy read once per dialog. The last
 * count is kept in a program-wide value that checkRequestedCount() compares with the requested
 * number, and 确定 either appends a row or rewrites the current one, by the step's mode.
 */
#include "wizard/RangeDialog.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "bank/BankLayout.h"
#include "bank/SubjectConfig.h"
#include "platform/ProgramFolder.h"
#include "platform/ini/IniFile.h"
#include "platform/table/Conditions.h"
#include "platform/table/TableEngine.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Boxes.h"
#include "wizard/ExamPointRange.h"
#include "wizard/RangeCandidates.h"
#include "wizard/RangeListStep.h"

namespace quorlin::wizard {
namespace {

// A function-local static keeps one count for the whole program; it reads 0 until a count is made.
int& availableCountValue() {
  static int count = 0;
  return count;
}

const QString kDifficultySection = QStringLiteral("难度");

QComboBox* combo(QWidget* parent, const char* name, int minimumWidth) {
  auto* c = new QComboBox(parent);
  c->setObjectName(QString::fromUtf8(name));
  c->setMinimumWidth(minimumWidth);
  return c;
}

QLineEdit* edit(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromUtf8(name));
  e->setFixedWidth(60);
  return e;
}

QRadioButton* radio(QWidget* parent, const char* name, const QString& text) {
  auto* r = new QRadioButton(text, parent);
  r->setObjectName(QString::fromUtf8(name));
  return r;
}

QHBoxLayout* row(QVBoxLayout* parent, std::initializer_list<QWidget*> widgets, bool stretch = true) {
  auto* line = new QHBoxLayout;
  for (QWidget* w : widgets) line->addWidget(w);
  if (stretch) line->addStretch(1);
  parent->addLayout(line);
  return line;
}

QString countText(int count) {
  return QStringLiteral("题库中满足条件的试题共有") + QString::number(count) + QStringLiteral("题");
}

}  // namespace

int availableCount() { return availableCountValue(); }
void setAvailableCount(int count) { availableCountValue() = count; }

RangeDialog::RangeDialog(RangeListStep& step) : QDialog(&step), step_(step) {
  setWindowTitle(QStringLiteral("添加考点范围>>"));
  // Laid out from the font's own measures, so that no caption is covered
  // and no control is lower than its text, whatever font the desktop uses.
  auto* page = new QVBoxLayout(this);
  auto* group = new QGroupBox(QStringLiteral("知识要求"), this);
  auto* inGroup = new QVBoxLayout(group);
  chapterRadio = radio(group, "章单选框", QStringLiteral("章"));
  sectionRadio = radio(group, "节单选框", QStringLiteral("节"));
  knowledgePointRadio = radio(group, "知识点单选框", QStringLiteral("知识点"));
  rangeNameCombo = combo(group, "知识点组合框", 200);
  // The three level buttons and the name combo share one line, and the combo takes the spare
  // width.
  QHBoxLayout* levels = row(inGroup, {chapterRadio, sectionRadio, knowledgePointRadio}, false);
  levels->addWidget(rangeNameCombo, 1);
  typeCombo = combo(group, "题型组合框", 116);
  row(inGroup, {new QLabel(QStringLiteral("题型："), group), typeCombo});
  page->addWidget(group);

  // The caption "难度范围：从 … 到" in two parts, each beside its combo.
  difficultyFromCombo = combo(this, "难度组合框1", 70);
  difficultyToCombo = combo(this, "难度组合框2", 70);
  maxDrawsEdit = edit(this, "次数编辑框");
  QHBoxLayout* bounds = row(page, {new QLabel(QStringLiteral("难度范围：从"), this), difficultyFromCombo,
                                   new QLabel(QStringLiteral("到"), this), difficultyToCombo}, false);
  bounds->addSpacing(12);
  bounds->addWidget(new QLabel(QStringLiteral("抽取次数<=："), this));
  bounds->addWidget(maxDrawsEdit);
  bounds->addStretch(1);

  questionCountEdit = edit(this, "试题数量编辑框");
  row(page, {new QLabel(QStringLiteral("试题数量："), this), questionCountEdit,
             new QLabel(QStringLiteral("(随机抽取的试题数量)"), this)});
  page->addStretch(1);

  // The placeholder text stays until the first count replaces it.
  availableLabel = new QLabel(QStringLiteral("题库中满足条件的试题共有x题"), this);
  availableLabel->setObjectName(QStringLiteral("试题数量标签"));
  // Room for any count a bank can give.
  availableLabel->setMinimumWidth(availableLabel->fontMetrics().horizontalAdvance(countText(8888888)));
  okButton = new QPushButton(QStringLiteral("确定"), this);
  okButton->setObjectName(QStringLiteral("确定按钮"));
  cancelButton = new QPushButton(QStringLiteral("退出"), this);
  cancelButton->setObjectName(QStringLiteral("取消按钮"));
  QHBoxLayout* bottom = row(page, {availableLabel}, true);
  bottom->addWidget(okButton);
  bottom->addWidget(cancelButton);

  // The number passed is the kIndent value that loadRangeNames matches in the catalogue for that
  // level.
  connect(chapterRadio, &QRadioButton::clicked, this, [this] { loadRangeNames(4); });
  connect(sectionRadio, &QRadioButton::clicked, this, [this] { loadRangeNames(5); });
  connect(knowledgePointRadio, &QRadioButton::clicked, this, [this] { loadRangeNames(6); });
  // activated fires only on a user's pick, not on the setCurrentIndex calls made while filling, so
  // filling the combos starts no count.
  for (QComboBox* c : {rangeNameCombo, typeCombo, difficultyFromCombo, difficultyToCombo})
    connect(c, &QComboBox::activated, this, &RangeDialog::recountOnPick);
  // Editing 次数 only recounts, while editing 试题数量 only checks against the last count.
  connect(maxDrawsEdit, &QLineEdit::textChanged, this, &RangeDialog::countMatchingQuestions);
  connect(questionCountEdit, &QLineEdit::textChanged, this, &RangeDialog::checkRequestedCount);
  connect(okButton, &QPushButton::clicked, this, &RangeDialog::applyRange);
  connect(cancelButton, &QPushButton::clicked, this, &RangeDialog::closeRangeDialog);

  fillRangeDialog();
  // At least the Part's size less a Windows frame and title bar.
  setFixedSize(sizeHint().expandedTo(QSize(443, 150)));
  // The bank is read while the teacher looks at the dialog, not at the first pick.
  QTimer::singleShot(0, this, [this] { questions(); });
}

void RangeDialog::fillRangeDialog() {
  typeCombo->clear();
  typeCombo->addItems(bank::readQuestionTypes(bank::currentSubjectFiles().subjectConfig));
  // -1 leaves the combo with no choice when the subject lists no types.
  typeCombo->setCurrentIndex(typeCombo->count() > 0 ? 0 : -1);

  const QString appConfig = programFile(kAppConfigName);
  for (const QString& name :
       ini::readNumberedList(appConfig, kDifficultySection, QStringLiteral("难度数"), QStringLiteral("难度"))) {
    difficultyFromCombo->addItem(name);
    difficultyToCombo->addItem(name);
  }
  difficultyFromCombo->setCurrentIndex(difficultyFromCombo->count() > 0 ? 0 : -1);
  // Both combos list the same names in configuration order; the upper bound starts at the fifth
  // name, or at none when fewer than five are listed.
  difficultyToCombo->setCurrentIndex(difficultyToCombo->count() > 4 ? 4 : -1);
}

void RangeDialog::loadRangeNames(int level) {
  // Any level other than 4 or 5 is taken as the 知识点 button.
  const QRadioButton* clicked = level == 4 ? chapterRadio : level == 5 ? sectionRadio : knowledgePointRadio;
  if (!clicked->isChecked()) return;
  // The list is cleared before the open, so a catalogue that fails to open leaves it empty.
  rangeNameCombo->clear();
  table::TableEngine& t = table::tables();
  // A catalogue that does not open lists no name (and leaves any other table alone).
  if (!t.openTable(bank::currentSubjectFiles().catalogueTable)) return;
  const table::ConditionRoutine isLevelNode = table::numberEquals(bank::kIndent, level);
  t.goFirstRecord();
  // Each catalogue record whose kIndent equals the level adds its field 2 text; skipRecords(1)
  // steps past each match before the next search.
  while (t.findNextMatching(isLevelNode)) {
    rangeNameCombo->addItem(t.readField(2).toText());
    t.skipRecords(1);
  }
  t.closeTable();
  // No name is chosen until the teacher picks one.
  rangeNameCombo->setCurrentIndex(-1);
}

void RangeDialog::recountOnPick() {
  countMatchingQuestions();
  checkRequestedCount();
}

int RangeDialog::chosenKind() const {
  if (chapterRadio->isChecked()) return static_cast<int>(RangeKind::Chapter);
  if (sectionRadio->isChecked()) return static_cast<int>(RangeKind::Section);
  if (knowledgePointRadio->isChecked()) return static_cast<int>(RangeKind::KnowledgePoint);
  // 0 means no level is chosen, and then countMatchingQuestions and applyRange do nothing.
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

const QuestionRecords& RangeDialog::questions() {
  // Read once: the bank does not change while this modal dialog is open. A
  // question table that does not open counts 0, as the draw finds nothing in it.
  if (!questions_) questions_ = QuestionRecords::read(bank::currentSubjectFiles().questionTable);
  return *questions_;
}

void RangeDialog::countMatchingQuestions() {
  const RangeCriteria c = criteria();
  // Without a level, both the label and the stored count keep their old values.
  if (c.kind == 0) return;
  // countQuestions counts distinct 题目, so a question held by several covered records counts once.
  const int count = questions().countQuestions(c);
  setAvailableCount(count);
  availableLabel->setText(countText(count));
}

void RangeDialog::checkRequestedCount() {
  const double requested = text::readNumber(questionCountEdit->text());
  // The warning shows only when the request exceeds the last count by more than the tolerance:
  // with 5 available, 5 passes and 6 warns, on each change of the text.
  if (requested - availableCount() > text::kNumberTolerance)
    ui::messageBox(QStringLiteral("题库中没有那么多试题！"), QString(), ui::BoxIcon::None, ui::BoxButtons::Ok, this);
}

void RangeDialog::applyRange() {
  const int kind = chosenKind();
  if (kind == 0) return;
  const QString name = rangeNameCombo->currentText();
  int row = -1;
  // Add mode appends a row indented by level, 0 for 章, 2 for 节 and 4 for 知识点; any other mode
  // rewrites the step's current row and stops when there is none.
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
  // Columns 1 to 4 are written alike in both modes, with the 题型, the requested count, the
  // difficulty range text and the 次数 limit as picked or typed; the dialog stays open afterwards.
  step_.setCellText(row, 1, typeCombo->currentText());
  step_.setCellText(row, 2, questionCountEdit->text());
  step_.setCellText(row, 3, difficultyRangeText(difficultyFromCombo->currentText(), difficultyToCombo->currentText()));
  step_.setCellText(row, 4, maxDrawsEdit->text());
}

// Writes nothing to the step; the dialog ends rejected.
void RangeDialog::closeRangeDialog() { reject(); }

}  // namespace quorlin::wizard
