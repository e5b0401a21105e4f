#include "platform/ui/SelectOnFocus.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace quorlin::ui {
namespace {

QLineEdit* editOf(QObject* watched) {
  if (auto* combo = qobject_cast<QComboBox*>(watched)) return combo->isEditable() ? combo->lineEdit() : nullptr;
  auto* edit = qobject_cast<QLineEdit*>(watched);
  // A combo's own field: the combo is told first.
  return edit && !qobject_cast<QComboBox*>(edit->parentWidget()) ? edit : nullptr;
}

class FocusFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      if (auto* w = qobject_cast<QWidget*>(watched); w && w->isWindow() && !event->spontaneous())
        opening_.emplace_back(w);
    } else if (event->type() == QEvent::FocusIn) {
      if (auto* w = qobject_cast<QWidget*>(watched)) focusIn(*w, static_cast<QFocusEvent*>(event)->reason());
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  void focusIn(QWidget& widget, Qt::FocusReason reason) {
    // The window's first focus after it was shown is the one it opens with;
    // a window that only comes back to the front keeps its selection.
    bool opening = false;
    QWidget* window = widget.window();
    for (auto it = opening_.begin(); it != opening_.end();) {
      if (it->isNull() || *it == window) {
        opening = opening || *it == window;
        it = opening_.erase(it);
      } else {
        ++it;
      }
    }
    // The window itself takes a focus while it shows; its field gets one next.
    if (&widget == window) {
      opening_.emplace_back(window);
      return;
    }
    QLineEdit* edit = editOf(&widget);
    if (!edit || edit->text().isEmpty()) return;
    const bool fromKeyboard =
        reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
    if (fromKeyboard || (opening && reason != Qt::MouseFocusReason)) edit->selectAll();
  }

  std::vector<QPointer<QWidget>> opening_;
};

}  // namespace

void selectTextOnFocus(QObject& application) { application.installEventFilter(new FocusFilter(&application)); }

}  // namespace quorlin::ui
