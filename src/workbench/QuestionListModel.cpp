/*
 * Backs the workbench question list: the rows live in a ListedRows and the column titles in a
 * QStringList, and the column count follows the titles while only the first kQuestionColumnCount
 * columns carry text. Refilling, trimming or retitling the list goes through a model reset, and
 * removing one row goes through row-removal signals. Check marks are stored in the rows, and
 * setData is the only path that emits checkChanged.
 */
#include "workbench/QuestionListModel.h"

namespace quorlin::workbench {

QuestionListModel::QuestionListModel(QObject* parent) : QAbstractTableModel(parent) {}

void QuestionListModel::setColumnTitles(const QStringList& titles) {
  // The reset is needed because columnCount() is read from titles_, so views must fetch the column
  // count and headers again.
  beginResetModel();
  titles_ = titles;
  endResetModel();
}

void QuestionListModel::fill(const std::function<void(ListedRows&)>& query) {
  beginResetModel();
  rows_.clear();
  // Running the query inside the reset means a view never reads a half-filled list.
  query(rows_);
  endResetModel();
}

void QuestionListModel::setRows(const std::vector<QuestionRow>& rows) {
  fill([&rows](ListedRows& list) {
    for (const QuestionRow& row : rows) list.append(row);
  });
}

void QuestionListModel::clear() {
  // The query adds nothing, so the list stays as empty as fill left it.
  fill([](ListedRows&) {});
}

void QuestionListModel::retainRows(const std::function<bool(int row)>& keep) {
  // Keep is called before the reset begins, so it can still read the current rows, for example
  // through cellText.
  std::vector<int> kept;
  for (int row = 0; row < rowCount(); ++row)
    if (keep(row)) kept.push_back(row);
  beginResetModel();
  // Kept holds row numbers in ascending order: with five rows and keep true for rows 1 and 3, the
  // list becomes old row 1 followed by old row 3.
  rows_.arrange(kept);
  endResetModel();
}

void QuestionListModel::removeRow(int row) {
  if (row < 0 || row >= rowCount()) return;
  // Removing one row signals only that row, not a reset, so views keep the selection and position
  // of the other rows.
  beginRemoveRows(QModelIndex(), row, row);
  rows_.remove(row);
  endRemoveRows();
}

QString QuestionListModel::cellText(int row, int column) const {
  // Columns past the twelfth read as empty even when there are more titles.
  if (row < 0 || row >= rowCount() || column < 0 || column >= kQuestionColumnCount) return {};
  return rows_.cell(row, column);
}

bool QuestionListModel::isChecked(int row) const {
  return row >= 0 && row < rowCount() && rows_.isChecked(row);
}

void QuestionListModel::setCheckedSilently(int row, bool checked) {
  if (row < 0 || row >= rowCount()) return;
  rows_.setChecked(row, checked);
  const QModelIndex at = index(row, 0);
  // DataChanged lets the view repaint the box; checkChanged is deliberately not emitted.
  emit dataChanged(at, at, {Qt::CheckStateRole});
}

int QuestionListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_.size();
}

int QuestionListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(titles_.size());
}

QVariant QuestionListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
    // A title beyond the twelfth cell gets an empty column.
    if (index.column() >= kQuestionColumnCount) return {};
    return rows_.cell(index.row(), index.column());
  }
  if (role == Qt::CheckStateRole && index.column() == 0)
    return rows_.isChecked(index.row()) ? Qt::Checked : Qt::Unchecked;
  return {};
}

QVariant QuestionListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) return titles_.value(section);
  return {};
}

Qt::ItemFlags QuestionListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // No ItemIsEditable flag is set, so the view can change only the check state through setData.
  if (index.column() == 0) f |= Qt::ItemIsUserCheckable;
  return f;
}

bool QuestionListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::CheckStateRole || !index.isValid() || index.column() != 0 ||
      index.row() >= rowCount())
    return false;
  // Only Qt::Checked counts as checked; a partial state reads as unchecked.
  const bool checked = value.toInt() == Qt::Checked;
  // Setting the state it already has returns true without any signal, so checkChanged fires once
  // per real change.
  if (rows_.isChecked(index.row()) == checked) return true;
  rows_.setChecked(index.row(), checked);
  emit dataChanged(index, index, {Qt::CheckStateRole});
  emit checkChanged(index.row(), checked);
  return true;
}

}  // namespace quorlin::workbench
