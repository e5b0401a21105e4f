/*
 * Builds the main window from the navigation tables. Every menu entry, toolbar button and roll-up
 * item resolves to a NavAction, and runAction calls the routine stored for that action in
 * routines_. Those routines start as the defaults and can be swapped through setRoutine.
 * initMainWindow runs the login first, and only after it succeeds fills the labels from the shared
 * RunState and the config file. placeControls fixes the window size to the finished controls, and
 * hide and show events keep the window's place across a hide the program asked for.
 */
#include "app/MainWindow.h"

#include "platform/office/WordApp.h"
#include "platform/office/WordDocs.h"

#include <QAction>
#include <QCloseEvent>
#include <QHideEvent>
#include <QShowEvent>
#include <QWindow>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "app/LoginWindow.h"
#include "app/Pictures.h"
#include "app/Routines.h"
#include "platform/RunState.h"
#include "platform/ProgramFolder.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/ControlHeights.h"

namespace quorlin::app {
namespace {

// Gives the routine each action runs until a test replaces it. An action value outside the enum
// falls through the switch and gets an empty routine, which runAction skips; setRoutine also comes
// back here when handed an empty routine.
MainWindow::Routine defaultRoutine(NavAction action) {
  switch (action) {
    case NavAction::NewBank: return showNewBankDialog;
    case NavAction::OpenBank: return openBank;
    case NavAction::BankSettings: return showBankSettings;
    case NavAction::Purge: return deleteInvalidQuestions;
    case NavAction::QuestionEntry: return showQuestionEntry;
    case NavAction::ImportQuestions: return importQuestions;
    case NavAction::ExportBank: return exportBank;
    case NavAction::SmartWizard: return showSmartWizard;
    case NavAction::ManualWorkbench: return showManualWorkbench;
    case NavAction::Users: return showUserManager;
    case NavAction::Help: return showHelp;
    case NavAction::About: return showAboutWindow;
  }
  return nullptr;
}

const QColor kBackground(236, 236, 236);

}  // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  // The array index is the enum's value, so this relies on NavAction running from 0 to
  // kNavActionCount - 1 in declaration order.
  for (int i = 0; i < kNavActionCount; ++i) routines_[static_cast<size_t>(i)] = defaultRoutine(NavAction(i));
  login_ = [this] { runLogin(this); };
  // Both Word objects take this window as parent, so Qt deletes them with it, and the references
  // that wordApp1 and wordDocs1 hand out stay valid as long as the window does.
  wordApp1_ = new office::WordApp(this);
  wordApp1_->setObjectName(QStringLiteral("Word程序1"));
  wordDocs1_ = new office::WordDocs(this);
  wordDocs1_->setObjectName(QStringLiteral("Word文档集1"));

  setWindowTitle(QStringLiteral("Quorlin题库管理系统 V2.1"));
  QPalette pal = palette();
  pal.setColor(QPalette::Window, kBackground);
  setPalette(pal);
  setAutoFillBackground(true);

  buildMenuBar();

  auto* stage = new QWidget(this);
  stage->setAutoFillBackground(true);
  setCentralWidget(stage);

  buildToolbar(stage);
  buildRollUpMenu(stage);

  mainPicture_ = new QLabel(stage);
  mainPicture_->setObjectName(QStringLiteral("图片框1"));
  mainPicture_->setGeometry(141, 41, 448, 296);
  mainPicture_->setFrameShape(QFrame::StyledPanel);
  mainPicture_->setPixmap(pictures::mainPicture(QSize(448, 296)));
  mainPicture_->setScaledContents(true);

  currentUserLabel_ = new QLabel(stage);
  currentUserLabel_->setObjectName(QStringLiteral("用户标签"));
  currentUserLabel_->setGeometry(394, 8, 168, 28);
  currentUserLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  currentUserLabel_->raise();  // it stands on the toolbar's row

  currentBankLabel_ = new QLabel(stage);
  currentBankLabel_->setObjectName(QStringLiteral("当前题库标签"));
  currentBankLabel_->setGeometry(9, 339, 583, 28);
  currentBankLabel_->setFrameShape(QFrame::Box);
  currentBankLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  QFont small = currentBankLabel_->font();
  small.setPixelSize(11);
  currentBankLabel_->setFont(small);

  // This must run last: it measures the finished toolbar buttons, the bank label's font and the
  // roll-up menu's x.
  placeControls(stage);
}

