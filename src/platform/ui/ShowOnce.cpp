/*
 * Restores a minimised window first, then raises it and asks for activation.
 */
#include "platform/ui/ShowOnce.h"

namespace quorlin::ui {

void bringToFront(QWidget& window) {
  if (window.isMinimized()) window.showNormal();
  window.raise();
  window.activateWindow();
}

}  // namespace quorlin::ui
