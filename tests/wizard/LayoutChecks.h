#pragma once
// Checks of a window's layout measured with its own fonts: no control
// covers another, none is cut by its window or group, none is lower than its
// font needs and no caption is cut.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionGroupBox>

namespace quorlin::wizardtest {

inline QRect inWindow(const QWidget* w, const QWidget& window) {
  return QRect(w->mapTo(&window, QPoint(0, 0)), w->size());
}

// Where a label's text stands, in window coordinates.
inline QRect textRect(const QLabel* label, const QWidget& window) {
  const QRect r = label->style()->itemTextRect(label->fontMetrics(), label->contentsRect(), label->alignment(), true,
                                               label->text());
  return r.translated(label->mapTo(&window, QPoint(0, 0)));
}

inline QString describe(const QWidget* w) {
  QString text;
  if (auto* l = qobject_cast<const QLabel*>(w)) text = l->text();
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) text = b->text();
  return QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName() + QLatin1Char(' ') + text;
}

// The controls of a window, not the parts they are built of.
inline QList<QWidget*> controls(QWidget& window) {
  QList<QWidget*> out;
  for (QWidget* w : window.findChildren<QWidget*>()) {
    if (!w->isVisibleTo(&window) || w->isWindow()) continue;
    if (!qobject_cast<QLabel*>(w) && !qobject_cast<QAbstractButton*>(w) && !qobject_cast<QComboBox*>(w) &&
        !qobject_cast<QLineEdit*>(w) && !qobject_cast<QAbstractItemView*>(w))
      continue;
    bool part = false;
    for (QWidget* p = w->parentWidget(); p && p != &window; p = p->parentWidget())
      if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractItemView*>(p)) part = true;
    if (!part) out << w;
  }
  return out;
}

inline void expectSoundLayout(QWidget& window) {
  const QList<QWidget*> all = controls(window);
  ASSERT_FALSE(all.isEmpty());
  const QRect client(QPoint(0, 0), window.size());
  for (int i = 0; i < all.size(); ++i) {
    const QWidget* w = all[i];
    const QRect r = inWindow(w, window);
    const std::string name = describe(w).toStdString();
    EXPECT_TRUE(client.contains(r)) << name << " lies outside the window";
    if (w->parentWidget() != &window) {
      EXPECT_TRUE(inWindow(w->parentWidget(), window).contains(r)) << name << " is cut by its group";
    }
    for (int j = i + 1; j < all.size(); ++j) {
      EXPECT_FALSE(r.intersects(inWindow(all[j], window))) << name << " overlaps " << describe(all[j]).toStdString();
    }
    // Not lower than its font needs, and its caption whole.
    if (!qobject_cast<const QAbstractItemView*>(w)) {
      EXPECT_GE(w->height(), w->sizeHint().height()) << name << " is lower than its font needs";
    }
    if (auto* l = qobject_cast<const QLabel*>(w)) {
      EXPECT_GE(w->width(), l->fontMetrics().horizontalAdvance(l->text())) << name << " is cut";
    }
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
      EXPECT_GE(w->width(), b->fontMetrics().horizontalAdvance(b->text()) + 8) << name << " is cut";
    }
  }
  // No control under a group's caption.
  for (QGroupBox* g : window.findChildren<QGroupBox*>()) {
    if (g->title().isEmpty()) continue;
    QStyleOptionGroupBox option;
    option.initFrom(g);
    option.text = g->title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect caption =
        g->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, g).translated(
            g->mapTo(&window, QPoint(0, 0)));
    for (const QWidget* w : all) {
      if (g->isAncestorOf(w)) {
        EXPECT_FALSE(caption.intersects(inWindow(w, window))) << describe(w).toStdString() << " covers a group's caption";
      }
    }
  }
}

}  // namespace quorlin::wizardtest
