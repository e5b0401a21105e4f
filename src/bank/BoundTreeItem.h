#pragma once
// An item of a bound tree widget that keeps its text and its two icons
// itself. A plain item keeps a list of role values of its own, made when
// the text and the icon are set: three allocations an item where this needs
// none, which was most of what a paper taking hundreds of thousands of
// questions at once cost.
#include <QIcon>
#include <QString>
#include <QTreeWidgetItem>

#include <cstddef>

namespace quorlin::bank {

class BoundTreeItem final : public QTreeWidgetItem {
 public:
  // The selected icon shows while the item is current.
  BoundTreeItem(const QString& text, const QIcon& icon, const QIcon& selectedIcon);

  QVariant data(int column, int role) const override;
  void setData(int column, int role, const QVariant& value) override;

  void showCurrent(bool current);

  // Items are made by the hundred thousand when a paper takes a large
  // part of the bank: they come from a pool of huge pages.
  static void* operator new(std::size_t size);
  static void operator delete(void* item, std::size_t size);

 private:
  QString text_;
  QIcon icon_, selectedIcon_;
  bool current_ = false;
};

}  // namespace quorlin::bank
