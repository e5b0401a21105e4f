/*
 * Draws the splash picture over a fixed 407×270 frameless, always-on-top dialog with a version
 * label in its lower right corner. It also starts a timer whose tick closes the dialog as Accepted
 * and then shows the login window. The period comes from a static override set by the test seam
 * and is read once, when each splash is built.
 */
#include "app/SplashWindow.h"

#include <QLabel>
#include <QPainter>
#include <QTimer>

#include "app/Pictures.h"

namespace quorlin::app {
namespace {

int& periodOverride() {
  static int ms = 0;
  return ms;
}

}  // namespace

SplashWindow::SplashWindow(QWidget* loginWindow)
    : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      loginWindow_(loginWindow) {
  setObjectName(QStringLiteral("SplashWindow"));
  setFixedSize(407, 270);
  picture_ = pictures::splashPicture(size());

  versionLabel_ = new QLabel(QStringLiteral("V2.1"), this);
  versionLabel_->setObjectName(QStringLiteral("标签1"));
  versionLabel_->setAutoFillBackground(true);
  QPalette pal = versionLabel_->palette();
  pal.setColor(QPalette::Window, QColor(0, 0, 160));
  pal.setColor(QPalette::WindowText, Qt::white);
  versionLabel_->setPalette(pal);
  versionLabel_->setAlignment(Qt::AlignCenter);
  versionLabel_->setGeometry(340, 238, 48, 18);

  splashTimer_ = new QTimer(this);
  splashTimer_->setObjectName(QStringLiteral("时钟1"));
  connect(splashTimer_, &QTimer::timeout, this, &SplashWindow::closeSplash);
  // With the override set to 250 the tick comes after 250 ms; at 0 or below it comes after
  // kPeriodMs, 3000 ms.
  splashTimer_->start(periodOverride() > 0 ? periodOverride() : kPeriodMs);
}

void SplashWindow::closeSplash() {
  // Stopped first because a QTimer repeats, and a second tick would run done() and show the login
  // again.
  splashTimer_->stop();
  done(QDialog::Accepted);
  if (loginWindow_) loginWindow_->show();
}

void SplashWindow::setPeriodForTests(int ms) { periodOverride() = ms; }

void SplashWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawPixmap(rect(), picture_);  // stretched over the whole window
}

}  // namespace quorlin::app
