#include "bank/NumberedTree.h"

namespace quorlin::bank {

NumberedTree::NumberedTree(const QString& rootText) { items_.push_back({rootText, -1, 0, 0}); }

int NumberedTree::depth(int number) const {
  int d = 0;
  for (int n = number; isValid(n); n = item(n).parent) ++d;
  return d;
}

std::vector<int> NumberedTree::children(int number) const {
  std::vector<int> result;
  for (int n = number + 1; n < count(); ++n)
    if (item(n).parent == number) result.push_back(n);
  return result;
}

int NumberedTree::add(int parent, const QString& text, int image, int selectedImage) {
  if (!isValid(parent)) return -1;
  items_.push_back({text, parent, image, selectedImage});
  return count() - 1;
}

void NumberedTree::setText(int number, const QString& text) {
  if (isValid(number)) items_[static_cast<std::size_t>(number)].text = text;
}

std::vector<int> NumberedTree::remove(int number) {
  std::vector<int> removed;
  if (number <= 0 || number >= count()) return removed;
  // Parents come before their children, so one ascending pass finds the
  // subtree. The items kept close up where they are: the room stays for
  // the next items, which a large paper would otherwise fill afresh.
  std::vector<bool> gone(items_.size(), false);
  std::vector<int> newNumber(items_.size(), -1);
  std::size_t kept = 0;
  for (int n = 0; n < count(); ++n) {
    TreeItem& it = items_[static_cast<std::size_t>(n)];
    gone[n] = n == number || (n > number && it.parent >= 0 && gone[it.parent]);
    if (gone[n]) {
      removed.push_back(n);
      continue;
    }
    newNumber[n] = static_cast<int>(kept);
    if (it.parent >= 0) it.parent = newNumber[it.parent];
    if (kept != static_cast<std::size_t>(n)) items_[kept] = std::move(it);
    ++kept;
  }
  items_.resize(kept);
  return removed;
}

void NumberedTree::clearBelowRoot() { items_.resize(1); }

bool NumberedTree::textInUse(const QString& text) const {
  for (int n = 1; n < count(); ++n)
    if (item(n).text == text) return true;
  return false;
}

}  // namespace quorlin::bank
