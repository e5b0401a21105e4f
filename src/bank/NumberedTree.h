#pragma once
// A tree whose items are numbered from 0 in insertion order, as the catalogue
// and paper trees are stored: item 0 is a fixed root, every item's parent has
// a smaller number than the item, and removing an item removes its subtree
// and moves the later items down to close the gap.
#include <QString>

#include <vector>

namespace quorlin::bank {

struct TreeItem {
  QString text;
  int parent = -1;  // -1 for the root only
  int image = 0;
  int selectedImage = 0;
};

class NumberedTree {
 public:
  explicit NumberedTree(const QString& rootText);

  int count() const { return static_cast<int>(items_.size()); }
  bool isValid(int number) const { return number >= 0 && number < count(); }
  const TreeItem& item(int number) const { return items_[static_cast<std::size_t>(number)]; }
  QString text(int number) const { return isValid(number) ? item(number).text : QString(); }
  int parent(int number) const { return isValid(number) ? item(number).parent : -1; }
  // The root has depth 1, its children 2, and so on; 0 for no item.
  int depth(int number) const;
  std::vector<int> children(int number) const;

  // Adds a child of `parent` as the next number; -1 when there is no such parent.
  int add(int parent, const QString& text, int image, int selectedImage);
  // Room for this many items in all, made at once.
  void reserve(int items) { items_.reserve(static_cast<std::size_t>(items)); }
  void setText(int number, const QString& text);
  // Removes the item and its subtree; the root cannot be removed. The numbers
  // removed, in ascending order.
  std::vector<int> remove(int number);
  // Keeps the root alone.
  void clearBelowRoot();

  // True when an item other than the root carries this text (exact comparison).
  bool textInUse(const QString& text) const;

 private:
  std::vector<TreeItem> items_;
};

}  // namespace quorlin::bank