void MainWindow::placeControls(QWidget* stage) {
  ui::growLowControls(*stage);
  // The bank label shows both its lines, whatever they hold.
  const QFontMetrics bankMetrics(currentBankLabel_->font());
  // This is the height of the two captions that refreshBankLabel writes, wrapped at the label's
  // width. For example, text 30 pixels high with a 1-pixel frame needs 32, so a 28-pixel label
  // grows to 32, while a taller label keeps its height.
  const int twoLines = bankMetrics.boundingRect(QRect(0, 0, currentBankLabel_->width(), 1000),
                                                Qt::AlignLeft | Qt::AlignTop,
                                                QStringLiteral("当前题库目录为：\n当前科目目录为：")).height();
  currentBankLabel_->resize(currentBankLabel_->width(),
                            std::max(currentBankLabel_->height(), twoLines + 2 * currentBankLabel_->frameWidth()));
  toolbar_->layout()->activate();
  // The user label begins after the toolbar's last button, so that every
  // button takes its clicks over its whole width; it ends where the toolbar does.
  int buttonsEnd = 0;
  // Button rectangles are in toolbar coordinates, so adding the toolbar's left edge gives stage
  // coordinates. With the toolbar at x 0, 592 wide, and the last button ending at 419, buttonsEnd
  // is 420. The label then starts at max(394, 424) = 424 and is 168 wide.
  for (QAction* a : toolbar_->actions())
    if (QWidget* button = toolbar_->widgetForAction(a); button && !a->isSeparator())
      buttonsEnd = std::max(buttonsEnd, toolbar_->geometry().left() + button->geometry().right() + 1);
  const int userLeft = std::max(currentUserLabel_->x(), buttonsEnd + 4);
  currentUserLabel_->setGeometry(userLeft, currentUserLabel_->y(),
                                 toolbar_->geometry().right() + 1 - userLeft, currentUserLabel_->height());
  // The stage ends below the bank label by the roll-up menu's left margin.
  const QSize stageSize = ui::clientSizeForControls(*stage, rollUpMenu_->x());
  // The size is fixed, so the window cannot be resized. The menu bar's height goes on top because
  // the stage is the central widget below it.
  setFixedSize(stageSize.width(), menuBar()->sizeHint().height() + stageSize.height());
}

void MainWindow::buildMenuBar() {
  // An entry without an action becomes a separator. Each other entry gets an action named after
  // its caption, and its lambda captures the NavAction by value.
  for (const Menu& menu : app::menuBar()) {
    QMenu* qmenu = menuBar()->addMenu(menu.title);
    qmenu->setObjectName(menu.title);
    for (const MenuEntry& entry : menu.entries) {
      if (!entry.action) {
        qmenu->addSeparator();
        continue;
      }
      QAction* a = qmenu->addAction(entry.caption);
      a->setObjectName(entry.caption);
      const NavAction action = *entry.action;
      connect(a, &QAction::triggered, this, [this, action] { runAction(action); });
    }
  }
}

void MainWindow::buildToolbar(QWidget* stage) {
  toolbar_ = new QToolBar(stage);
  toolbar_->setObjectName(QStringLiteral("工具条1"));
  toolbar_->setGeometry(0, 0, 592, 28);
  toolbar_->setMovable(false);
  toolbar_->setFloatable(false);
  toolbar_->setIconSize(QSize(16, 16));
  toolbar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // Compact buttons: the user label stands on the right of the same row.
  toolbar_->setStyleSheet(QStringLiteral("QToolBar { spacing: 0px; padding: 0px; }"
                                         "QToolButton { padding: 0px 1px; margin: 0px; }"
                                         "QToolBar::separator { width: 4px; }"));

  for (const ToolbarEntry& entry : toolbarEntries()) {
    if (entry.separator) {
      toolbar_->addSeparator();
      continue;
    }
    QAction* a = toolbar_->addAction(pictures::navigationImage(entry.image), entry.caption);
    a->setObjectName(entry.caption);
    // Each button gets this window's event filter, which swallows tooltips. It also gets a fixed
    // width of icon plus caption plus 8: a 16-pixel icon and a 44-pixel caption make a 68-pixel
    // button.
    if (QWidget* button = toolbar_->widgetForAction(a)) {
      button->installEventFilter(this);
      QFont compact = button->font();
      compact.setPixelSize(11);
      button->setFont(compact);
      button->setFixedWidth(toolbar_->iconSize().width() + QFontMetrics(compact).horizontalAdvance(entry.caption) + 8);
    }
  }
  // The index in actions() counts separators. Every table entry, separator or not, was added here
  // in table order, so the index matches what toolbarAction expects. An action not found gives -1,
  // which toolbarAction rejects.
  connect(toolbar_, &QToolBar::actionTriggered, this,
          [this](QAction* a) { dispatchToolbarButton(static_cast<int>(toolbar_->actions().indexOf(a))); });
}

