/*
 * Keeps a QTreeWidget mirroring a NumberedTree: items_ holds one widget item per model number, at
 * that index. Each edit changes the model first, then mirrorFrom appends widget items from a given
 * number on, in runs under one parent. Icons are drawn once per image index and cached in
 * iconsMade_.
 */
#include "bank/TreeWidgetBinding.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTreeWidget>

#include <algorithm>

#include "bank/BoundTreeItem.h"

namespace quorlin::bank {

TreeWidgetBinding::TreeWidgetBinding(QTreeWidget* widget, NumberedTree model, IconRoutine icons)
    : widget_(widget), model_(std::move(model)), icons_(std::move(icons)) {
  if (widget_) {
    // The selected image shows while an item is current.
    QObject::connect(widget_, &QTreeWidget::currentItemChanged, widget_,
                     [](QTreeWidgetItem* now, QTreeWidgetItem* before) {
                       // Only items of type UserType are treated as BoundTreeItem; any other item
                       // is left as it is.
                       if (before && before->type() == QTreeWidgetItem::UserType)
                         static_cast<BoundTreeItem*>(before)->showCurrent(false);
                       if (now && now->type() == QTreeWidgetItem::UserType)
                         static_cast<BoundTreeItem*>(now)->showCurrent(true);
                     });
  }
  // Passes its own model, so the widget is filled the same way as after a load.
  reset(model_);
}

void TreeWidgetBinding::reset(NumberedTree model) {
  model_ = std::move(model);
  items_.clear();
  if (widget_) widget_->clear();
  // items_ is empty here, so mirroring from 0 rebuilds every item and keeps each index equal to
  // its number.
  mirrorFrom(0);
}

void TreeWidgetBinding::mirrorFrom(int first) {
  if (!widget_) return;
  // Items are made apart and put in by runs under one parent: the widget
  // takes a run at once, however many thousand items it holds.
  QList<QTreeWidgetItem*> run;  // owned here until put in
  // Precondition: items_ already holds exactly `first` entries, and each parent is numbered before
  // its children, since a run's parent is looked up in items_ by number.
  run.reserve(model_.count() - first);
  items_.reserve(static_cast<std::size_t>(model_.count()));
  int runParent = -1;
  const auto putIn = [&] {
    if (run.isEmpty()) return;
    if (runParent < 0)
      widget_->addTopLevelItems(run);
    else
      items_[static_cast<std::size_t>(runParent)]->addChildren(run);
    run.clear();
  };
  for (int n = first; n < model_.count(); ++n) {
    const TreeItem& it = model_.item(n);
    // A new run starts whenever the parent changes: root 0 under -1, items 1 and 2 under 0, and
    // item 3 under 1 give runs [0] top-level, [1, 2] under item 0 and [3] under item 1.
    if (it.parent != runParent) {
      putIn();
      runParent = it.parent;
    }
    auto* item = new BoundTreeItem(it.text, iconOf(it.image), iconOf(it.selectedImage));
    items_.push_back(item);
    run.append(item);
  }
  putIn();
}

const QIcon& TreeWidgetBinding::iconOf(int image) {
  // An image is drawn once; every item showing it shares the drawing.
  for (const auto& [index, icon] : iconsMade_)
    if (index == image) return icon;
  // An empty routine gives a null icon, which is cached like any other; the deque keeps earlier
  // references valid as it grows.
  iconsMade_.emplace_back(image, icons_ ? icons_(image) : QIcon());
  return iconsMade_.back().second;
}

int TreeWidgetBinding::add(int parent, const QString& text, int image, int selectedImage) {
  int n = model_.add(parent, text, image, selectedImage);
  // A negative n means the model refused the item, so nothing is mirrored.
  if (n >= 0) mirrorFrom(n);
  return n;
}

int TreeWidgetBinding::addChildren(int parent, const QStringList& texts, int image, int selectedImage) {
  if (!model_.isValid(parent) || texts.isEmpty()) return -1;
  const int first = model_.count();
  // Room for them all at once: growing step by step copies a large paper's
  // items again and again into fresh memory.
  model_.reserve(first + static_cast<int>(texts.size()));
  for (const QString& text : texts) model_.add(parent, text, image, selectedImage);
  mirrorFrom(first);
  return first;
}

void TreeWidgetBinding::setText(int number, const QString& text) {
  if (!model_.isValid(number)) return;
  model_.setText(number, text);
  if (QTreeWidgetItem* item = itemAt(number)) item->setText(0, text);
}

void TreeWidgetBinding::remove(int number) {
  std::vector<int> removed = model_.remove(number);
  if (removed.empty()) return;
  // The item is looked up before erasing, while items_ still lines up with the old numbers.
  // Erasing from the back keeps the remaining indexes of an ascending list pointing at their
  // entries.
  QTreeWidgetItem* top = itemAt(number);
  // Deleting the widget item deletes its children with it.
  for (auto it = removed.rbegin(); it != removed.rend(); ++it)
    items_.erase(items_.begin() + *it);
  delete top;
}

void TreeWidgetBinding::clearBelowRoot() {
  model_.clearBelowRoot();
  if (items_.empty()) return;
  QTreeWidgetItem* root = items_.front();
  // The children are taken off the root before being deleted; only the root's entry at index 0 is
  // kept.
  for (QTreeWidgetItem* child : root->takeChildren()) delete child;
  items_.resize(1);
}

QTreeWidgetItem* TreeWidgetBinding::itemAt(int number) const {
  if (number < 0 || number >= static_cast<int>(items_.size())) return nullptr;
  return items_[static_cast<std::size_t>(number)];
}

int TreeWidgetBinding::numberOf(const QTreeWidgetItem* item) const {
  if (!item) return -1;
  // A linear search, so its cost grows with the tree's size on every call.
  auto it = std::find(items_.begin(), items_.end(), item);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

int TreeWidgetBinding::currentNumber() const {
  return widget_ ? numberOf(widget_->currentItem()) : -1;
}

void TreeWidgetBinding::expand(int number) {
  if (QTreeWidgetItem* item = itemAt(number)) item->setExpanded(true);
}

QIcon catalogueIcon(int imageIndex) {
  // Each icon is drawn on a 16 by 16 transparent pixmap; the painter is ended before the pixmap
  // becomes an icon.
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  switch (imageIndex) {
    case 1:  // a closed book
      p.setPen(QColor(40, 70, 140));
      p.setBrush(QColor(80, 120, 200));
      p.drawRoundedRect(QRectF(3, 2, 10, 12), 1.5, 1.5);
      p.setPen(QColor(240, 240, 240));
      p.drawLine(QPointF(5, 4), QPointF(5, 12));
      break;
    case 2: {  // an open book
      p.setPen(QColor(40, 70, 140));
      p.setBrush(QColor(235, 240, 250));
      QPainterPath left;
      left.moveTo(8, 4);
      left.quadTo(5, 2, 1, 3);
      left.lineTo(1, 13);
      left.quadTo(5, 12, 8, 14);
      left.closeSubpath();
      p.drawPath(left);
      QPainterPath right;
      right.moveTo(8, 4);
      right.quadTo(11, 2, 15, 3);
      right.lineTo(15, 13);
      right.quadTo(11, 12, 8, 14);
      right.closeSubpath();
      p.drawPath(right);
      break;
    }
    case 3:  // a page
      p.setPen(QColor(90, 90, 90));
      p.setBrush(QColor(255, 250, 225));
      p.drawRect(QRectF(3.5, 1.5, 9, 13));
      p.setPen(QColor(160, 150, 110));
      // Three ruled lines, at y 5, 8 and 11.
      for (int y = 5; y <= 11; y += 3) p.drawLine(QPointF(5.5, y), QPointF(10.5, y));
      break;
    default:
      // Any other index gives a null icon, so no icon shows.
      return QIcon();
  }
  p.end();
  return QIcon(pm);
}

}  // namespace quorlin::bank
