#pragma once
// The splash shown before the login: no title, no border, on top, for
// 3000 ms; its timer's tick closes it and makes the login visible.
#include <QDialog>
#include <QPixmap>

class QLabel;
class QTimer;

namespace quorlin::app {

class SplashWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kPeriodMs = 3000;

  // loginWindow: the window the tick makes visible (may be null).
  explicit SplashWindow(QWidget* loginWindow = nullptr);

  // The timer's tick, once: closes the splash, shows the login, stops.
  void closeSplash();

  QTimer* splashTimer() const { return splashTimer_; }

  // Test seam: the timer's period for splashes made from now on; 0 or less
  // restores kPeriodMs.
  static void setPeriodForTests(int ms);

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QWidget* loginWindow_;
  QPixmap picture_;
  QTimer* splashTimer_;
  QLabel* versionLabel_;
};

}  // namespace quorlin::app
