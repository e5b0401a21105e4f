/*
 * Tree items answer column 0's text and icon from their own fields instead of the base class's
 * list of role values, and each item comes from a pool of fixed-size slots. data and setData
 * intercept only column 0's display, edit and decoration roles, and every other column or role
 * falls through to QTreeWidgetItem. showCurrent switches which icon data returns.
 */
#include "bank/BoundTreeItem.h"

#include <new>

#include "platform/SlotPool.h"

namespace quorlin::bank {

namespace {
SlotPool& itemPool() {
  // Items are the window thread's, as every widget is.
  static SlotPool pool(sizeof(BoundTreeItem));
  return pool;
}
}  // namespace

void* BoundTreeItem::operator new(std::size_t size) {
  // Any other size goes to the global heap, and operator delete sends it back there by the same
  // size test, so each block returns to where it came from.
  if (size != sizeof(BoundTreeItem)) return ::operator new(size);
  if (void* slot = itemPool().take()) return slot;
  // An exhausted pool is reported as std::bad_alloc, as a plain new-expression reports running out
  // of memory.
  throw std::bad_alloc();
}

void BoundTreeItem::operator delete(void* item, std::size_t size) {
  if (size != sizeof(BoundTreeItem)) {
    ::operator delete(item);
    return;
  }
  itemPool().give(item);
}

BoundTreeItem::BoundTreeItem(const QString& text, const QIcon& icon, const QIcon& selectedIcon)
    : QTreeWidgetItem(UserType), text_(text), icon_(icon), selectedIcon_(selectedIcon) {}

QVariant BoundTreeItem::data(int column, int role) const {
  if (column == 0) {
    switch (role) {
      case Qt::DisplayRole:
      case Qt::EditRole:
        return text_;
      case Qt::DecorationRole: {
        const QIcon& shown = current_ ? selectedIcon_ : icon_;
        // A null icon gives an empty QVariant, so no decoration is drawn for it.
        return shown.isNull() ? QVariant() : QVariant(shown);
      }
      default:
        break;
    }
  }
  return QTreeWidgetItem::data(column, role);
}

void BoundTreeItem::setData(int column, int role, const QVariant& value) {
  if (column == 0 && (role == Qt::DisplayRole || role == Qt::EditRole)) {
    const QString text = value.toString();
    // Setting the same text is a no-op: no dataChanged is emitted and views are not repainted.
    if (text == text_) return;
    text_ = text;
    emitDataChanged();
    return;
  }
  if (column == 0 && role == Qt::DecorationRole) {
    // An icon set from outside stands whether the item is current or not.
    icon_ = selectedIcon_ = value.value<QIcon>();
    emitDataChanged();
    return;
  }
  QTreeWidgetItem::setData(column, role, value);
}

void BoundTreeItem::showCurrent(bool current) {
  if (current == current_) return;
  current_ = current;
  // After an outside setData both icons are one icon with one cacheKey, so a change of current_
  // shows nothing new and no repaint is asked for.
  if (icon_.cacheKey() != selectedIcon_.cacheKey()) emitDataChanged();
}

}  // namespace quorlin::bank
