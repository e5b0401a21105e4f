/*
 * Tests the splash and login flow against AppFixture's table of three accounts. Each test drives
 * the widgets directly and emits the signals a user action would raise. Results are read from
 * runState, from the boxes that boxscript records, from the stored 记忆标记 flags through flagOf, and
 * from the end codes collected in ended. openLogin marks a login as pending before
 * initLoginWindow, and tests check that a failure keeps that mark while a success clears it.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include "AppTestSupport.h"
#include "app/LoginWindow.h"
#include "app/MainWindow.h"
#include "app/Passwords.h"
#include "platform/files/Files.h"

using namespace quorlin;
using namespace quorlin::apptest;
using app::LoginWindow;
using app::SplashWindow;
namespace boxscript = ui::boxscript;

namespace {

// 张老师 is item 0 of the name list, the name the login checks whenever no name has been picked.
const QString kZhang = QStringLiteral("张老师");
const QString kLi = QStringLiteral("李老师");
const QString kWang = QStringLiteral("王老师");

class Login : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    // Flags 0, 1 and 2. The picking test shows that only 1 fills a password on pick, so 王老师's 2
    // counts as not remembered.
    writeAccounts({{kZhang, QStringLiteral("zhang-pw"), 0}, {kLi, QStringLiteral("li-pw"), 1},
                   {kWang, QStringLiteral("wang-pw"), 2}});
  }

  // The window as it stands once the splash has gone.
  std::unique_ptr<LoginWindow> openLogin() {
    // initLoginWindow runs the splash through, for 1 ms under AppFixture, and returns with the
    // window shown and its names loaded.
    auto w = std::make_unique<LoginWindow>();
    runState().loginPending = 1;
    w->initLoginWindow();
    return w;
  }

  void pick(LoginWindow& w, const QString& name) {
    const int index = w.userNameCombo()->findText(name);
    ASSERT_GE(index, 0);
    w.userNameCombo()->setCurrentIndex(index);
    // setCurrentIndex alone does not emit activated, which is the signal the login treats as a
    // pick, so it is emitted by hand.
    emit w.userNameCombo()->activated(index);
  }

  // Typing, as the box reports it.
  static void type(QLineEdit* edit, const QString& text) {
    edit->setText(text);
    // setText does not emit textEdited, so the signal a real keystroke would raise is emitted
    // here.
    emit edit->textEdited(text);
  }

  void expectFailureBoxOnce() {
    ASSERT_EQ(boxscript::shown().size(), 1u);
    const ui::ShownBox& box = boxscript::shown().front();
    EXPECT_EQ(box.text, QStringLiteral("密码不正确！请重新输入。"));
    EXPECT_EQ(box.title, QStringLiteral("密码错误!"));
    EXPECT_EQ(box.icon, ui::BoxIcon::Exclamation);
    EXPECT_EQ(box.buttons, ui::BoxButtons::Ok);
    // Cleared so that the next check counts only the boxes shown after this point.
    boxscript::clearShown();
  }

  // The template folder under the fixture's own temporary home, never the real one.
  QString templateFolder() const { return app::officeTemplateFolder(home.path()); }
};

}  // namespace

TEST_F(Login, SplashFirstThenTheLoginWithItsNames) {
  {
    // With the test period at 0 the splash keeps its real 3000 ms interval, which is checked
    // below.
    SplashWindow::setPeriodForTests(0);
    SplashWindow splash;
    EXPECT_EQ(splash.splashTimer()->interval(), 3000);
    EXPECT_TRUE(splash.splashTimer()->isActive());
    EXPECT_EQ(splash.size(), QSize(407, 270));
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(splash.windowFlags() & Qt::WindowStaysOnTopHint);
    auto* version = splash.findChild<QLabel*>(QStringLiteral("标签1"));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->text(), QStringLiteral("V2.1"));
    EXPECT_EQ(version->palette().color(QPalette::WindowText), QColor(Qt::white));
    // 20 ms keeps the splash up long enough for whenShown's 5 ms poll to catch it.
    SplashWindow::setPeriodForTests(20);
  }

  LoginWindow w;
  EXPECT_EQ(w.windowTitle(), QStringLiteral("登录"));
  EXPECT_EQ(w.size(), QSize(345, 168));
  EXPECT_TRUE(w.rememberPasswordCheck()->isChecked());
  EXPECT_EQ(w.passwordEdit()->echoMode(), QLineEdit::Password);
  EXPECT_EQ(w.passwordEdit()->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, w.passwordEdit()),
            '*');
  // Every control the login uses lies on the picture frame, not on the dialog itself.
  for (const char* name : {"姓名组合框", "密码编辑框", "记住密码选择框", "确定钮", "取消钮"}) {
    auto* control = w.findChild<QWidget*>(QString::fromUtf8(name));
    ASSERT_NE(control, nullptr) << name;
    EXPECT_EQ(control->parentWidget()->objectName(), QStringLiteral("图片框1")) << name;
  }

  // While the splash shows, the login is hidden and its list empty.
  bool splashSeen = false;
  whenShown<SplashWindow>([&](SplashWindow&) {
    splashSeen = true;
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.userNameCombo()->count(), 0);
  });
  runState().loginPending = 1;
  w.initLoginWindow();
  EXPECT_TRUE(splashSeen);
  EXPECT_TRUE(w.isVisible());
  // After the splash the list holds all three accounts in table order, item 0 is current and the
  // user table is left open for the password check.
  EXPECT_EQ(w.userNameCombo()->count(), 3);
  EXPECT_EQ(w.userNameCombo()->itemText(2), kWang);
  EXPECT_EQ(w.userNameCombo()->currentText(), kZhang);
  EXPECT_TRUE(table::tables().hasCurrentTable());
}

// A 60 s splash that is closed by Escape must still lead on to the login.
TEST_F(Login, SplashClosedBeforeItsTickStillShowsTheLogin) {
  SplashWindow::setPeriodForTests(60000);
  whenShown<SplashWindow>([](SplashWindow& s) { QTest::keyClick(&s, Qt::Key_Escape); });
  LoginWindow w;
  runState().loginPending = 1;
  w.initLoginWindow();
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.userNameCombo()->count(), 3);
}

// Ticked stores flag 1 and unticked stores 0. After a success the user table is closed and the
// dialog is accepted. runState is reset at the start of each round.
TEST_F(Login, ItemZeroWithItsPasswordLogsInAndStoresTheFlag) {
  struct Case { bool ticked; int flag; };
  for (const Case& c : {Case{true, 1}, Case{false, 0}}) {
    SCOPED_TRACE(c.ticked);
    runState() = RunState{};
    auto w = openLogin();
    w->rememberPasswordCheck()->setChecked(c.ticked);
    type(w->passwordEdit(), QStringLiteral("zhang-pw"));
    QTest::mouseClick(w->okButton(), Qt::LeftButton);
    EXPECT_TRUE(boxscript::shown().empty());
    EXPECT_EQ(runState().loginPending, 0);
    EXPECT_EQ(runState().currentUserName, kZhang);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_FALSE(table::tables().hasCurrentTable());
    EXPECT_DOUBLE_EQ(flagOf(kZhang), c.flag);
  }
  EXPECT_TRUE(ended.empty());
}

TEST_F(Login, WrongPasswordOrUnknownNameKeepsTheWindowOpen) {
  auto w = openLogin();
  // Another user's password, an empty one, and the right one with a trailing space are all
  // refused, so the password is compared exactly, with no trimming.
  for (const QString& typed : {QStringLiteral("li-pw"), QString(), QStringLiteral("zhang-pw ")}) {
    type(w->passwordEdit(), typed);
    QTest::mouseClick(w->okButton(), Qt::LeftButton);
    expectFailureBoxOnce();
    EXPECT_EQ(w->passwordEdit()->text(), QString());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(runState().loginPending, 1);
    // The user table stays open after a refusal, so the same window can try again.
    EXPECT_TRUE(table::tables().hasCurrentTable());
  }
  // The table stayed open: the right password now works.
  type(w->passwordEdit(), QStringLiteral("zhang-pw"));
  QTest::mouseClick(w->okButton(), Qt::LeftButton);
  EXPECT_TRUE(boxscript::shown().empty());
  EXPECT_EQ(runState().loginPending, 0);
  EXPECT_TRUE(ended.empty());
}

TEST_F(Login, ATypedNameChecksItemZero) {
  auto w = openLogin();
  // Typed over after a pick, too: the typed text is never the name.
  pick(*w, kWang);
  type(w->userNameCombo()->lineEdit(), kLi);
  type(w->passwordEdit(), QStringLiteral("li-pw"));
  QTest::mouseClick(w->okButton(), Qt::LeftButton);
  expectFailureBoxOnce();

  // An unknown typed name with 张老师's password logs 张老师 in. The box is ticked by default, so the
  // flag becomes 1.
  type(w->userNameCombo()->lineEdit(), QStringLiteral("nobody"));
  type(w->passwordEdit(), QStringLiteral("zhang-pw"));
  QTest::mouseClick(w->okButton(), Qt::LeftButton);
  EXPECT_TRUE(boxscript::shown().empty());
  EXPECT_EQ(runState().currentUserName, kZhang);
  EXPECT_DOUBLE_EQ(flagOf(kZhang), 1);
}

// By keyboard: a name typed in full and left with Tab is still typed text;
// an arrow key in the box picks from the list.
TEST_F(Login, ANameTypedAndLeftWithTabIsNoPick) {
  auto w = openLogin();
  w->show();
  QApplication::setActiveWindow(w.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
  QLineEdit* nameBox = w->userNameCombo()->lineEdit();
  nameBox->setFocus();
  nameBox->selectAll();
  // The text is committed through an input method event, so the name box sees typed text and not a
  // pick.
  QInputMethodEvent typed;  // Chinese comes from the input method
  typed.setCommitString(kLi);
  QCoreApplication::sendEvent(nameBox, &typed);
  ASSERT_EQ(nameBox->text(), kLi);
  // Tab only moves focus, so runState gets no user name and no remembered password is filled.
  QTest::keyClick(nameBox, Qt::Key_Tab);
  ASSERT_TRUE(w->passwordEdit()->hasFocus());
  EXPECT_EQ(runState().currentUserName, QString()) << "leaving the box is no pick";
  EXPECT_EQ(w->passwordEdit()->text(), QString()) << "李老师's remembered password stays unfilled";
  QTest::keyClicks(w->passwordEdit(), QStringLiteral("li-pw"));
  QTest::keyClick(w->passwordEdit(), Qt::Key_Return);
  expectFailureBoxOnce();  // item 0, 张老师, was checked

  nameBox->setFocus();
  // Down moves the combo to another item, and the login takes that as a pick.
  QTest::keyClick(nameBox, Qt::Key_Down);
  EXPECT_EQ(runState().currentUserName, w->userNameCombo()->itemText(w->userNameCombo()->currentIndex()));
  EXPECT_FALSE(runState().currentUserName.isEmpty()) << "an arrow key picks from the list";
}

TEST_F(Login, PickingANameFillsOnlyARememberedPassword) {
  auto w = openLogin();
  struct Case { QString name; bool filled; };
  // 李老师 appears twice, to show that picking an unremembered name in between does not stop a later
  // fill.
  for (const Case& c : {Case{kLi, true}, Case{kZhang, false}, Case{kWang, false}, Case{kLi, true}}) {
    SCOPED_TRACE(c.name.toStdString());
    w->passwordEdit()->setText(QStringLiteral("typed"));
    pick(*w, c.name);
    EXPECT_EQ(runState().currentUserName, c.name);
    const QString shown = w->passwordEdit()->text();
    EXPECT_EQ(shown.isEmpty(), !c.filled);
    // What fills the box is never the stored plain password.
    EXPECT_NE(shown, QStringLiteral("li-pw"));
  }
  // What was filled in logs 李老师 in; the picked name is the one checked.
  QTest::mouseClick(w->okButton(), Qt::LeftButton);
  EXPECT_TRUE(boxscript::shown().empty());
  EXPECT_EQ(runState().loginPending, 0);
  EXPECT_EQ(runState().currentUserName, kLi);
}

TEST_F(Login, TheMarkerIsRefusedForAUserNotRemembered) {
  auto w = openLogin();
  pick(*w, kWang);
  // The remembered marker works only for a user whose flag says the password is remembered. 王老师's
  // flag is 2, so it is refused.
  w->passwordEdit()->setText(app::passwords::rememberedMarker());
  QTest::mouseClick(w->okButton(), Qt::LeftButton);
  expectFailureBoxOnce();
  EXPECT_EQ(runState().loginPending, 1);
}

TEST_F(Login, UntickedSuccessForgetsThePasswordForTheNextPick) {
  {
    auto w = openLogin();
    pick(*w, kLi);
    w->rememberPasswordCheck()->setChecked(false);
    // OK with the filled marker succeeds. The box is unticked, so the flag is stored as 0.
    QTest::mouseClick(w->okButton(), Qt::LeftButton);
    ASSERT_EQ(runState().loginPending, 0);
  }
  EXPECT_DOUBLE_EQ(flagOf(kLi), 0);
  auto w = openLogin();
  pick(*w, kLi);
  // With flag 0 a new window fills nothing on the pick.
  EXPECT_EQ(w->passwordEdit()->text(), QString());
}

TEST_F(Login, MissingUserTableMeansNoLogin) {
  // Without a user table the list is empty, every press shows the failure box, and Cancel still
  // ends the program with code 0.
  ASSERT_TRUE(files::deleteFile(program.file(kUserTableName)));
  auto w = openLogin();
  EXPECT_EQ(w->userNameCombo()->count(), 0);
  EXPECT_EQ(w->userNameCombo()->currentText(), QString());
  for (const QString& typed : {QString(), QStringLiteral("zhang-pw")}) {
    type(w->passwordEdit(), typed);
    QTest::mouseClick(w->okButton(), Qt::LeftButton);
    expectFailureBoxOnce();
  }
  QTest::mouseClick(w->cancelButton(), Qt::LeftButton);
  EXPECT_EQ(ended, std::vector<int>{0});
}

TEST_F(Login, UnreadableUserTableMeansNoLogin) {
  QFile f(program.file(kUserTableName));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  // A file that cannot be read as a table behaves like a missing one.
  f.write("not a table at all");
  f.close();
  auto w = openLogin();
  EXPECT_EQ(w->userNameCombo()->count(), 0);
  QTest::mouseClick(w->okButton(), Qt::LeftButton);
  expectFailureBoxOnce();
}

// Every way of closing ends the program with code 0 and leaves the login pending.
TEST_F(Login, CancelAndEveryCloseEndTheProgramWithCodeZero) {
  const std::vector<std::pair<const char*, std::function<void(LoginWindow&)>>> ways{
      {"取消", [](LoginWindow& w) { QTest::mouseClick(w.cancelButton(), Qt::LeftButton); }},
      {"close box", [](LoginWindow& w) { w.close(); }},
      {"Escape", [](LoginWindow& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
  };
  for (const auto& [how, way] : ways) {
    SCOPED_TRACE(how);
    ended.clear();
    auto w = openLogin();
    way(*w);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(ended, std::vector<int>{0});
    EXPECT_EQ(runState().loginPending, 1);
    // The user table stays open after a close, so it is closed before the next round opens a
    // window again.
    table::tables().closeAllTables();
  }
}

// The template is copied on each OK press before the password is checked. With no template folder
// nothing is copied. An existing copy is never replaced.
TEST_F(Login, TemplateCopiedOnceOnEveryPressWhateverThePassword) {
  const QString source = program.file(kTemplateName);
  QFile::remove(source);
  {
    QFile f(source);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("template v1");
  }
  const QString target = templateFolder() + QStringLiteral("/opendoc.dot");

  // No template folder: nothing copied, nothing shown beyond the login's own box.
  auto w = openLogin();
  // The password box is empty, so only the failure box shows.
  QTest::mouseClick(w->okButton(), Qt::LeftButton);
  expectFailureBoxOnce();
  EXPECT_FALSE(QFile::exists(target));

  ASSERT_TRUE(QDir().mkpath(templateFolder()));
  // The folder now exists, so this press copies the template even though the password is wrong.
  QTest::mouseClick(w->okButton(), Qt::LeftButton);  // wrong password
  expectFailureBoxOnce();
  ASSERT_TRUE(QFile::exists(target));
  EXPECT_EQ(files::readBytes(target, 100), QByteArray("template v1"));

  // A later press finds it present and replaces nothing.
  {
    QFile f(source);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("template v2");
  }
  type(w->passwordEdit(), QStringLiteral("zhang-pw"));
  QTest::mouseClick(w->okButton(), Qt::LeftButton);
  EXPECT_EQ(runState().loginPending, 0);
  // The source now says v2, but the target still holds v1, so a copy that is already there is
  // kept.
  EXPECT_EQ(files::readBytes(target, 100), QByteArray("template v1"));
}

TEST_F(Login, MissingTemplateSourceCopiesNothing) {
  // A missing source copies nothing and does not stop the login.
  QFile::remove(program.file(kTemplateName));
  ASSERT_TRUE(QDir().mkpath(templateFolder()));
  auto w = openLogin();
  type(w->passwordEdit(), QStringLiteral("zhang-pw"));
  QTest::mouseClick(w->okButton(), Qt::LeftButton);
  EXPECT_EQ(runState().loginPending, 0);
  EXPECT_FALSE(QFile::exists(templateFolder() + QStringLiteral("/opendoc.dot")));
}

TEST_F(Login, MainWindowGoesOnOnlyAfterASuccessfulLogin) {
  // The login shows as its splash closes; its list is filled just after.
  const auto listFilled = [](LoginWindow& w) { return w.userNameCombo()->count() > 0; };
  {
    app::MainWindow main;
    whenShown<LoginWindow>([](LoginWindow& w) { QTest::mouseClick(w.cancelButton(), Qt::LeftButton); },
                           listFilled);
    // A cancelled login makes initMainWindow return false, ends the program with 0 and leaves the
    // user label empty.
    EXPECT_FALSE(main.initMainWindow());
    EXPECT_EQ(ended, std::vector<int>{0});
    EXPECT_EQ(main.currentUserLabel()->text(), QString());
  }
  // Clears the user table the first login left open and the recorded end before the second half.
  table::tables().closeAllTables();
  ended.clear();
  app::MainWindow main;
  whenShown<LoginWindow>([this](LoginWindow& w) {
    type(w.passwordEdit(), QStringLiteral("zhang-pw"));
    QTest::mouseClick(w.okButton(), Qt::LeftButton);
  }, listFilled);
  EXPECT_TRUE(main.initMainWindow());
  EXPECT_TRUE(ended.empty());
  EXPECT_EQ(main.currentUserLabel()->text(), QStringLiteral("系统当前用户为：张老师"));
}

// Cancel pressed in the same step that closes the splash: the login never shows and its list is
// never filled.
TEST_F(Login, CancelledAsTheSplashClosesStaysClosed) {
  LoginWindow w;
  whenShown<SplashWindow>([&w](SplashWindow& s) {
    s.closeSplash();
    QTest::mouseClick(w.cancelButton(), Qt::LeftButton);
  });
  // 60 s means the splash closes only through closeSplash in the step.
  SplashWindow::setPeriodForTests(60000);
  runState().loginPending = 1;
  w.initLoginWindow();
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(ended, std::vector<int>{0});
  EXPECT_EQ(w.userNameCombo()->count(), 0);
}
