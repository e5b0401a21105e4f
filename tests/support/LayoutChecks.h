#pragma once
// Layout checks measured with each control's own font: text that is cut,
// controls that lie over each other, outside their window or group, or over
// a group's caption, and empty room at a window's bottom. Faults come back as
// text so that a failing test names all of them at once.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QWidget>

#include <algorithm>

namespace quorlin::testsupport {

struct LayoutRules {
  // Which controls must reach Qt's size hint, the style's padding included.
  // Windows drawn at the original's pixel sizes give a caption only the
  // height of its text (EditBoxes); the workbench grows its captions to
  // the hint but keeps 22-pixel icon buttons (Captioned); windows laid out
  // by Qt's layouts give every control its hint (All).
  enum class Hint { EditBoxes, Captioned, All } hint = Hint::EditBoxes;
  // Pixels a control may reach past the edge of the group it lies in.
  int overhang = 0;
};

inline QString describe(const QWidget* w) {
  QString text;
  if (auto* l = qobject_cast<const QLabel*>(w)) text = l->text();
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) text = b->text();
  const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
  return text.isEmpty() ? name : name + QLatin1Char(' ') + text;
}

inline QRect inWindow(const QWidget* w, const QWidget& window) {
  return QRect(w->mapTo(&window, QPoint(0, 0)), w->size());
}

// Combos and lists place their own parts; only the whole is ours to check.
inline bool isCompound(const QWidget* w) {
  return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractItemView*>(w);
}

inline bool isPartOfCompound(const QWidget* w, const QWidget& root) {
  for (const QWidget* p = w->parentWidget(); p && p != &root; p = p->parentWidget())
    if (isCompound(p)) return true;
  return false;
}

// The controls under root that show a text or a list, hidden ones included.
inline QList<const QWidget*> controls(const QWidget& root) {
  QList<const QWidget*> out;
  for (const QWidget* w : root.findChildren<QWidget*>())
    if (!w->isWindow() && !isPartOfCompound(w, root) &&
        (isCompound(w) || qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w) ||
         qobject_cast<const QLineEdit*>(w)))
      out << w;
  return out;
}

inline QString captionOf(const QWidget* w) {
  if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
  return {};
}

// The height a control needs: its text's lines in its own font, fallback
// glyphs included (taller than the font's height for some Chinese), inside
// its frame; a wrapped label its height at its width; Qt's hint as rules say.
inline int neededHeight(const QWidget* w, const LayoutRules& rules) {
  if (qobject_cast<const QAbstractItemView*>(w)) return 0;  // scrolls its content
  const auto* label = qobject_cast<const QLabel*>(w);
  const QString text = captionOf(w);
  if (label && label->wordWrap() && !text.isEmpty()) return label->heightForWidth(label->width());
  const bool toHint = qobject_cast<const QComboBox*>(w) || qobject_cast<const QLineEdit*>(w) ||
                      rules.hint == LayoutRules::Hint::All ||
                      (rules.hint == LayoutRules::Hint::Captioned && !text.isEmpty());
  int needed = toHint ? std::max(w->sizeHint().height(), w->minimumSizeHint().height()) : 0;
  if (!text.isEmpty()) {
    const QFontMetrics fm(w->font());
    const int frame = label ? label->frameWidth() : w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w);
    const QRect lines = fm.boundingRect(QRect(0, 0, 10000, 10000), Qt::AlignLeft | Qt::AlignTop, text);
    needed = std::max(needed, std::max(lines.height(), fm.height()) + 2 * frame);
  }
  return needed;
}

// The width of a caption's widest line; a button keeps room for its bevel.
inline int neededWidth(const QWidget* w) {
  const auto* label = qobject_cast<const QLabel*>(w);
  const QString text = captionOf(w);
  if (text.isEmpty() || (label && label->wordWrap())) return 0;
  const QFontMetrics fm(w->font());
  int widest = 0;
  for (const QString& line : text.split(QLatin1Char('\n'))) widest = std::max(widest, fm.horizontalAdvance(line));
  return widest + (label ? 0 : 8);
}

