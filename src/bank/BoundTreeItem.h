#pragma once
// An item of a bound tree widget that keeps its text and its two icons
// itself. A plain item keeps a list of role values of its own, made when
// the text and the icon are set: four allocations an item where this needs
// none, which is most of what a paper taking hundreds of thousands of
// questions at once costs.
#include <QIcon>
#include <QString>
#include <QTreeWidgetItem>

namespace quorlin::bank {

class BoundTreeItem final : public QTreeWidgetItem {
 public:
  // The selected icon shows while the item is current.
  BoundTreeItem(const QString& text, const QIcon& icon, const QIcon& selectedIcon);

  QVariant data(int column, int role) const override;
  void setData(int column, int role, const QVariant& value) override;

  void showCurrent(bool current);

 private:
  QString text_;
  QIcon icon_, selectedIcon_;
  bool current_ = false;
};

}  // namespace quorlin::bank
