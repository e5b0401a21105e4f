/*
 * One filter on the application sees the events of every object in the program. When a push button
 * is polished, it loses auto-default unless a dialog button box holds it. When a plain Enter or
 * Return reaches the push button that has the focus, the filter clicks it if it is enabled.
 */
#include "platform/ui/EnterKey.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace quorlin::ui {
namespace {

bool isEnter(const QKeyEvent& key) {
  // Keypad Enter carries KeypadModifier, so it counts as plain with that modifier alone; Return
  // counts only with no modifier at all.
  const bool plain = key.modifiers() == Qt::NoModifier ||
                     (key.key() == Qt::Key_Enter && key.modifiers() == Qt::KeypadModifier);
  return plain && (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter);
}

bool inButtonBox(const QWidget& button) {
  // The walk stops at the button's own window, so a button box in an outer window does not count.
  for (const QWidget* w = button.parentWidget(); w && !w->isWindow(); w = w->parentWidget())
    if (qobject_cast<const QDialogButtonBox*>(w)) return true;
  return false;
}

class EnterFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Polish) {
      // Qt makes the focused (or the first) button of a dialog its default,
      // so that Enter in any field would press it.
      if (auto* button = qobject_cast<QPushButton*>(watched); button && !inButtonBox(*button))
        button->setAutoDefault(false);
    } else if (event->type() == QEvent::KeyPress) {
      auto* button = qobject_cast<QPushButton*>(watched);
      if (button && button == QApplication::focusWidget() && isEnter(*static_cast<QKeyEvent*>(event))) {
        if (button->isEnabled()) button->click();
        // The key is consumed even when the button is disabled, so neither the button nor its
        // window acts on it.
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void enterPressesFocusedButton(QObject& application) { application.installEventFilter(new EnterFilter(&application)); }

}  // namespace quorlin::ui