// Controls lower or narrower than they need; hidden ones too, as they show
// at the size they have now.
inline QStringList lowControls(const QWidget& root, const LayoutRules& rules = {}) {
  QStringList low;
  for (const QWidget* w : controls(root)) {
    if (const int needed = neededHeight(w, rules); w->height() < needed)
      low << QStringLiteral("%1: %2 < %3 high").arg(describe(w)).arg(w->height()).arg(needed);
    if (const int needed = neededWidth(w); w->width() < needed)
      low << QStringLiteral("%1: %2 < %3 wide").arg(describe(w)).arg(w->width()).arg(needed);
  }
  return low;
}

// Pairs of shown widgets directly under parent that lie over each other.
inline QStringList overlappingControls(const QWidget& parent) {
  QStringList out;
  QList<const QWidget*> shown;
  for (const QWidget* w : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!w->isWindow() && w->isVisibleTo(&parent)) shown << w;
  for (int i = 0; i < shown.size(); ++i)
    for (int j = i + 1; j < shown.size(); ++j)
      if (shown[i]->geometry().intersects(shown[j]->geometry()))
        out << describe(shown[i]) + QStringLiteral(" / ") + describe(shown[j]);
  return out;
}

// Every fault of a window: controls lower or narrower than they need, and of
// the shown ones any two over each other (anywhere in the window, and any two
// widgets side by side in one container), one outside the window or its
// group, or one over its group's caption.
inline QStringList layoutFaults(const QWidget& window, const LayoutRules& rules = {}) {
  QStringList faults = lowControls(window, rules);
  QList<const QWidget*> shown;
  for (const QWidget* w : controls(window))
    if (w->isVisibleTo(&window)) shown << w;
  if (shown.isEmpty()) return faults << QStringLiteral("no control is shown");

  const QRect client(QPoint(0, 0), window.size());
  for (int i = 0; i < shown.size(); ++i) {
    const QWidget* w = shown[i];
    const QRect r = inWindow(w, window);
    if (!client.contains(r)) faults << describe(w) + QStringLiteral(" lies outside the window");
    const QRect group = inWindow(w->parentWidget(), window);
    const int o = rules.overhang;
    if (w->parentWidget() != &window && !group.adjusted(-o, -o, o, o).contains(r))
      faults << describe(w) + QStringLiteral(" is cut by its group");
    for (int j = i + 1; j < shown.size(); ++j)
      if (r.intersects(inWindow(shown[j], window))) faults << describe(w) + QStringLiteral(" / ") + describe(shown[j]);
  }
  faults << overlappingControls(window);
  for (const QWidget* c : window.findChildren<QWidget*>())
    if (c->isVisibleTo(&window) && !c->isWindow() && !isCompound(c) && !isPartOfCompound(c, window))
      faults << overlappingControls(*c);

  for (const QGroupBox* g : window.findChildren<QGroupBox*>()) {
    if (g->title().isEmpty() || !g->isVisibleTo(&window)) continue;
    QStyleOptionGroupBox option;
    option.initFrom(g);
    option.text = g->title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect caption = g->style()
                              ->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, g)
                              .translated(g->mapTo(&window, QPoint(0, 0)));
    for (const QWidget* w : shown)
      if (g->isAncestorOf(w) && caption.intersects(inWindow(w, window)))
        faults << describe(w) + QStringLiteral(" covers the caption of ") + describe(g);
  }
  faults.removeDuplicates();  // two siblings over each other are found twice
  return faults;
}

// The empty room between the lowest shown control and the bottom of parent.
inline int bandBelow(const QWidget& parent) {
  int bottom = 0;
  for (const QWidget* w : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!w->isWindow() && !w->isHidden()) bottom = std::max(bottom, w->geometry().bottom() + 1);
  return parent.height() - bottom;
}

}  // namespace quorlin::testsupport
