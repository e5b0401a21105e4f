/*
 * Tests the main window's look and layout, where it is placed, its navigation, its start with
 * login and config, the Chinese Qt button texts, and how the bank labels follow the bank dialogs.
 * RecordingMainWindow replaces every navigation routine with a recorder, so the navigation tests
 * see which routine ran without opening a window. navigationTable lists each action's menu entry,
 * roll-up item and toolbar place. MainWindowStart resets runState around each test and provides a
 * program folder, and setLoginRoutine stands in for the real login.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDialogButtonBox>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QPointer>
#include <QScreen>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>

#include <functional>
#include <map>
#include <vector>

#include "app/HelpAndAbout.h"
#include "app/LoginWindow.h"
#include "app/MainWindow.h"
#include "bank/BankSettingsWindow.h"
#include "bank/NewBankDialog.h"
#include "platform/ui/Boxes.h"
#include "app/QtTranslations.h"
#include "platform/RunState.h"
#include "platform/ProgramFolder.h"
#include "platform/files/Files.h"
#include "platform/ini/IniFile.h"
#include "support/LayoutChecks.h"
#include "support/TestFolders.h"

using namespace quorlin;
using app::MainWindow;
using app::NavAction;

namespace {

// A main window whose twelve routines only record that they ran.
struct RecordingMainWindow {
  MainWindow window;
  std::vector<NavAction> ran;
  // Sets one recorder for each action index from 0 to kNavActionCount - 1. Each recorder captures
  // its own action, so the record names the routine that ran.
  RecordingMainWindow() {
    for (int i = 0; i < app::kNavActionCount; ++i) {
      NavAction a = NavAction(i);
      window.setRoutine(a, [this, a](MainWindow&) { ran.push_back(a); });
    }
  }
  // Returns the runs so far and empties the record, so each check sees only the runs caused since
  // the last take.
  std::vector<NavAction> take() { return std::exchange(ran, {}); }
};

// Finds an entry by the text of its menu and its own text. Returns nullptr when either text is not
// found.
QAction* menuAction(MainWindow& w, const QString& menu, const QString& entry) {
  for (QAction* top : w.menuBar()->actions()) {
    if (top->text() != menu || !top->menu()) continue;
    for (QAction* a : top->menu()->actions())
      if (a->text() == entry) return a;
  }
  return nullptr;
}

// Finds a roll-up button by its object name 卷帘项_group_item. One index past a group's last item
// gives nullptr, and LooksAsGiven relies on that.
QToolButton* rollUpButton(MainWindow& w, int group, int item) {
  return w.rollUpMenu()->findChild<QToolButton*>(QStringLiteral("卷帘项_%1_%2").arg(group).arg(item));
}

struct Way {
  NavAction action;
  QString menu, entry;
  int group, item;   // -1: no roll-up item
  // Toolbar places are indexes into the toolbar's actions, separators included.
  int toolbar;       // -1: no toolbar entry
};

// Every way into every action.
const std::vector<Way>& navigationTable() {
  // Toolbar places are odd because separators take the even ones: 题库设置 is at 1 and 关于 at 11. Purge
  // has only a menu entry. The 试卷 roll-up group lists 手动组卷 first while its menu lists 智能组卷 first,
  // so the item numbers and menu order differ.
  static const std::vector<Way> table{
      {NavAction::NewBank, "题库", "新建题库", 0, 0, -1},
      {NavAction::OpenBank, "题库", "打开题库", 0, 1, -1},
      {NavAction::BankSettings, "题库", "题库设置", 0, 2, 1},
      {NavAction::Purge, "题库", "删除无效试题", -1, -1, -1},
      {NavAction::QuestionEntry, "试题", "添加试题", 1, 0, 3},
      {NavAction::ImportQuestions, "试题", "导入试题", 1, 1, -1},
      {NavAction::ExportBank, "试题", "导出试题", 1, 2, -1},
      {NavAction::SmartWizard, "试卷", "智能组卷", 2, 1, 5},
      {NavAction::ManualWorkbench, "试卷", "手动组卷", 2, 0, 7},
      {NavAction::Users, "用户管理", "查看修改", 3, 0, 9},
      {NavAction::Help, "帮助", "帮助主题", 4, 0, -1},
      {NavAction::About, "帮助", "关于", 4, 1, 11},
  };
  return table;
}

}  // namespace

TEST(MainWindow, LooksAsGiven) {
  MainWindow w;
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Quorlin题库管理系统 V2.1"));
  EXPECT_EQ(w.palette().color(QPalette::Window), QColor(236, 236, 236));
  const Qt::WindowFlags flags = w.windowFlags();
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);

  // The form's places; the bank label is as high as its two lines need.
  struct Control { const char* name; QRect place; };
  // Exact geometry for the toolbar, the roll-up menu and the picture frame.
  for (const Control& c : {Control{"工具条1", {0, 0, 592, 28}}, Control{"卷帘式菜单1", {7, 40, 128, 296}},
                           Control{"图片框1", {141, 41, 448, 296}}}) {
    auto* widget = w.findChild<QWidget*>(QString::fromUtf8(c.name));
    ASSERT_NE(widget, nullptr) << c.name;
    EXPECT_EQ(widget->geometry(), c.place) << c.name;
  }
  // Only the top-left corner and width of the bank label are fixed. Its height follows its two
  // lines.
  EXPECT_EQ(w.currentBankLabel()->geometry().topLeft(), QPoint(9, 339));
  EXPECT_EQ(w.currentBankLabel()->width(), 583);
  auto* picture = w.findChild<QLabel*>(QStringLiteral("图片框1"));
  EXPECT_FALSE(picture->pixmap().isNull());
  EXPECT_EQ(w.currentBankLabel()->frameShape(), QFrame::Box);

  // Toolbar: 13 entries, separators at the even places, captions with images.
  const QStringList captions{"", "题库设置", "", "添加试题", "", "智能组卷", "", "手动组卷", "", "用户管理", "", "关于", ""};
  const QList<QAction*> entries = w.toolbar()->actions();
  ASSERT_EQ(entries.size(), 13);
  // With 13 entries, i % 2 == 0 marks places 0, 2 … 12 as separators, which leaves six captioned
  // buttons.
  for (int i = 0; i < 13; ++i) {
    EXPECT_EQ(entries[i]->isSeparator(), i % 2 == 0) << i;
    if (i % 2 == 0) continue;
    EXPECT_EQ(entries[i]->text(), captions[i]);
    EXPECT_FALSE(entries[i]->icon().isNull()) << i;
    // No tips: the button swallows the tip request.
    QWidget* button = w.toolbar()->widgetForAction(entries[i]);
    ASSERT_NE(button, nullptr);
    QHelpEvent tip(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
    EXPECT_TRUE(QCoreApplication::sendEvent(button, &tip)) << i;
  }

  // Roll-up menu: five groups, items in their own order with images.
  const std::vector<std::pair<QString, QStringList>> groups{
      {"题库", {"新建题库", "打开题库", "题库设置"}},
      {"试题", {"添加试题", "导入试题", "导出试题"}},
      {"试卷", {"手动组卷", "智能组卷"}},
      {"用户管理", {"查看修改"}},
      {"帮助", {"帮助主题", "关于"}}};
  ASSERT_EQ(w.rollUpMenu()->count(), 5);
  for (int g = 0; g < 5; ++g) {
    EXPECT_EQ(w.rollUpMenu()->itemText(g), groups[g].first);
    for (int i = 0; i < groups[g].second.size(); ++i) {
      QToolButton* item = rollUpButton(w, g, i);
      ASSERT_NE(item, nullptr) << g << "," << i;
      EXPECT_EQ(item->text(), groups[g].second[i]);
      EXPECT_FALSE(item->icon().isNull());
    }
    // No group has a button past the items listed for it.
    EXPECT_EQ(rollUpButton(w, g, static_cast<int>(groups[g].second.size())), nullptr);
  }

  // Menu bar, "-" for a separator line.
  const std::vector<std::pair<QString, QStringList>> menus{
      {"题库", {"新建题库", "-", "打开题库", "-", "题库设置", "-", "删除无效试题"}},
      {"试题", {"添加试题", "-", "导入试题", "-", "导出试题"}},
      {"试卷", {"智能组卷", "-", "手动组卷"}},
      {"用户管理", {"查看修改"}},
      {"帮助", {"帮助主题", "-", "关于"}}};
  const QList<QAction*> tops = w.menuBar()->actions();
  ASSERT_EQ(tops.size(), 5);
  for (int m = 0; m < 5; ++m) {
    EXPECT_EQ(tops[m]->text(), menus[m].first);
    QStringList seen;
    for (QAction* a : tops[m]->menu()->actions()) seen << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(seen, menus[m].second);
  }
}

// Long paths and a long user name, as a teacher's may be.
TEST(MainWindow, NoControlIsCutCoveredOrFollowedByAnEmptyBand) {
  // Long bank and subject paths, so that the label's two lines are tested at full length.
  runState().currentBankDir = QStringLiteral("D:\\题库\\初中数学拓展题库");
  runState().currentSubjectPath = QStringLiteral("D:\\题库\\初中数学拓展题库\\数学");
  MainWindow w;
  w.currentUserLabel()->setText(QStringLiteral("系统当前用户为：王老师"));
  w.refreshBankLabel();
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  QWidget* stage = w.centralWidget();

  // Joined into one string, so a failure prints the names of the controls lowControls reports.
  EXPECT_EQ(testsupport::lowControls(w).join(", ").toStdString(), "");
  // Both lines of the bank label are inside it.
  QLabel* bank = w.currentBankLabel();
  const QFontMetrics fm(bank->font());
  // The text's bounding rect is laid out within the contents rect using the label's own alignment.
  // If it fits inside, neither line is cut.
  const QRect text = fm.boundingRect(bank->contentsRect(), int(bank->alignment()), bank->text());
  EXPECT_TRUE(bank->contentsRect().contains(text)) << text.height() << " in " << bank->contentsRect().height();
  EXPECT_TRUE(stage->rect().contains(bank->geometry()));

  // The user label lies over no toolbar button: every button takes its clicks.
  const QRect user = w.currentUserLabel()->geometry();
  EXPECT_TRUE(stage->rect().contains(user));
  for (QAction* a : w.toolbar()->actions()) {
    if (a->isSeparator()) continue;
    QWidget* button = w.toolbar()->widgetForAction(a);
    const QRect place(button->mapTo(stage, QPoint(0, 0)), button->size());
    EXPECT_FALSE(place.intersects(user)) << a->text().toStdString();
    // childAt at the centre and near the right edge must return the button itself, so no other
    // widget, the user label included, lies over it.
    EXPECT_EQ(stage->childAt(place.center().x(), place.center().y()), button) << a->text().toStdString();
    const QPoint rightEdge(place.right() - 1, place.center().y());
    EXPECT_EQ(stage->childAt(rightEdge), button) << a->text().toStdString();
  }
  // The user's name shows whole.
  EXPECT_LE(QFontMetrics(w.currentUserLabel()->font()).horizontalAdvance(w.currentUserLabel()->text()),
            w.currentUserLabel()->contentsRect().width());

  // Nothing but the margin the roll-up menu keeps on its left below the bank label.
  EXPECT_GE(testsupport::bandBelow(*stage), 0);
  EXPECT_LE(testsupport::bandBelow(*stage), w.rollUpMenu()->x());
  EXPECT_EQ(w.centralWidget()->geometry().bottom(), w.rect().bottom());
  // This test has no fixture, so it resets the shared runState by hand.
  runState() = RunState{};
}

// Hidden for the entry window or a workbench, shown again where it was;
// checked on a real window manager too, which places a window shown without
// a place of its own anew.
TEST(MainWindow, ComesBackWhereItWasAfterBeingHidden) {
  MainWindow w;
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  QTest::qWait(200);  // a window manager places it
  const QRect before = w.geometry();
  for (int round = 0; round < 3; ++round) {
    w.hide();
    // As the entry window does: still up, over the main window's place,
    // when it shows the main window again.
    QWidget other(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    // The other window stays on top over part of the main window's place while the main window
    // shows again.
    other.setGeometry(before.adjusted(0, 0, -100, -100));
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTest::qWait(200);
    EXPECT_EQ(w.geometry(), before) << round;
    ASSERT_NE(w.windowHandle(), nullptr);
    // Both the widget geometry and the native window position are checked, because a window
    // manager may move the window after the show.
    EXPECT_EQ(w.windowHandle()->position(), before.topLeft()) << round;
  }
}

// Nothing in the program placed the windows before: the window manager put
// them anywhere. At every start the login, and then the main window, open
// centred on the screen, and 关于 over the main window.
TEST(MainWindow, OpensCentredAtEveryStartWithTheLoginBeforeIt) {
  // Centred means the frame's centre is within 1 pixel of the centre of the screen's available
  // area on each axis.
  auto centredOnScreen = [](const QWidget& w) {
    const QPoint off = w.frameGeometry().center() - w.screen()->availableGeometry().center();
    return std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1;
  };
  // Two starts in one process, so centring does not depend on it being the first window.
  for (int start = 1; start <= 2; ++start) {
    MainWindow main;
    {
      // The login is destroyed at the end of this block, before the main window shows, as after a
      // real login.
      app::LoginWindow login(&main);
      login.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&login));
      EXPECT_TRUE(centredOnScreen(login)) << start << ": login at " << login.x() << "," << login.y();
    }
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    EXPECT_TRUE(centredOnScreen(main)) << start << ": main window at " << main.x() << "," << main.y();

    main.runAction(NavAction::About);
    const auto abouts = main.findChildren<app::AboutWindow*>();
    ASSERT_EQ(abouts.size(), 1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(abouts.first()));
    // 关于 opens as a child of the main window with the same frame centre.
    EXPECT_EQ(abouts.first()->frameGeometry().center(), main.frameGeometry().center());
  }
}

// A second 关于 brings the open one forward instead of opening another.
TEST(MainWindow, ASecondAboutBringsTheOpenOneForward) {
  MainWindow main;
  main.show();
  main.runAction(NavAction::About);
  // A QPointer reads as null if the window is deleted, so a closed first window would fail the
  // check.
  const QPointer<app::AboutWindow> first = main.findChildren<app::AboutWindow*>().value(0);
  ASSERT_FALSE(first.isNull());
  ASSERT_TRUE(QTest::qWaitForWindowActive(first.data()));
  // The main window is made active again, so the second 关于 has to bring the open one forward.
  QApplication::setActiveWindow(&main);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));

  main.runAction(NavAction::About);
  EXPECT_EQ(main.findChildren<app::AboutWindow*>().size(), 1);
  EXPECT_TRUE(QTest::qWaitForWindowActive(first.data()));
  first->close();
}

TEST(MainWindow, EveryEntryRunsItsOneRoutine) {
  RecordingMainWindow r;
  r.window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&r.window));
  // Each way must run its action's routine exactly once: the menu entry, the roll-up button, the
  // toolbar button, and the dispatch calls that stand behind them.
  for (const Way& way : navigationTable()) {
    SCOPED_TRACE(way.entry.toStdString());
    QAction* menu = menuAction(r.window, way.menu, way.entry);
    ASSERT_NE(menu, nullptr);
    menu->trigger();
    EXPECT_EQ(r.take(), std::vector<NavAction>{way.action});

    if (way.group >= 0) {
      // The group's page is made current first, as a user would open it, before its button is
      // clicked.
      r.window.rollUpMenu()->setCurrentIndex(way.group);
      QToolButton* item = rollUpButton(r.window, way.group, way.item);
      ASSERT_NE(item, nullptr);
      QTest::mouseClick(item, Qt::LeftButton);
      EXPECT_EQ(r.take(), std::vector<NavAction>{way.action});
      r.window.dispatchRollUpItem(way.group, way.item);
      EXPECT_EQ(r.take(), std::vector<NavAction>{way.action});
    }
    if (way.toolbar >= 0) {
      QAction* entry = r.window.toolbar()->actions().at(way.toolbar);
      QTest::mouseClick(r.window.toolbar()->widgetForAction(entry), Qt::LeftButton);
      EXPECT_EQ(r.take(), std::vector<NavAction>{way.action});
      r.window.dispatchToolbarButton(way.toolbar);
      EXPECT_EQ(r.take(), std::vector<NavAction>{way.action});
    }
  }
}

TEST(MainWindow, SeparatorsAndUnknownPairsDoNothing) {
  RecordingMainWindow r;
  // Even indexes are separators. -1, 13 and 100 lie outside the 13 toolbar places.
  for (int index : {0, 2, 4, 6, 8, 10, 12, -1, 13, 100}) r.window.dispatchToolbarButton(index);
  // Each pair is one past its group's last item, or names a group or item that does not exist. For
  // example, {2, 2} is past 试卷's two items, and {5, 0} is past the five groups.
  for (auto [g, i] : std::vector<std::pair<int, int>>{{0, 3}, {1, 3}, {2, 2}, {3, 1}, {4, 2}, {5, 0}, {-1, 0}, {0, -1}})
    r.window.dispatchRollUpItem(g, i);
  for (QAction* a : r.window.toolbar()->actions())
    if (a->isSeparator()) a->trigger();
  EXPECT_TRUE(r.ran.empty());
}

class MainWindowStart : public ::testing::Test {
 protected:
  void SetUp() override { runState() = RunState{}; }
  void TearDown() override { runState() = RunState{}; }
  testsupport::ProgramFolderFixture program;
};

// The two config values are written under their sections before initMainWindow reads them after
// the login.
TEST_F(MainWindowStart, AfterLoginLabelsShowUserAndConfiguredBank) {
  const QString config = programFile(kAppConfigName);
  ASSERT_TRUE(ini::writeValue(config, "当前题库目录", "当前题库目录", "/home/老师/题库"));
  ASSERT_TRUE(ini::writeValue(config, "当前题库科目", "当前题库科目", "/home/老师/题库/物理"));

  MainWindow w;
  int logins = 0;
  // The login runs once, with the login pending. It names the user and clears the pending mark, as
  // a successful login does.
  w.setLoginRoutine([&] {
    ++logins;
    EXPECT_EQ(runState().loginPending, 1);
    runState().currentUserName = QStringLiteral("王老师");
    runState().loginPending = 0;
  });
  ASSERT_TRUE(w.initMainWindow());
  EXPECT_EQ(logins, 1);
  EXPECT_EQ(w.currentUserLabel()->text(), QStringLiteral("系统当前用户为：王老师"));
  EXPECT_EQ(runState().currentBankDir, QStringLiteral("/home/老师/题库"));
  EXPECT_EQ(runState().currentSubjectPath, QStringLiteral("/home/老师/题库/物理"));
  EXPECT_EQ(w.currentBankLabel()->text(),
            QStringLiteral("当前题库目录为：/home/老师/题库\n当前科目目录为：/home/老师/题库/物理"));

  // A change made elsewhere shows when the window is active again.
  runState().currentBankDir = QStringLiteral("/srv/新题库");
  runState().currentSubjectPath = QStringLiteral("/srv/新题库/化学");
  // A WindowActivate event makes the bank label read runState again.
  QEvent activate(QEvent::WindowActivate);
  QCoreApplication::sendEvent(&w, &activate);
  EXPECT_EQ(w.currentBankLabel()->text(),
            QStringLiteral("当前题库目录为：/srv/新题库\n当前科目目录为：/srv/新题库/化学"));
}

TEST_F(MainWindowStart, RefusedLoginStopsBeforeLabelsAndConfig) {
  ASSERT_TRUE(ini::writeValue(programFile(kAppConfigName), "当前题库目录", "当前题库目录", "/home/题库"));
  MainWindow w;
  // The login routine leaves the login pending, so initMainWindow returns false before it reads
  // the config or sets any label.
  w.setLoginRoutine([] {});
  EXPECT_FALSE(w.initMainWindow());
  EXPECT_EQ(runState().loginPending, 1);
  EXPECT_EQ(runState().currentBankDir, QString());
  EXPECT_EQ(w.currentUserLabel()->text(), QString());
  EXPECT_EQ(w.currentBankLabel()->text(), QString());
}

TEST_F(MainWindowStart, MissingConfigLeavesTheFixedTexts) {
  // With no config file both labels show only their fixed prefixes.
  ASSERT_TRUE(files::deleteFile(programFile(kAppConfigName)));
  MainWindow w;
  w.setLoginRoutine([] { runState().loginPending = 0; });
  ASSERT_TRUE(w.initMainWindow());
  EXPECT_EQ(w.currentUserLabel()->text(), QStringLiteral("系统当前用户为："));
  EXPECT_EQ(w.currentBankLabel()->text(), QStringLiteral("当前题库目录为：\n当前科目目录为："));
}

TEST(QtTranslations, StandardButtonsReadChinese) {
  ASSERT_TRUE(app::installQtTranslations());
  QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes | QDialogButtonBox::No);
  EXPECT_EQ(box.button(QDialogButtonBox::Ok)->text(), QStringLiteral("确定"));
  EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
  // '&' and "(Y)" or "(N)" are removed so that mnemonic forms of 是 and 否 still match.
  EXPECT_EQ(box.button(QDialogButtonBox::Yes)->text().remove('&').remove("(Y)"), QStringLiteral("是"));
  EXPECT_EQ(box.button(QDialogButtonBox::No)->text().remove('&').remove("(N)"), QStringLiteral("否"));
}

namespace {

// Runs fn on the next modal window of type T once it is up.
template <typename T>
void whenModal(std::function<void(T&)> fn) {
  // Polls every 10 ms for the active modal window. Unlike whenShown there is no time limit, so
  // polling goes on until a window of type T is up. The timer deletes itself once it has fired the
  // step.
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, poll, [poll, fn] {
    if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget())) {
      poll->stop();
      poll->deleteLater();
      fn(*w);
    }
  });
  poll->start(10);
}

// Fills subject, bank name and folder, then presses OK so the dialog ends.
void fillNewBank(bank::NewBankDialog& d, const QString& subject, const QString& folder) {
  d.subjectNameEdit->setText(subject);
  d.bankNameEdit->setText(QStringLiteral("初中题库"));
  d.bankPathEdit->setText(folder);
  d.okButton->click();
}

}  // namespace

// The main window is not made active again when these dialogs end (as on
// X11): the labels follow the new bank all the same.
TEST_F(MainWindowStart, BankLabelsFollowANewBankWhenTheDialogsEnd) {
  // boxscript is started so that any box these dialogs raise is recorded and answered by script.
  ui::boxscript::start();
  const QString banks = program.makeFolder(QStringLiteral("banks"));
  MainWindow w;
  w.refreshBankLabel();

  whenModal<bank::NewBankDialog>([&](bank::NewBankDialog& d) { fillNewBank(d, QStringLiteral("物理"), banks); });
  w.runAction(NavAction::NewBank);
  EXPECT_TRUE(w.currentBankLabel()->text().endsWith(QStringLiteral("\n当前科目目录为：") + runState().currentSubjectPath));
  EXPECT_TRUE(runState().currentSubjectPath.endsWith(QStringLiteral("物理")));

  // 清空设置 in bank settings, then a new bank from the dialog it offers.
  ui::boxscript::answer(ui::BoxAnswer::Yes);
  // The inner poll is armed before clearBank. The dialog that clearBank opens is then filled, and
  // bank settings is closed from within that step.
  whenModal<bank::BankSettingsWindow>([&](bank::BankSettingsWindow& settings) {
    whenModal<bank::NewBankDialog>([&](bank::NewBankDialog& d) {
      fillNewBank(d, QStringLiteral("化学"), banks);
      settings.closeBankSettings();
    });
    settings.clearBank();
  });
  w.runAction(NavAction::BankSettings);
  // Neither dialog makes the main window active again, yet the label shows the new bank and
  // subject paths.
  EXPECT_TRUE(runState().currentSubjectPath.endsWith(QStringLiteral("化学")));
  EXPECT_EQ(w.currentBankLabel()->text(), QStringLiteral("当前题库目录为：") + runState().currentBankDir +
                                              QStringLiteral("\n当前科目目录为：") + runState().currentSubjectPath);
  // Stops the box script, since this fixture's TearDown resets only runState.
  ui::boxscript::stop();
}