void MainWindow::buildRollUpMenu(QWidget* stage) {
  rollUpMenu_ = new QToolBox(stage);
  rollUpMenu_->setObjectName(QStringLiteral("卷帘式菜单1"));
  rollUpMenu_->setGeometry(7, 40, 128, 296);
  rollUpMenu_->setFrameShape(QFrame::StyledPanel);
  const auto& groups = rollUpGroups();
  // Each group becomes one tool box page: an optional subtitle, one flat button per item, then a
  // stretch that keeps the buttons at the top. The captured (g, i) is the pair rollUpAction takes.
  for (int g = 0; g < static_cast<int>(groups.size()); ++g) {
    const RollUpGroup& group = groups[static_cast<size_t>(g)];
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    if (!group.subtitle.isEmpty()) {
      auto* subtitle = new QLabel(group.subtitle, page);
      subtitle->setAlignment(Qt::AlignCenter);
      subtitle->setStyleSheet(QStringLiteral("color: #46546c;"));
      layout->addWidget(subtitle);
    }
    for (int i = 0; i < static_cast<int>(group.items.size()); ++i) {
      const RollUpItem& item = group.items[static_cast<size_t>(i)];
      auto* button = new QToolButton(page);
      button->setObjectName(QStringLiteral("卷帘项_%1_%2").arg(g).arg(i));
      button->setText(item.caption);
      button->setIcon(pictures::navigationImage(item.image));
      button->setIconSize(QSize(22, 22));
      button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
      button->setAutoRaise(true);
      button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
      connect(button, &QToolButton::clicked, this, [this, g, i] { dispatchRollUpItem(g, i); });
      layout->addWidget(button);
    }
    layout->addStretch();
    rollUpMenu_->addItem(page, group.title);
  }
}

bool MainWindow::initMainWindow() {
  RunState& state = runState();
  // loginPending is set before the login runs, and the login must clear it to report success. An
  // empty login_ leaves it at 1, so the result is false.
  state.loginPending = 1;
  if (login_) login_();
  // Every way out of the login but success ends the program.
  if (state.loginPending != 0) return false;

  currentUserLabel_->setText(QStringLiteral("系统当前用户为：") + state.currentUserName);
  const QString config = programFile(kAppConfigName);
  // Both values are read from the program's config file, each under a section and key of the same
  // name.
  state.currentBankDir = ini::readValue(config, QStringLiteral("当前题库目录"), QStringLiteral("当前题库目录"));
  state.currentSubjectPath = ini::readValue(config, QStringLiteral("当前题库科目"), QStringLiteral("当前题库科目"));
  refreshBankLabel();
  return true;
}

void MainWindow::refreshBankLabel() {
  const RunState& state = runState();
  currentBankLabel_->setText(QStringLiteral("当前题库目录为：") + state.currentBankDir +
                             QStringLiteral("\n当前科目目录为：") + state.currentSubjectPath);
}

void MainWindow::dispatchRollUpItem(int group, int item) {
  if (auto action = rollUpAction(group, item)) runAction(*action);
}

void MainWindow::dispatchToolbarButton(int index) {
  if (auto action = toolbarAction(index)) runAction(*action);
}

void MainWindow::runAction(NavAction action) {
  // A copy: the routine may replace itself while it runs.
  Routine routine = routines_[static_cast<size_t>(action)];
  if (routine) routine(*this);
}

void MainWindow::setRoutine(NavAction action, Routine routine) {
  routines_[static_cast<size_t>(action)] = routine ? std::move(routine) : defaultRoutine(action);
}

void MainWindow::setLoginRoutine(std::function<void()> login) { login_ = std::move(login); }

bool MainWindow::event(QEvent* e) {
  // The bank label is rebuilt from RunState each time the window becomes active, so a bank chosen
  // in another window shows on return.
  if (e->type() == QEvent::WindowActivate) refreshBankLabel();
  return QMainWindow::event(e);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* e) {
  // The toolbar shows no tips.
  if (e->type() == QEvent::ToolTip) return true;
  return QMainWindow::eventFilter(watched, e);
}

// Hidden while the entry window or a workbench is up: shown again where it
// was. Without a place of its own the window manager would place it anew.
void MainWindow::hideEvent(QHideEvent* e) {
  QMainWindow::hideEvent(e);
  // Only a hide the program asked for is recorded. A spontaneous hide, such as minimising, leaves
  // the stored place alone.
  if (!e->spontaneous()) placeWhenHidden_ = geometry().topLeft();
}

void MainWindow::showEvent(QShowEvent* e) {
  // std::exchange empties the stored place, so it is applied once, on the first program-driven
  // show after the hide.
  if (!e->spontaneous() && placeWhenHidden_) {
    const QPoint place = *std::exchange(placeWhenHidden_, std::nullopt);
    // The client area's place, through the native window: a move to the
    // place the widget already holds would not reach the window manager as a
    // place asked for, and the frame's size is not known until it is shown.
    if (QWindow* native = windowHandle()) native->setPosition(place);
    else move(place);
  }
  QMainWindow::showEvent(e);
}

void MainWindow::closeEvent(QCloseEvent* e) {
  QMainWindow::closeEvent(e);
  // closed is emitted only when no handler refused the close.
  if (e->isAccepted()) emit closed();
}

}  // namespace quorlin::app
