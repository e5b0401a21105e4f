#include "platform/ui/WindowPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace quorlin::ui {
namespace {

QMargins frameMargins(const QWidget& w) {
  const QRect frame = w.frameGeometry(), client = w.geometry();
  return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
          frame.bottom() - client.bottom()};
}

// The window manager frames every window alike: the last frame seen stands
// in for that of a window not framed yet.
QMargins& lastFrameSeen() {
  static QMargins frame;
  return frame;
}

QMargins expectedFrame(const QWidget& window) {
  if (window.windowFlags().testFlag(Qt::FramelessWindowHint)) return {};
  if (const QMargins own = frameMargins(window); !own.isNull()) return lastFrameSeen() = own;
  for (const QWidget* shown : QApplication::topLevelWidgets())
    if (shown != &window && shown->isVisible() && !frameMargins(*shown).isNull())
      return lastFrameSeen() = frameMargins(*shown);
  return lastFrameSeen();
}

bool placedHere(const QWidget& w) {
  const Qt::WindowType type = w.windowType();
  return (type == Qt::Window || type == Qt::Dialog) && !w.testAttribute(Qt::WA_Moved) &&
         !w.testAttribute(Qt::WA_DontShowOnScreen);
}

QWidget* widgetOf(const QWindow& native) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->windowHandle() == &native) return w;
  return nullptr;
}

QWidget* ownerOf(const QWidget& window) { return window.parentWidget() ? window.parentWidget()->window() : nullptr; }

// The client area goes where the frame it is expected to get puts the frame:
// before the window is mapped the window system knows no frame, and a
// position given for the frame would be taken for the client area's.
void placeClientArea(QWidget& window, const QRect& frame, const QMargins& margins) {
  const bool resized = window.testAttribute(Qt::WA_Resized);
  window.setGeometry(QRect(frame.topLeft() + QPoint(margins.left(), margins.top()), window.size()));
  window.setAttribute(Qt::WA_Resized, resized);
}

// Places a window once its size is final and just before the window system
// maps it, so that it comes up where it belongs and is never moved once up;
// only a first framed window, whose frame could not be foreseen, moves once
// when framed.
class PlacementFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && !event->spontaneous()) {
      auto* native = qobject_cast<QWindow*>(watched);
      QWidget* w = native ? widgetOf(*native) : nullptr;
      if (w && placedHere(*w)) {
        placeOver(*w, ownerOf(*w));
        unsure_.append({w, expectedFrame(*w)});
      }
    } else if (event->type() == QEvent::Expose && !unsure_.isEmpty()) {
      auto* native = qobject_cast<QWindow*>(watched);
      QWidget* w = native && native->isExposed() ? widgetOf(*native) : nullptr;
      if (w) checkFrame(*w);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  struct Guess {
    QPointer<QWidget> window;
    QMargins frame;
  };

  void checkFrame(QWidget& w) {
    for (qsizetype i = unsure_.size() - 1; i >= 0; --i) {
      if (unsure_[i].window && unsure_[i].window != &w) continue;
      const Guess guess = unsure_.takeAt(i);
      if (guess.window && frameMargins(w) != guess.frame) placeOver(w, ownerOf(w));
    }
  }

  QList<Guess> unsure_;
};

}  // namespace

void placeOver(QWidget& window, const QWidget* owner) {
  const bool overOwner = owner && owner->isVisible();
  QScreen* screen = overOwner && owner->screen() ? owner->screen()
                    : window.screen()           ? window.screen()
                                                : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QMargins frame = expectedFrame(window);
  QRect wanted(QPoint(0, 0), window.size().grownBy(frame));
  wanted.moveCenter(overOwner ? owner->frameGeometry().center() : screen->availableGeometry().center());
  const QRect available = screen->availableGeometry();
  wanted.moveLeft(std::clamp(wanted.left(), available.left(),
                             std::max(available.left(), available.right() - wanted.width() + 1)));
  wanted.moveTop(std::clamp(wanted.top(), available.top(),
                            std::max(available.top(), available.bottom() - wanted.height() + 1)));
  placeClientArea(window, wanted, frame);
}

void placeNewWindows(QObject& application) { application.installEventFilter(new PlacementFilter(&application)); }

}  // namespace quorlin::ui
