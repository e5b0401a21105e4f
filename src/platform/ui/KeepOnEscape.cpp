#include "platform/ui/KeepOnEscape.h"

#include <QDialog>
#include <QEvent>
#include <QKeyEvent>

namespace quorlin::ui {
namespace {

class EscapeFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Only the key as it reaches the window itself; children that use Esc
    // (an open drop-down, an editor) have had it before.
    if (watched == parent() && event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) return true;
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void keepOpenOnEscape(QDialog& window) {
  window.installEventFilter(new EscapeFilter(&window));  // owned by the window
}

}  // namespace quorlin::ui
