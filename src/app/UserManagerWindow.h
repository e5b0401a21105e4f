/*
 * A dialog for managing users: public methods refresh the list and add, modify or delete a user,
 * and accessors hand out the list widget, the name and password fields and the three action
 * buttons. Private helpers open the manager, select the user table and read the selected name, and
 * tableOpen_ starts false.
 */
#pragma once
// 用户管理: lists the users of user.edb and adds, modifies and deletes them.
#include <QDialog>
#include <QPixmap>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace quorlin::app {

class UserManagerWindow : public QDialog {
  Q_OBJECT

 public:
  static inline const QString kAlias = QStringLiteral("user");

  explicit UserManagerWindow(QWidget* parent = nullptr);
  ~UserManagerWindow() override;  // closeUserManager

  void refreshUserList();
  void addUser();
  void modifyUser();
  void deleteUser();

  // Each accessor returns the raw member pointer, which stays null until something assigns it,
  // since every widget member defaults to nullptr.
  QListWidget* userList() const { return userList_; }
  QLineEdit* userNameEdit() const { return userNameEdit_; }
  QLineEdit* passwordEdit() const { return passwordEdit_; }
  QPushButton* addUserButton() const { return addUserButton_; }
  QPushButton* modifyUserButton() const { return modifyUserButton_; }
  QPushButton* deleteUserButton() const { return deleteUserButton_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  void openUserManager();
  bool selectUserTable();
  QString selectedName() const;

  QPixmap picture_;
  QListWidget* userList_ = nullptr;
  QLineEdit* userNameEdit_ = nullptr;
  QLineEdit* passwordEdit_ = nullptr;
  QPushButton* addUserButton_ = nullptr;
  QPushButton* modifyUserButton_ = nullptr;
  QPushButton* deleteUserButton_ = nullptr;
  bool tableOpen_ = false;
};

}  // namespace quorlin::app
