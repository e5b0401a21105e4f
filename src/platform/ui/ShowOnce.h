#pragma once
// A window the program shows once at a time: asked for again while it is
// open, the open one comes to the front instead of a second copy.
#include <QWidget>

namespace quorlin::ui {

// Brings an open window to the front and makes it active.
void bringToFront(QWidget& window);

// The shown window of type Window that belongs to owner, brought to the
// front; null when none is open.
template <class Window>
Window* bringOpenToFront(QWidget* owner) {
  if (!owner) return nullptr;
  for (Window* open : owner->findChildren<Window*>(Qt::FindDirectChildrenOnly))
    if (open->isWindow() && open->isVisible()) {
      bringToFront(*open);
      return open;
    }
  return nullptr;
}

}  // namespace quorlin::ui
