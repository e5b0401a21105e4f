/*
 * Keeps a tree view's first column at least as wide as its viewport, and wider when its widest
 * item needs it, so the view scrolls sideways instead of cutting items. A fitter object parented
 * to the view refits at once when the viewport resizes. After rows are inserted, removed, reset or
 * changed, it refits through a zero-delay timer, with any number of changes folded into one
 * pending run.
 */
#include "platform/ui/ColumnFit.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QHeaderView>
#include <QPointer>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

namespace quorlin::ui {
namespace {

class ColumnFitter : public QObject {
 public:
  explicit ColumnFitter(QTreeView& view) : QObject(&view), view_(&view) {
    // A stretched last section would be resized by the header against the width that fit sets.
    view.header()->setStretchLastSection(false);
    view.viewport()->installEventFilter(this);
    // Only the model present at construction is watched; a model set on the view later sends no
    // refits.
    QAbstractItemModel* model = view.model();
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
      connect(model, signal, this, &ColumnFitter::fitLater);
    connect(model, &QAbstractItemModel::modelReset, this, &ColumnFitter::fitLater);
    connect(model, &QAbstractItemModel::dataChanged, this, &ColumnFitter::fitLater);
    fit();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize) fit();
    return QObject::eventFilter(watched, event);
  }

 private:
  // After the view has placed its scroll bars for the new items.
  void fitLater() {
    if (!pending_) {
      pending_ = true;
      QTimer::singleShot(0, this, [this] {
        pending_ = false;
        fit();
      });
    }
  }
  void fit() {
    if (!view_) return;
    // An empty model skips sizeHintForColumn, which leaves just the viewport's width.
    const int widest = view_->model()->rowCount() > 0 ? static_cast<QAbstractItemView*>(view_.data())->sizeHintForColumn(0) : 0;
    const int width = std::max(view_->viewport()->width(), widest);
    if (view_->columnWidth(0) != width) view_->setColumnWidth(0, width);
  }

  QPointer<QTreeView> view_;
  bool pending_ = false;
};

}  // namespace

void fitColumnToViewport(QTreeView& view) { new ColumnFitter(view); }  // owned by the view

}  // namespace quorlin::ui
