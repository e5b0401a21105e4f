/*
 * Builds a fixed-size dialog of three line edits and three buttons at absolute positions, and
 * paints its own background with a title and the captions of the edits. Its buttons lead to a
 * folder browse, to bank::createBank and to rejecting the dialog. createBank's prompts become
 * message boxes parented on the dialog. Any change createBank makes to the folder is written back
 * into the path edit. The dialog closes accepted only when a bank was created.
 */
#include "bank/NewBankDialog.h"

#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>

#include "bank/CreateBank.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/ControlHeights.h"

namespace quorlin::bank {

NewBankDialog::NewBankDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("新建题库"));
  // The size of the form the positions below are measured in; it is replaced once the controls
  // have been grown.
  setFixedSize(380, 250);

  // Each edit is a child of the dialog, so Qt deletes it with the dialog; the same holds for the
  // buttons below.
  auto edit = [this](const char* name, int x, int y, int w, int h) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromUtf8(name));
    e->setGeometry(x, y, w, h);
    return e;
  };
  subjectNameEdit = edit("科目名称编辑框", 79, 64, 128, 24);
  bankNameEdit = edit("题库名称编辑框", 79, 100, 128, 24);
  bankPathEdit = edit("文件路径编辑框", 79, 136, 248, 24);

  auto button = [this](const char* name, const QString& text, int x, int y, int w, int h) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromUtf8(name));
    b->setGeometry(x, y, w, h);
    return b;
  };
  browseButton = button("浏览按钮", QStringLiteral("..."), 332, 137, 32, 24);
  okButton = button("确定按钮", QStringLiteral("确定"), 182, 185, 80, 24);
  cancelButton = button("取消按钮", QStringLiteral("取消"), 284, 185, 80, 24);

  ui::growLowControls(*this);
  // The controls' right margin below them too: no empty band under the buttons.
  setFixedSize(ui::clientSizeForControls(*this, width() - (browseButton->geometry().right() + 1)));

  // Each button is wired to one slot; the ok button does not accept by itself, createBank decides.
  connect(browseButton, &QPushButton::clicked, this, &NewBankDialog::browseBankFolder);
  connect(okButton, &QPushButton::clicked, this, &NewBankDialog::createBank);
  connect(cancelButton, &QPushButton::clicked, this, &NewBankDialog::cancelNewBank);
}

void NewBankDialog::paintEvent(QPaintEvent*) {
  // The background carries the captions of the three boxes.
  QPainter p(this);
  QLinearGradient g(0, 0, 0, height());
  g.setColorAt(0, QColor(226, 236, 250));
  g.setColorAt(1, QColor(250, 252, 255));
  p.fillRect(rect(), g);
  p.setPen(QColor(30, 60, 120));
  QFont title = font();
  title.setPointSizeF(title.pointSizeF() * 1.4);
  title.setBold(true);
  p.setFont(title);
  p.drawText(QRect(16, 14, width() - 32, 36), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("新建题库"));
  p.setFont(font());
  p.setPen(QColor(20, 20, 20));
  // The caption tops, 64, 100 and 136, equal the edits' tops, and each caption ends at x 78, just
  // left of the edits at x 79, so every caption sits level with its box.
  const struct { int y; const char* text; } captions[] = {
      {64, "科目名称："}, {100, "题库名称："}, {136, "文件路径："}};
  for (const auto& c : captions)
    p.drawText(QRect(8, c.y, 70, 24), Qt::AlignRight | Qt::AlignVCenter, QString::fromUtf8(c.text));
}

void NewBankDialog::browseBankFolder() {
  // The edit takes whatever browseFolder returns, replacing what was typed.
  bankPathEdit->setText(ui::browseFolder(QStringLiteral("请选择题库文件夹"), this));
}

void NewBankDialog::createBank() {
  BankPrompts prompts;
  prompts.inform = [this](const QString& text) { ui::messageBox(text, QString(), ui::BoxIcon::None, ui::BoxButtons::Ok, this); };
  prompts.askYesNo = [this](const QString& text) {
    return ui::messageBox(text, QString(), ui::BoxIcon::None, ui::BoxButtons::YesNo, this) ==
           ui::BoxAnswer::Yes;
  };
  // Kept in a variable because createBank may change it; the edit shows the changed folder whether
  // or not creation succeeded.
  QString folder = bankPathEdit->text();
  const CreateBankResult result =
      bank::createBank(subjectNameEdit->text(), bankNameEdit->text(), folder, prompts);
  if (folder != bankPathEdit->text()) bankPathEdit->setText(folder);
  // On any other result the dialog stays open, so the teacher can correct the entries and try
  // again.
  if (result == CreateBankResult::Created) accept();
}

void NewBankDialog::cancelNewBank() { reject(); }

// Runs modally; the dialog lives on the stack and is destroyed when exec returns.
void showNewBankDialog(QWidget* parent) {
  NewBankDialog dialog(parent);
  dialog.exec();
}

}  // namespace quorlin::bank
