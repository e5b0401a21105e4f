/*
 * Defers an action until a visible widget's native window is first exposed. A watcher object,
 * parented to that window and filtering its events, runs the action once. It runs on the next
 * event-loop turn after an Expose event that leaves the window exposed, or when a one-second
 * fallback timer fires. The watcher then deletes itself.
 */
#include "platform/ui/AfterShown.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace quorlin::ui {
namespace {

constexpr int kLongestWaitMs = 1000;

class ExposeWatch : public QObject {
 public:
  ExposeWatch(QWindow& window, std::function<void()> action) : QObject(&window), action_(std::move(action)) {
    window.installEventFilter(this);
    QTimer::singleShot(kLongestWaitMs, this, [this] { run(); });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed())
      // After the window's own handling of the event.
      QTimer::singleShot(0, this, [this] { run(); });
    return QObject::eventFilter(watched, event);
  }

 private:
  void run() {
    // Both the expose path and the timer reach here. The first one clears action_, so the second
    // returns at once.
    if (!action_) return;
    const std::function<void()> action = std::exchange(action_, nullptr);
    deleteLater();
    action();
  }

  std::function<void()> action_;
};

}  // namespace

void whenShown(QWidget* window, std::function<void()> action) {
  QWindow* native = window && window->isVisible() ? window->windowHandle() : nullptr;
  if (!native || native->isExposed()) {
    action();
    return;
  }
  // Parented to the native window, the watcher and its timer die with that window, and then the
  // action never runs.
  new ExposeWatch(*native, std::move(action));  // owned by the window
}

}  // namespace quorlin::ui
