#pragma once
// The help document in a Word of the main window's own, and the about box.
#include <QWidget>

#include <functional>

namespace quorlin::app {

class MainWindow;

// Shuts the Word of the main window's components.
void quitWord(MainWindow& main);

// Shows help.doc in a freshly started, visible Word: a help Word still held
// from an earlier call is shut first, with `quit`, once. Results are not
// reported.
void showHelpDocument(MainWindow& main, const std::function<void(MainWindow&)>& quit = quitWord);

// "关于": 400 x 298, a drawn picture under the label "V2.1".
class AboutWindow : public QWidget {
  Q_OBJECT
 public:
  explicit AboutWindow(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace quorlin::app
