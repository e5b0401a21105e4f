#include "platform/ui/TitleWidth.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace quorlin::ui {
namespace {

// Window managers draw titles in the desktop's title font, mostly bold; the
// bold face of Qt's title-bar font is never narrower than what they draw.
QFont titleBarFont() {
  QFont font = QApplication::font("QMdiSubWindowTitleBar");
  font.setBold(true);
  return font;
}

}  // namespace

int widthForTitle(const QString& title) {
  const QFontMetrics metrics(titleBarFont());
  const int bar = std::max(metrics.height() + 8, QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight));
  // The window's icon and the minimise, maximise and close boxes take about
  // a bar's height each; the frame and the title's own padding the rest.
  constexpr int kFrameParts = 4;
  constexpr int kPadding = 24;
  return metrics.horizontalAdvance(title) + kFrameParts * bar + kPadding;
}

void fitWidthToTitle(QWidget& window) {
  const int needed = widthForTitle(window.windowTitle());
  if (window.width() >= needed && window.minimumWidth() >= needed) return;
  if (window.minimumWidth() == window.maximumWidth()) {
    window.setFixedWidth(std::max(window.width(), needed));
    return;
  }
  window.setMinimumWidth(needed);
  if (window.width() < needed) window.resize(needed, window.height());
}

}  // namespace quorlin::ui
