#include "platform/ui/ControlHeights.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace quorlin::ui {

int neededHeight(const QWidget& control) {
  if (qobject_cast<const QComboBox*>(&control) || qobject_cast<const QLineEdit*>(&control))
    return control.sizeHint().height();
  if (const auto* button = qobject_cast<const QAbstractButton*>(&control)) {
    // A picture button draws its face itself.
    if (button->text().isEmpty()) return 0;
    // The text's own height, taller glyphs of a fallback font included, inside the frame.
    const QFontMetrics metrics(button->font());
    const int text = std::max(metrics.height(), metrics.boundingRect(button->text()).height());
    return text + 2 * button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
  }
  if (const auto* label = qobject_cast<const QLabel*>(&control)) {
    if (label->text().isEmpty()) return 0;
    if (label->wordWrap()) return label->heightForWidth(label->width());
    return label->sizeHint().height();
  }
  return 0;
}

namespace {

int lowestInside(const QWidget& parent) {
  int bottom = 0;
  for (const QWidget* inner : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!inner->isWindow()) bottom = std::max(bottom, inner->geometry().bottom() + 1);
  return bottom;
}

void growChildren(QWidget& parent) {
  // Inner parts of a compound control (a combo's line edit) are its own business.
  if (qobject_cast<QComboBox*>(&parent) || qobject_cast<QLineEdit*>(&parent)) return;
  for (QWidget* child : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (child->isWindow()) continue;
    const bool group = qobject_cast<QGroupBox*>(child) != nullptr;
    // A group keeps the room the form left below its lowest control.
    const int room = group ? std::max(0, child->height() - lowestInside(*child)) : 0;
    growChildren(*child);
    int needed = neededHeight(*child);
    if (group) needed = std::max(needed, lowestInside(*child) + room);
    if (child->height() < needed) child->resize(child->width(), needed);
  }
}

}  // namespace

void growLowControls(QWidget& root) { growChildren(root); }

QSize clientSizeForControls(const QWidget& container, int margin) {
  int right = 0;
  int bottom = 0;
  for (const QWidget* child : container.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (child->isWindow() || child->isHidden()) continue;
    right = std::max(right, child->geometry().right() + 1);
    bottom = std::max(bottom, child->geometry().bottom() + 1);
  }
  return {right + margin, bottom + margin};
}

}  // namespace quorlin::ui
