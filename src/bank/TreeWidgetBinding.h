#pragma once
// A QTreeWidget that shows a NumberedTree: the model keeps the numbers, the
// widget mirrors it item for item. Every change goes through the binding so
// that both stay in step.
#include <QIcon>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "bank/NumberedTree.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace quorlin::bank {

class TreeWidgetBinding {
 public:
  // The icon shown for an image index (none when it gives a null icon).
  using IconRoutine = std::function<QIcon(int imageIndex)>;

  // Clears the widget and shows the model's items (the root at least).
  TreeWidgetBinding(QTreeWidget* widget, NumberedTree model, IconRoutine icons = {});

  const NumberedTree& model() const { return model_; }
  QTreeWidget* widget() const { return widget_; }

  // Changes the model and the widget together.
  int add(int parent, const QString& text, int image, int selectedImage);
  // Children of `parent` in the order given, numbered on from the last item:
  // the first one's number, -1 when there is no such parent or no text.
  int addChildren(int parent, const QStringList& texts, int image, int selectedImage);
  void setText(int number, const QString& text);
  void remove(int number);
  void clearBelowRoot();
  // Replaces the model (after a load) and shows it anew.
  void reset(NumberedTree model);

  QTreeWidgetItem* itemAt(int number) const;
  int numberOf(const QTreeWidgetItem* item) const;  // -1 for none
  // The current item's number, -1 when nothing is current.
  int currentNumber() const;
  void expand(int number);

 private:
  void mirrorFrom(int first);
  const QIcon& iconOf(int image);

  QTreeWidget* widget_;
  NumberedTree model_;
  IconRoutine icons_;
  std::vector<QTreeWidgetItem*> items_;
  std::deque<std::pair<int, QIcon>> iconsMade_;  // stays where it is as it grows
};

// Icons of the catalogue tree: 1 the subject, 2 the subject selected, 3 a node.
QIcon catalogueIcon(int imageIndex);

}  // namespace quorlin::bank
