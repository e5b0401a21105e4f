/*
 * Drives UserManagerWindow through its widgets, then checks the user table on disk. The
 * UserManager fixture builds on AppFixture and writes three accounts before each test; stored and
 * passwordIs reopen the table with an engine of their own, so they see only what reached the file.
 * Message boxes are read back from boxscript, and onlyBox checks that exactly one was recorded
 * with the default caption and an OK button, then clears the record.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include "AppTestSupport.h"
#include "app/MainWindow.h"
#include "app/Passwords.h"
#include "app/UserManagerWindow.h"
#include "platform/files/Files.h"

using namespace quorlin;
using namespace quorlin::apptest;
using app::UserManagerWindow;
namespace boxscript = ui::boxscript;
namespace users = app::users;

namespace {

class UserManager : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    // Each entry is name, password and remember flag; the tests rely on these passwords and flags.
    writeAccounts({{QStringLiteral("甲"), QStringLiteral("1"), 1}, {QStringLiteral("乙"), QStringLiteral("2"), 0},
                   {QStringLiteral("丙"), QStringLiteral("3"), 1}});
  }

  // Item texts from top to bottom, as the window shows them.
  static QStringList listed(UserManagerWindow& w) {
    QStringList names;
    for (int i = 0; i < w.userList()->count(); ++i) names << w.userList()->item(i)->text();
    return names;
  }

  // The table as the login would see it, read with an engine of its own.
  QStringList stored() {
    table::TableEngine engine;
    // A table that will not open gives an empty list.
    return engine.openTable(program.file(kUserTableName)) ? users::userNames(engine) : QStringList();
  }
  bool passwordIs(const QString& name, const QString& password) {
    table::TableEngine engine;
    // False for a wrong password and also when the table does not open.
    return engine.openTable(program.file(kUserTableName)) && users::loginAccepted(engine, name, password);
  }

  // Sets the texts directly, so the clearing that a left press does never happens.
  static void fill(UserManagerWindow& w, const QString& name, const QString& password) {
    w.userNameEdit()->setText(name);
    w.passwordEdit()->setText(password);
  }
  // An ASSERT failing here only returns from this helper; the calling test carries on.
  static void select(UserManagerWindow& w, const QString& name) {
    auto found = w.userList()->findItems(name, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty());
    w.userList()->setCurrentItem(found.first());
  }

  // The one box shown since the last call, as (text, icon).
  std::pair<QString, ui::BoxIcon> onlyBox() {
    // EXPECT rather than ASSERT, since the function returns a value; with nothing recorded a
    // default pair comes back and fails the caller's comparison.
    EXPECT_EQ(boxscript::shown().size(), 1u);
    if (boxscript::shown().empty()) return {};
    ui::ShownBox box = boxscript::shown().front();
    EXPECT_EQ(box.title, ui::kDefaultBoxCaption);
    EXPECT_EQ(box.buttons, ui::BoxButtons::Ok);
    // Clearing makes each call see only the boxes since the previous one.
    boxscript::clearShown();
    return {box.text, box.icon};
  }
};

// Expected text and icon of each box: the three refusals carry the stop icon, the two successes
// none.
const std::pair<QString, ui::BoxIcon> kInvalidName{QStringLiteral("用户名无效！"), ui::BoxIcon::Stop};
const std::pair<QString, ui::BoxIcon> kEmptyPassword{QStringLiteral("密码不能为空！"), ui::BoxIcon::Stop};
const std::pair<QString, ui::BoxIcon> kExists{QStringLiteral("该用户已存在！"), ui::BoxIcon::Stop};
const std::pair<QString, ui::BoxIcon> kAdded{QStringLiteral("添加用户成功！"), ui::BoxIcon::None};
const std::pair<QString, ui::BoxIcon> kModified{QStringLiteral("修改用户成功！"), ui::BoxIcon::None};

}  // namespace

TEST_F(UserManager, OpensWithTheUsersAndItsPlaceholders) {
  UserManagerWindow w;
  EXPECT_EQ(w.windowTitle(), QStringLiteral("用户管理"));
  EXPECT_EQ(w.size(), QSize(194, 289));
  EXPECT_EQ(listed(w), (QStringList{"甲", "乙", "丙"}));
  // Both boxes open holding placeholder texts, which add and modify treat as no name and no
  // password.
  EXPECT_EQ(w.userNameEdit()->text(), QStringLiteral("用户名"));
  EXPECT_EQ(w.passwordEdit()->text(), QStringLiteral("密码"));
  // The password box shows each character as '*'.
  EXPECT_EQ(w.passwordEdit()->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, w.passwordEdit()),
            '*');
  // Picture buttons in a column right of the list, below the two boxes.
  int lastTop = 0;
  // Each button is 50 by 25 with an icon, starts at or right of the list's right edge, sits below
  // the password box and lies lower than the one before.
  for (QPushButton* b : {w.addUserButton(), w.modifyUserButton(), w.deleteUserButton()}) {
    EXPECT_EQ(b->size(), QSize(50, 25));
    EXPECT_FALSE(b->icon().isNull());
    EXPECT_GE(b->x(), w.userList()->geometry().right());
    EXPECT_GT(b->y(), w.passwordEdit()->geometry().bottom());
    EXPECT_GT(b->y(), lastTop);
    lastTop = b->y();
  }
  // Choosing a user does not fill the boxes.
  select(w, QStringLiteral("乙"));
  EXPECT_EQ(w.userNameEdit()->text(), QStringLiteral("用户名"));

  // While the window exists its table is open under the alias user.
  EXPECT_TRUE(table::tables().selectTable(QStringLiteral("user")));
}

// The window opens with the name's placeholder selected: what is typed
// replaces it. The password's is selected when Tab reaches it.
TEST_F(UserManager, OpensWithThePlaceholderSelectedSoTypingReplacesIt) {
  UserManagerWindow w;
  w.show();
  QApplication::setActiveWindow(&w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  // Typing replaces the placeholder only if focus starts in the name box.
  ASSERT_EQ(QApplication::focusWidget(), w.userNameEdit());
  EXPECT_EQ(w.userNameEdit()->selectedText(), QStringLiteral("用户名"));
  QTest::keyClicks(w.userNameEdit(), QStringLiteral("Zhang"));
  EXPECT_EQ(w.userNameEdit()->text(), QStringLiteral("Zhang"));
  QTest::keyClick(w.userNameEdit(), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), w.passwordEdit());
  EXPECT_EQ(w.passwordEdit()->selectedText(), QStringLiteral("密码"));
}

TEST_F(UserManager, TheTableIsOpenUnderUserWhileTheWindowLives) {
  {
    UserManagerWindow w;
    EXPECT_TRUE(table::tables().selectTable(QStringLiteral("user")));
  }
  // Destroying the window closes the user alias.
  EXPECT_FALSE(table::tables().selectTable(QStringLiteral("user")));
}

TEST_F(UserManager, ALeftPressEmptiesABox) {
  UserManagerWindow w;
  w.show();
  for (QLineEdit* box : {w.userNameEdit(), w.passwordEdit()}) {
    // A right click keeps the text; a left press empties the box, also after something was typed.
    QTest::mouseClick(box, Qt::RightButton);
    EXPECT_FALSE(box->text().isEmpty());
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_EQ(box->text(), QString());
    QTest::keyClicks(box, QStringLiteral("typo"));
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_EQ(box->text(), QString());
  }
}

TEST_F(UserManager, EscapeLeavesTheWindowOpenAndATypedNameInPlace) {
  UserManagerWindow w;
  w.show();
  QApplication::setActiveWindow(&w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  w.userNameEdit()->setFocus();
  w.userNameEdit()->setText(QStringLiteral("new"));
  // Escape sent to the name box, the list and the window closes nothing and clears nothing.
  for (QWidget* target : {static_cast<QWidget*>(w.userNameEdit()), static_cast<QWidget*>(w.userList()),
                          static_cast<QWidget*>(&w)})
    QTest::keyClick(target, Qt::Key_Escape);
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.userNameEdit()->text(), QStringLiteral("new"));
}

// Each case is tried with add and with modify, 乙 selected, and must show only its refusal;
// afterwards the stored names are unchanged.
TEST_F(UserManager, ChecksComeInOrderAndWriteNothing) {
  UserManagerWindow w;
  struct Case { QString name, password; std::pair<QString, ui::BoxIcon> box; };
  const std::vector<Case> cases{
      {QStringLiteral("用户名"), QStringLiteral("密码"), kInvalidName},  // the boxes untouched
      {QString(), QStringLiteral("x"), kInvalidName},
      {QStringLiteral("用户名"), QString(), kInvalidName},
      {QStringLiteral("丁"), QString(), kEmptyPassword},
      {QStringLiteral("丁"), QStringLiteral("密码"), kEmptyPassword},
  };
  for (const Case& c : cases) {
    for (QPushButton* button : {w.addUserButton(), w.modifyUserButton()}) {
      SCOPED_TRACE(c.name.toStdString() + "/" + button->objectName().toStdString());
      select(w, QStringLiteral("乙"));
      fill(w, c.name, c.password);
      QTest::mouseClick(button, Qt::LeftButton);
      EXPECT_EQ(onlyBox(), c.box);
    }
  }
  EXPECT_EQ(stored(), (QStringList{"甲", "乙", "丙"}));
}

// Existing names are refused first; after 丁 is added the same click is refused too, because the
// boxes still hold 丁.
TEST_F(UserManager, AddAppendsWithFlagTwoAndRefusesANameTwice) {
  UserManagerWindow w;
  for (const QString& existing : {QStringLiteral("甲"), QStringLiteral("丙")}) {
    fill(w, existing, QStringLiteral("x"));
    QTest::mouseClick(w.addUserButton(), Qt::LeftButton);
    EXPECT_EQ(onlyBox(), kExists);
  }
  fill(w, QStringLiteral("丁"), QStringLiteral("丁的密码"));
  QTest::mouseClick(w.addUserButton(), Qt::LeftButton);
  EXPECT_EQ(onlyBox(), kAdded);
  EXPECT_EQ(listed(w), (QStringList{"甲", "乙", "丙", "丁"}));
  EXPECT_EQ(w.userNameEdit()->text(), QStringLiteral("丁"));  // the boxes keep their texts
  QTest::mouseClick(w.addUserButton(), Qt::LeftButton);
  EXPECT_EQ(onlyBox(), kExists);

  EXPECT_EQ(stored(), (QStringList{"甲", "乙", "丙", "丁"}));
  EXPECT_TRUE(passwordIs(QStringLiteral("丁"), QStringLiteral("丁的密码")));
  // A user added through the window carries flag 2.
  EXPECT_DOUBLE_EQ(flagOf(QStringLiteral("丁")), 2);
}

TEST_F(UserManager, ModifyRewritesTheSelectedUser) {
  UserManagerWindow w;
  // Nothing selected: nothing rewritten, nothing shown.
  fill(w, QStringLiteral("戊"), QStringLiteral("5"));
  QTest::mouseClick(w.modifyUserButton(), Qt::LeftButton);
  EXPECT_TRUE(boxscript::shown().empty());

  // The boxes still hold 戊 and 5 from above, so 甲 is rewritten as 戊 in its place.
  select(w, QStringLiteral("甲"));
  QTest::mouseClick(w.modifyUserButton(), Qt::LeftButton);
  EXPECT_EQ(onlyBox(), kModified);
  EXPECT_EQ(listed(w), (QStringList{"戊", "乙", "丙"}));
  // The rewrite leaves no item selected.
  EXPECT_TRUE(w.userList()->selectedItems().isEmpty());
  EXPECT_TRUE(passwordIs(QStringLiteral("戊"), QStringLiteral("5")));
  EXPECT_FALSE(passwordIs(QStringLiteral("戊"), QStringLiteral("1")));
  // Flag 2: the login no longer fills in the password for this user.
  EXPECT_DOUBLE_EQ(flagOf(QStringLiteral("戊")), 2);
  {
    table::TableEngine engine;
    ASSERT_TRUE(engine.openTable(program.file(kUserTableName)));
    // With flag 2, picking 戊 leaves the password box empty.
    EXPECT_EQ(users::passwordBoxTextForPick(engine, QStringLiteral("戊")), QString());
  }

  // A rename onto another user's name is not refused.
  select(w, QStringLiteral("丙"));
  fill(w, QStringLiteral("乙"), QStringLiteral("6"));
  QTest::mouseClick(w.modifyUserButton(), Qt::LeftButton);
  EXPECT_EQ(onlyBox(), kModified);
  // Two records named 乙 are stored now; the one that was 丙 keeps its place.
  EXPECT_EQ(stored(), (QStringList{"戊", "乙", "乙"}));
}

TEST_F(UserManager, DeleteRemovesTheSelectedUserWithoutAsking) {
  UserManagerWindow w;
  // With nothing selected, delete changes nothing.
  QTest::mouseClick(w.deleteUserButton(), Qt::LeftButton);  // nothing selected
  EXPECT_EQ(stored(), (QStringList{"甲", "乙", "丙"}));

  select(w, QStringLiteral("乙"));
  QTest::mouseClick(w.deleteUserButton(), Qt::LeftButton);
  // Deletion asks nothing and shows no box.
  EXPECT_TRUE(boxscript::shown().empty());
  EXPECT_EQ(listed(w), (QStringList{"甲", "丙"}));
  EXPECT_EQ(stored(), (QStringList{"甲", "丙"}));
  EXPECT_TRUE(passwordIs(QStringLiteral("丙"), QStringLiteral("3")));
}

// Deleting the logged-in user leaves runState's current user name as it was.
TEST_F(UserManager, LoggedInUserMayBeDeletedAndKeepsTheName) {
  runState().currentUserName = QStringLiteral("甲");
  UserManagerWindow w;
  select(w, QStringLiteral("甲"));
  QTest::mouseClick(w.deleteUserButton(), Qt::LeftButton);
  EXPECT_EQ(stored(), (QStringList{"乙", "丙"}));
  EXPECT_EQ(runState().currentUserName, QStringLiteral("甲"));
}

// With the user table file gone, the list is empty and every button does nothing: no box, no
// record in the other table that is current, and no new user table file.
TEST_F(UserManager, MissingUserTableLeavesAnEmptyListAndQuietButtons) {
  ASSERT_TRUE(files::deleteFile(program.file(kUserTableName)));
  // Another table current meanwhile must not be written to.
  const QString other = program.file(QStringLiteral("other.edb"));
  ASSERT_TRUE(table::TableEngine::createTable(other, users::userTableFields()));
  ASSERT_TRUE(table::tables().openTable(other));

  UserManagerWindow w;
  EXPECT_EQ(w.userList()->count(), 0);
  fill(w, QStringLiteral("丁"), QStringLiteral("4"));
  for (QPushButton* b : {w.addUserButton(), w.modifyUserButton(), w.deleteUserButton()})
    QTest::mouseClick(b, Qt::LeftButton);
  EXPECT_TRUE(boxscript::shown().empty());
  EXPECT_EQ(w.userList()->count(), 0);
  ASSERT_TRUE(table::tables().selectTable(other));
  EXPECT_EQ(table::tables().recordCount(), 0);
  EXPECT_FALSE(QFile::exists(program.file(kUserTableName)));
}

// The toolbar button at 9, roll-up item (3, 0) and the Users action each open the window modally
// with all three users listed.
TEST_F(UserManager, OpensModallyFromEveryWayIn) {
  app::MainWindow main;
  const std::vector<std::function<void()>> ways{[&] { main.dispatchToolbarButton(9); },
                                                [&] { main.dispatchRollUpItem(3, 0); },
                                                [&] { main.runAction(app::NavAction::Users); }};
  // whenShown checks and closes the window once it is shown; after each way the user alias is
  // closed again.
  for (const auto& way : ways) {
    bool seen = false;
    whenShown<UserManagerWindow>([&](UserManagerWindow& w) {
      seen = w.isModal();
      EXPECT_EQ(listed(w), (QStringList{"甲", "乙", "丙"}));
      w.close();
    });
    way();
    EXPECT_TRUE(seen);
    EXPECT_FALSE(table::tables().selectTable(QStringLiteral("user")));
  }
}
