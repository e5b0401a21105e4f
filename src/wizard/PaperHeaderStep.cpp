#include "wizard/PaperHeaderStep.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/ui/KeepOnEscape.h"
#include "wizard/PaperHeader.h"

namespace quorlin::wizard {
namespace {

QLineEdit* field(QGridLayout* grid, const char* name, const QString& caption, const QString& text) {
  QWidget* parent = grid->parentWidget();
  const int line = grid->rowCount();
  auto* l = new QLabel(caption, parent);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto* e = new QLineEdit(text, parent);
  e->setObjectName(QString::fromUtf8(name));
  e->setMinimumWidth(230);
  grid->addWidget(l, line, 0);
  grid->addWidget(e, line, 1);
  return e;
}

QPushButton* button(QHBoxLayout* line, const char* name, const QString& text) {
  auto* b = new QPushButton(text, line->parentWidget());
  b->setObjectName(QString::fromUtf8(name));
  b->setMinimumWidth(86);
  line->addWidget(b);
  return b;
}

}  // namespace

PaperHeaderStep::PaperHeaderStep(QWidget* composition) : QDialog(composition), composition_(composition) {
  setWindowTitle(QStringLiteral("智能组卷向导>>3"));
  // The header typed here is the teacher's work: Esc leaves the step open.
  ui::keepOpenOnEscape(*this);
  // Laid out from the font's own measures: every field and the option keep
  // their own lines, whatever font the desktop uses.
  auto* page = new QVBoxLayout(this);
  auto* fields = new QGroupBox(QStringLiteral("设置卷头信息："), this);
  auto* grid = new QGridLayout(fields);
  schoolEdit = field(grid, "学校编辑框", QStringLiteral("学校："), QStringLiteral("青禾县高中"));
  termEdit = field(grid, "学期编辑框", QStringLiteral("学期："), QStringLiteral("2011-2012学年上学期"));
  gradeEdit = field(grid, "年级编辑框", QStringLiteral("年级："), QStringLiteral("高三"));
  examTypeEdit = field(grid, "考试类型编辑框", QStringLiteral("考试类型："), QStringLiteral("月考"));
  setterEdit = field(grid, "命题人编辑框", QStringLiteral("命题人："), QStringLiteral("柯岚"));
  // A single option button: once chosen it stays chosen for this opening.
  showSourceCheck = new QRadioButton(QStringLiteral("显示来源"), fields);
  showSourceCheck->setObjectName(QStringLiteral("显示来源单选框"));
  grid->addWidget(showSourceCheck, grid->rowCount(), 1, Qt::AlignRight);
  // Alone in its group, a radio button would clear again on a second click.
  connect(showSourceCheck, &QRadioButton::clicked, showSourceCheck, [this] { showSourceCheck->setChecked(true); });
  page->addWidget(fields);

  auto* buttons = new QGroupBox(this);
  auto* line = new QHBoxLayout(buttons);
  backButton = button(line, "上一步按钮", QStringLiteral("上一步"));
  publishButton = button(line, "发布按钮", QStringLiteral("发布"));
  exitButton = button(line, "退出按钮", QStringLiteral("退出"));
  page->addWidget(buttons);
  // At least the Part's size less a Windows frame and title bar.
  setFixedSize(sizeHint().expandedTo(QSize(349, 213)));

  connect(publishButton, &QPushButton::clicked, this, &PaperHeaderStep::saveHeader);
  connect(backButton, &QPushButton::clicked, this, &PaperHeaderStep::backToComposition);
  connect(exitButton, &QPushButton::clicked, this, &PaperHeaderStep::exitWizard);
}

PaperHeader PaperHeaderStep::header() const {
  return {schoolEdit->text(), termEdit->text(), gradeEdit->text(), examTypeEdit->text(), setterEdit->text(),
          showSourceCheck->isChecked()};
}

void PaperHeaderStep::saveHeader() {
  headerStepResult = HeaderStepResult::Publish;
  savePaperHeader(header());
  accept();
}

void PaperHeaderStep::backToComposition() { reject(); }

void PaperHeaderStep::exitWizard() {
  // The composition window's closing saves its paper tree and shows the main
  // window. It closes once this step has ended, so that the step, its child,
  // is never deleted with it while still open.
  if (composition_) QTimer::singleShot(0, composition_.data(), [w = composition_] { if (w) w->close(); });
  reject();
}

}  // namespace quorlin::wizard
