#pragma once
// A one-column list (a tree widget used as a list) whose column fills the
// visible width and grows past it only for a name that does not fit there,
// so that its horizontal scroll bar shows only then.
class QTreeView;

namespace quorlin::ui {

// Keeps column 0 of the view as wide as its viewport or its widest item,
// whichever is wider, through resizes and changes of the items.
void fitColumnToViewport(QTreeView& view);

}  // namespace quorlin::ui
