/*
 * Runs the login dialog. run() first shows the splash modally, then shows the login, opens the
 * user table and fills the name combo with its users. A pick from the list fills the password box
 * and sets the current user; 确定 checks the name and password against the table. Every close goes
 * through done(), so closing or cancelling while the login is still pending ends the program, and
 * ended_ keeps endProgram from being called twice.
 */
#include "app/LoginWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/Pictures.h"
#include "app/ProgramEnd.h"
#include "platform/RunState.h"
#include "app/SplashWindow.h"
#include "app/TemplateInstall.h"
#include "app/UserAccounts.h"
#include "platform/ProgramFolder.h"
#include "platform/table/TableEngine.h"
#include "platform/ui/Boxes.h"

namespace quorlin::app {

LoginWindow::LoginWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("LoginWindow"));
  setWindowTitle(QStringLiteral("登录"));
  setFixedSize(345, 168);
  setWindowModality(Qt::ApplicationModal);

  picture_ = new QLabel(this);
  picture_->setObjectName(QStringLiteral("图片框1"));
  picture_->setGeometry(0, 0, 345, 168);
  picture_->setPixmap(pictures::loginPicture(QSize(345, 168)));

  auto* nameLabel = new QLabel(QStringLiteral("用户名："), picture_);
  nameLabel->setGeometry(48, 22, 60, 22);
  userNameCombo_ = new QComboBox(picture_);
  userNameCombo_->setObjectName(QStringLiteral("姓名组合框"));
  userNameCombo_->setGeometry(110, 22, 170, 22);
  userNameCombo_->setEditable(true);
  userNameCombo_->setInsertPolicy(QComboBox::NoInsert);
  // Only a pick from the list counts: the combo would take a typed name that
  // matches an item as picked when the box is left, and complete it as typed.
  QObject::disconnect(userNameCombo_->lineEdit(), SIGNAL(editingFinished()), userNameCombo_, nullptr);
  userNameCombo_->setCompleter(nullptr);

  auto* passwordLabel = new QLabel(QStringLiteral("密码："), picture_);
  passwordLabel->setGeometry(48, 54, 60, 22);
  passwordEdit_ = new QLineEdit(picture_);
  passwordEdit_->setObjectName(QStringLiteral("密码编辑框"));
  passwordEdit_->setGeometry(110, 54, 170, 22);
  passwordEdit_->setEchoMode(QLineEdit::Password);
  passwordEdit_->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));  // "*"

  rememberPasswordCheck_ = new QCheckBox(QStringLiteral("记住密码"), picture_);
  rememberPasswordCheck_->setObjectName(QStringLiteral("记住密码选择框"));
  rememberPasswordCheck_->setGeometry(110, 84, 120, 22);
  rememberPasswordCheck_->setChecked(true);

  okButton_ = new QPushButton(QStringLiteral("确定"), picture_);
  okButton_->setObjectName(QStringLiteral("确定钮"));
  okButton_->setGeometry(92, 120, 72, 26);
  okButton_->setDefault(true);
  cancelButton_ = new QPushButton(QStringLiteral("取消"), picture_);
  cancelButton_->setObjectName(QStringLiteral("取消钮"));
  cancelButton_->setGeometry(184, 120, 72, 26);

  // Only activation from the list marks a name as picked; any typing clears the mark in the next
  // connection, so typed text alone never chooses the user.
  connect(userNameCombo_, &QComboBox::activated, this, [this](int index) {
    itemPicked_ = true;
    pickUserName(index);
  });
  connect(userNameCombo_->lineEdit(), &QLineEdit::textEdited, this, [this] { itemPicked_ = false; });
  connect(okButton_, &QPushButton::clicked, this, &LoginWindow::checkLogin);
  connect(cancelButton_, &QPushButton::clicked, this, &LoginWindow::cancelLogin);
}

LoginWindow::~LoginWindow() = default;

bool LoginWindow::run() {
  initLoginWindow();
  // ended_ may already be set while the splash runs, and then the dialog is not run at all.
  if (!ended_) exec();
  // True only after checkLogin accepted a login, since that is where loginPending is set to 0.
  return runState().loginPending == 0;
}

void LoginWindow::initLoginWindow() {
  {
    SplashWindow splash(this);
    splash.exec();
  }
  if (ended_) return;
  // Closed before its tick (by the keyboard, say): the login shows all the same.
  if (!isVisible()) show();

  table::TableEngine& engine = table::tables();
  tableOpen_ = engine.openTable(programFile(kUserTableName));
  // When the user table cannot be opened, the combo stays empty and tableOpen_ stays false, so
  // picks give an empty password and every login is refused.
  if (!tableOpen_) return;
  userNameCombo_->addItems(users::userNames(engine));
  // Only the first name is shown, not picked: an OK press without a pick still uses itemText(0).
  userNameCombo_->setEditText(userNameCombo_->count() > 0 ? userNameCombo_->itemText(0) : QString());
  itemPicked_ = false;
}

void LoginWindow::pickUserName(int index) {
  const QString name = userNameCombo_->itemText(index);
  passwordEdit_->setText(tableOpen_ ? users::passwordBoxTextForPick(table::tables(), name) : QString());
  runState().currentUserName = name;
}

void LoginWindow::checkLogin() {
  // Runs on every 确定 press, before the check and whatever its outcome.
  installTemplateCopy();

  // Example: typing a name without picking one logs in as the first listed user; with no users
  // listed the name is empty.
  const QString name = itemPicked_ ? userNameCombo_->currentText()
                       : userNameCombo_->count() > 0 ? userNameCombo_->itemText(0)
                                                     : QString();
  const QString password = passwordEdit_->text();
  table::TableEngine& engine = table::tables();
  if (tableOpen_ && users::loginAccepted(engine, name, password)) {
    engine.writeField(users::kRememberField, table::Value(rememberPasswordCheck_->isChecked() ? 1 : 0));
    // The table is closed only on success; after a refusal it stays open for the next try.
    engine.closeTable();
    tableOpen_ = false;
    runState().loginPending = 0;
    runState().currentUserName = name;
    accept();
    return;
  }
  ui::messageBox(QStringLiteral("密码不正确！请重新输入。"), QStringLiteral("密码错误!"), ui::BoxIcon::Exclamation,
                 ui::BoxButtons::Ok, this);
  passwordEdit_->clear();
}

void LoginWindow::cancelLogin() {
  // done() already ends the program while the login is pending and sets ended_, so the check below
  // stops a second endProgram call.
  done(QDialog::Rejected);
  if (!ended_) {
    ended_ = true;
    endProgram(0);
  }
}

// Accept, reject and closing the window all reach loginWindowClosing through here.
void LoginWindow::done(int result) {
  QDialog::done(result);
  loginWindowClosing();
}

void LoginWindow::loginWindowClosing() {
  // After a successful login loginPending is 0, so closing the dialog then does not end the
  // program.
  if (runState().loginPending == 0 || ended_) return;
  ended_ = true;
  endProgram(0);
}

void runLogin(QWidget* parent) {
  LoginWindow login(parent);
  login.run();
}

}  // namespace quorlin::app
