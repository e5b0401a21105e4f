#pragma once
// The login: the splash first, then the users of user.edb; a successful
// login lets the main window go on, every other way out ends the program.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quorlin::app {

class LoginWindow : public QDialog {
  Q_OBJECT

 public:
  explicit LoginWindow(QWidget* parent = nullptr);
  ~LoginWindow() override;

  // initLoginWindow, then modal until the window closes. True when the
  // login succeeded.
  bool run();

  void initLoginWindow();
  void pickUserName(int index);
  void checkLogin();
  void cancelLogin();

  QComboBox* userNameCombo() const { return userNameCombo_; }
  QLineEdit* passwordEdit() const { return passwordEdit_; }
  QCheckBox* rememberPasswordCheck() const { return rememberPasswordCheck_; }
  QPushButton* okButton() const { return okButton_; }
  QPushButton* cancelButton() const { return cancelButton_; }

 protected:
  void done(int result) override;

 private:
  void loginWindowClosing();

  QLabel* picture_ = nullptr;
  QComboBox* userNameCombo_ = nullptr;
  QLineEdit* passwordEdit_ = nullptr;
  QCheckBox* rememberPasswordCheck_ = nullptr;
  QPushButton* okButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  bool tableOpen_ = false;
  bool itemPicked_ = false;  // an item was chosen from the list and not typed over since
  bool ended_ = false;       // this window has ended the program
};

// The login as the main window's created handler runs it.
void runLogin(QWidget* parent);

}  // namespace quorlin::app
