#include "platform/ui/WindowPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace quorlin::ui {
namespace {

QMargins frameMargins(const QWidget& w) {
  const QRect frame = w.frameGeometry(), client = w.geometry();
  return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
          frame.bottom() - client.bottom()};
}

// Before a window is first shown its frame is not known: the frame of a
// window already shown stands in for it.
QMargins expectedFrame(const QWidget& window, const QWidget* owner) {
  const QMargins own = frameMargins(window);
  if (!own.isNull()) return own;
  if (owner && owner->isVisible()) return frameMargins(*owner);
  for (const QWidget* shown : QApplication::topLevelWidgets())
    if (shown != &window && shown->isVisible() && !frameMargins(*shown).isNull()) return frameMargins(*shown);
  return {};
}

bool placedHere(const QWidget& w) {
  const Qt::WindowType type = w.windowType();
  return (type == Qt::Window || type == Qt::Dialog) && !w.testAttribute(Qt::WA_Moved) &&
         !w.testAttribute(Qt::WA_DontShowOnScreen);
}

class PlacementFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && !event->spontaneous()) {
      auto* w = qobject_cast<QWidget*>(watched);
      if (w && w->isWindow() && placedHere(*w)) {
        const QWidget* owner = w->parentWidget() ? w->parentWidget()->window() : nullptr;
        // Qt centres a dialog over a shown owner itself, once its size is final.
        const bool qtPlaces = qobject_cast<QDialog*>(w) && owner && owner->isVisible();
        if (!qtPlaces) placeOver(*w, owner);
      }
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void placeOver(QWidget& window, const QWidget* owner) {
  const bool overOwner = owner && owner->isVisible();
  QScreen* screen = overOwner && owner->screen() ? owner->screen()
                    : window.screen()           ? window.screen()
                                                : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QMargins frame = expectedFrame(window, owner);
  QRect wanted(QPoint(0, 0), window.size().grownBy(frame));
  wanted.moveCenter(overOwner ? owner->frameGeometry().center() : screen->availableGeometry().center());
  const QRect available = screen->availableGeometry();
  wanted.moveLeft(std::clamp(wanted.left(), available.left(),
                             std::max(available.left(), available.right() - wanted.width() + 1)));
  wanted.moveTop(std::clamp(wanted.top(), available.top(),
                            std::max(available.top(), available.bottom() - wanted.height() + 1)));
  // move() places the frame.
  window.move(wanted.topLeft());
}

void placeNewWindows(QObject& application) { application.installEventFilter(new PlacementFilter(&application)); }

}  // namespace quorlin::ui
