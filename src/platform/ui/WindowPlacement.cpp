#include "platform/ui/WindowPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <memory>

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

// The frame was guessed before the window manager framed the window: once it
// is known the window is placed again with it, soon enough after showing
// that the teacher has not moved it yet.
void placeAgainOnceFramed(QWidget& window, const QWidget* owner) {
  const QPointer<QWidget> w(&window);
  const QPointer<QWidget> o(const_cast<QWidget*>(owner));
  auto guessed = std::make_shared<QMargins>(expectedFrame(window, owner));
  for (int delay : {0, 250})
    QTimer::singleShot(delay, &window, [w, o, guessed] {
      if (!w || !w->isVisible() || frameMargins(*w) == *guessed) return;
      *guessed = frameMargins(*w);
      placeOver(*w, o);
    });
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
        if (!qtPlaces) {
          placeOver(*w, owner);
          placeAgainOnceFramed(*w, owner);
        }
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
  // Both place the frame; once the window is up, only its native window
  // knows where its frame is.
  if (QWindow* native = window.windowHandle(); native && window.testAttribute(Qt::WA_Mapped)) native->setFramePosition(wanted.topLeft());
  else window.move(wanted.topLeft());
}

void placeNewWindows(QObject& application) { application.installEventFilter(new PlacementFilter(&application)); }

}  // namespace quorlin::ui
