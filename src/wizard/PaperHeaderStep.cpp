#include "wizard/PaperHeaderStep.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "wizard/PaperHeader.h"

namespace quorlin::wizard {
namespace {

QLineEdit* field(QWidget* parent, const char* name, const QString& caption, const QString& text, int y) {
  auto* l = new QLabel(caption, parent);
  l->setGeometry(12, y, 76, 22);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto* e = new QLineEdit(text, parent);
  e->setObjectName(QString::fromUtf8(name));
  e->setGeometry(92, y, 230, 22);
  return e;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, int x) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QString::fromUtf8(name));
  b->setGeometry(x, 12, 86, 26);
  b->setAutoDefault(false);
  return b;
}

}  // namespace

PaperHeaderStep::PaperHeaderStep(QWidget* composition) : QDialog(composition), composition_(composition) {
  setWindowTitle(QStringLiteral("智能组卷向导>>3"));
  setFixedSize(355, 241);

  auto* fields = new QGroupBox(QStringLiteral("设置卷头信息："), this);
  fields->setGeometry(6, 4, 343, 176);
  schoolEdit = field(fields, "学校编辑框", QStringLiteral("学校："), QStringLiteral("青禾县高中"), 22);
  termEdit = field(fields, "学期编辑框", QStringLiteral("学期："), QStringLiteral("2011-2012学年上学期"), 50);
  gradeEdit = field(fields, "年级编辑框", QStringLiteral("年级："), QStringLiteral("高三"), 78);
  examTypeEdit = field(fields, "考试类型编辑框", QStringLiteral("考试类型："), QStringLiteral("月考"), 106);
  setterEdit = field(fields, "命题人编辑框", QStringLiteral("命题人："), QStringLiteral("柯岚"), 134);
  // A single option button: once chosen it stays chosen for this opening.
  showSourceCheck = new QRadioButton(QStringLiteral("显示来源"), fields);
  showSourceCheck->setObjectName(QStringLiteral("显示来源单选框"));
  showSourceCheck->setGeometry(250, 150, 86, 22);
  // Alone in its group, a radio button would clear again on a second click.
  connect(showSourceCheck, &QRadioButton::clicked, showSourceCheck, [this] { showSourceCheck->setChecked(true); });

  auto* buttons = new QGroupBox(this);
  buttons->setGeometry(6, 184, 343, 50);
  backButton = button(buttons, "上一步按钮", QStringLiteral("上一步"), 20);
  publishButton = button(buttons, "发布按钮", QStringLiteral("发布"), 128);
  exitButton = button(buttons, "退出按钮", QStringLiteral("退出"), 236);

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
