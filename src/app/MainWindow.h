#pragma once
// The hub of the program: menu bar, toolbar and roll-up menu lead to the
// routines of the navigation table; two labels show the user and the bank.
#include <QMainWindow>

#include <array>
#include <functional>
#include <optional>

#include "app/Navigation.h"

class QLabel;
class QToolBar;
class QToolBox;

namespace quorlin::office {
class WordApp;
class WordDocs;
}  // namespace quorlin::office

namespace quorlin::app {

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  using Routine = std::function<void(MainWindow&)>;

  explicit MainWindow(QWidget* parent = nullptr);

  // The created handler: the login, then the labels from the run-wide state
  // and AppConfig. False when the login did not succeed (the program ends).
  bool initMainWindow();
  void refreshBankLabel();

  // The handlers of the roll-up menu (group, item) and of the toolbar
  // (entry index, separators included), both 0-based.
  void dispatchRollUpItem(int group, int item);
  void dispatchToolbarButton(int index);
  void runAction(NavAction action);

  // Test seams: the routine an action runs (by default those of
  // Routines.h) and the login that initMainWindow runs.
  void setRoutine(NavAction action, Routine routine);
  void setLoginRoutine(std::function<void()> login);

  QToolBar* toolbar() const { return toolbar_; }
  QToolBox* rollUpMenu() const { return rollUpMenu_; }
  QLabel* currentUserLabel() const { return currentUserLabel_; }
  QLabel* currentBankLabel() const { return currentBankLabel_; }

  // The window's own Word pair ("Word程序1", "Word文档集1"): the help Word.
  office::WordApp& wordApp1() const { return *wordApp1_; }
  office::WordDocs& wordDocs1() const { return *wordDocs1_; }

 signals:
  void closed();

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void buildMenuBar();
  void buildToolbar(QWidget* stage);
  void buildRollUpMenu(QWidget* stage);
  void placeControls(QWidget* stage);

  std::array<Routine, kNavActionCount> routines_;
  std::function<void()> login_;
  QToolBar* toolbar_ = nullptr;
  QToolBox* rollUpMenu_ = nullptr;
  QLabel* mainPicture_ = nullptr;
  QLabel* currentUserLabel_ = nullptr;
  QLabel* currentBankLabel_ = nullptr;
  office::WordApp* wordApp1_ = nullptr;
  office::WordDocs* wordDocs1_ = nullptr;
  std::optional<QPoint> placeWhenHidden_;
};

}  // namespace quorlin::app
