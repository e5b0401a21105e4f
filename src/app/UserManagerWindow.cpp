/*
 * Builds a fixed-size dialog with a name box, a password box, the user list and three picture
 * buttons. It opens the user table under kAlias when made and closes it on destruction if the open
 * worked. The engine is shared through table::tables(), so each action selects kAlias again before
 * calling the users:: routines, and rebuilds the list after a change. Results come back as
 * users::Change values and become stop boxes or a success box.
 */
#include "app/UserManagerWindow.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "app/Pictures.h"
#include "app/UserAccounts.h"
#include "platform/ProgramFolder.h"
#include "platform/table/TableEngine.h"
#include "platform/ui/Boxes.h"
#include "platform/ui/KeepOnEscape.h"

namespace quorlin::app {
namespace {

// The face is drawn at the button's own size and shown flat with no border or padding, so the
// picture fills the button's rectangle.
QPushButton* pictureButton(QWidget* parent, const QString& name, pictures::UserButton face, QRect place) {
  auto* button = new QPushButton(parent);
  button->setObjectName(name);
  button->setGeometry(place);
  button->setIcon(QIcon(pictures::userButtonFace(face, place.size())));
  button->setIconSize(place.size());
  button->setFlat(true);
  button->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0px; }"));
  return button;
}

void stop(const QString& text, QWidget* parent) {
  ui::messageBox(text, QString(), ui::BoxIcon::Stop, ui::BoxButtons::Ok, parent);
}

}  // namespace

UserManagerWindow::UserManagerWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("UserManagerWindow"));
  setWindowTitle(QStringLiteral("用户管理"));
  setFixedSize(194, 289);
  picture_ = pictures::userManagerPicture(size());

  userNameEdit_ = new QLineEdit(users::kNamePlaceholder, this);
  userNameEdit_->setObjectName(QStringLiteral("用户名编辑框"));
  userNameEdit_->setGeometry(8, 8, 178, 22);
  passwordEdit_ = new QLineEdit(users::kPasswordPlaceholder, this);
  passwordEdit_->setObjectName(QStringLiteral("密码编辑框"));
  passwordEdit_->setGeometry(8, 36, 178, 22);
  passwordEdit_->setEchoMode(QLineEdit::Password);
  passwordEdit_->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
  // The filter lets a left press empty either box, so the placeholder never has to be deleted by
  // hand.
  userNameEdit_->installEventFilter(this);
  passwordEdit_->installEventFilter(this);

  userList_ = new QListWidget(this);
  userList_->setObjectName(QStringLiteral("用户列表框"));
  userList_->setGeometry(8, 66, 120, 215);

  addUserButton_ = pictureButton(this, QStringLiteral("添加钮"), pictures::UserButton::Add, QRect(136, 66, 50, 25));
  modifyUserButton_ =
      pictureButton(this, QStringLiteral("修改钮"), pictures::UserButton::Modify, QRect(136, 99, 50, 25));
  deleteUserButton_ =
      pictureButton(this, QStringLiteral("删除钮"), pictures::UserButton::Delete, QRect(136, 132, 50, 25));
  connect(addUserButton_, &QPushButton::clicked, this, &UserManagerWindow::addUser);
  connect(modifyUserButton_, &QPushButton::clicked, this, &UserManagerWindow::modifyUser);
  connect(deleteUserButton_, &QPushButton::clicked, this, &UserManagerWindow::deleteUser);

  ui::keepOpenOnEscape(*this);
  // Called last, after userList_ exists, because refreshUserList fills it.
  openUserManager();
}

UserManagerWindow::~UserManagerWindow() {
  // Closed only when this window's open worked.
  if (tableOpen_) table::tables().closeTable(kAlias);
}

void UserManagerWindow::openUserManager() {
  // A failed open leaves tableOpen_ false, so every later selectUserTable fails and the list stays
  // empty.
  tableOpen_ = table::tables().openTable(programFile(kUserTableName), kAlias);
  refreshUserList();
}

bool UserManagerWindow::selectUserTable() { return tableOpen_ && table::tables().selectTable(kAlias); }

void UserManagerWindow::refreshUserList() {
  userList_->clear();
  if (!selectUserTable()) return;
  // userNames leaves the cursor past the last record; the users:: routines that follow start again
  // from the first record through findUser.
  userList_->addItems(users::userNames(table::tables()));
}

QString UserManagerWindow::selectedName() const {
  const QList<QListWidgetItem*> selected = userList_->selectedItems();
  // Returns empty when nothing is selected, which modify and delete treat as no user.
  return selected.isEmpty() ? QString() : selected.first()->text();
}

void UserManagerWindow::addUser() {
  const QString name = userNameEdit_->text();
  const QString password = passwordEdit_->text();
  // Checked before the table is selected, so a bad name or empty password is reported even when
  // the table did not open; users::addUser repeats the same checks.
  users::Change result = users::checkNameAndPassword(name, password);
  if (result == users::Change::Done)
    result = selectUserTable() ? users::addUser(table::tables(), name, password) : users::Change::Failed;
  switch (result) {
    case users::Change::InvalidName: stop(QStringLiteral("用户名无效！"), this); return;
    case users::Change::EmptyPassword: stop(QStringLiteral("密码不能为空！"), this); return;
    case users::Change::AlreadyExists: stop(QStringLiteral("该用户已存在！"), this); return;
    case users::Change::Done:
      ui::messageBox(QStringLiteral("添加用户成功！"), QString(), ui::BoxIcon::None, ui::BoxButtons::Ok, this);
      refreshUserList();
      return;
    default: return;  // a failed append shows nothing
  }
}

void UserManagerWindow::modifyUser() {
  const QString name = userNameEdit_->text();
  const QString password = passwordEdit_->text();
  users::Change result = users::checkNameAndPassword(name, password);
  if (result == users::Change::Done)
    result = selectUserTable() ? users::modifyUser(table::tables(), selectedName(), name, password)
                               : users::Change::Failed;
  // users::modifyUser never returns AlreadyExists, so it has no case here.
  switch (result) {
    case users::Change::InvalidName: stop(QStringLiteral("用户名无效！"), this); return;
    case users::Change::EmptyPassword: stop(QStringLiteral("密码不能为空！"), this); return;
    case users::Change::Done:
      ui::messageBox(QStringLiteral("修改用户成功！"), QString(), ui::BoxIcon::None, ui::BoxButtons::Ok, this);
      refreshUserList();
      return;
    default: return;  // nobody selected, or the rewrite failed: nothing shown
  }
}

void UserManagerWindow::deleteUser() {
  const QString selected = selectedName();
  // With nothing selected there is not even a refresh; otherwise the list is rebuilt whether or
  // not the delete worked.
  if (selected.isEmpty()) return;
  if (selectUserTable()) users::deleteUser(table::tables(), selected);
  refreshUserList();
}

bool UserManagerWindow::eventFilter(QObject* watched, QEvent* e) {
  // A left press empties the box, placeholder or typed text alike.
  if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
    if (watched == userNameEdit_) userNameEdit_->clear();
    else if (watched == passwordEdit_) passwordEdit_->clear();
  }
  // The press is passed on to the base filter rather than consumed here.
  return QDialog::eventFilter(watched, e);
}

void UserManagerWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The picture was made once at the fixed size and is stretched over rect().
  p.drawPixmap(rect(), picture_);
}

}  // namespace quorlin::app
