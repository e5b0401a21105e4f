#pragma once
// Layout checks measured with each control's own font: text that is cut,
// controls that lie over each other, empty room at a window's bottom.
#include <QAbstractButton>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace quorlin::testsupport {

// The named controls under root that show a text (combos, edit boxes,
// buttons with a caption, labels) and are lower than their text needs:
// a combo or an edit box its size hint, a button or a label the height of
// its text in its own font (fallback glyphs included) inside its frame.
inline QStringList lowControls(const QWidget& root) {
  QStringList low;
  for (const QWidget* w : root.findChildren<QWidget*>()) {
    if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"))) continue;
    if (qobject_cast<const QComboBox*>(w->parentWidget())) continue;
    const QFontMetrics fm(w->font());
    int needed = 0;
    QString text;
    if (qobject_cast<const QComboBox*>(w) || qobject_cast<const QLineEdit*>(w)) {
      needed = w->sizeHint().height();
    } else if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
      text = b->text();
    } else if (const auto* l = qobject_cast<const QLabel*>(w)) {
      text = l->text();
      if (!text.isEmpty() && l->wordWrap()) needed = l->heightForWidth(l->width());
    }
    if (!text.isEmpty() && needed == 0) {
      const int frame = qobject_cast<const QLabel*>(w)
                            ? static_cast<const QLabel*>(w)->frameWidth()
                            : w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w);
      const QRect lines = fm.boundingRect(QRect(0, 0, 10000, 10000), Qt::AlignLeft | Qt::AlignTop, text);
      needed = std::max(lines.height(), fm.height()) + 2 * frame;
    }
    if (w->height() < needed)
      low << QStringLiteral("%1: %2 < %3").arg(w->objectName()).arg(w->height()).arg(needed);
  }
  return low;
}

// Pairs of named sibling controls, both shown, that lie over each other.
inline QStringList overlappingControls(const QWidget& parent) {
  QStringList out;
  QList<const QWidget*> named;
  for (const QWidget* w : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!w->isWindow() && !w->isHidden() && !w->objectName().isEmpty() &&
        !w->objectName().startsWith(QLatin1String("qt_")))
      named << w;
  for (int i = 0; i < named.size(); ++i)
    for (int j = i + 1; j < named.size(); ++j)
      if (named[i]->geometry().intersects(named[j]->geometry()))
        out << named[i]->objectName() + QStringLiteral(" / ") + named[j]->objectName();
  return out;
}

// The empty room between the lowest shown control and the bottom of parent.
inline int bandBelow(const QWidget& parent) {
  int bottom = 0;
  for (const QWidget* w : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!w->isWindow() && !w->isHidden()) bottom = std::max(bottom, w->geometry().bottom() + 1);
  return parent.height() - bottom;
}

}  // namespace quorlin::testsupport
