#include "workbench/QuestionListModel.h"

namespace quorlin::workbench {

QuestionListModel::QuestionListModel(QObject* parent) : QAbstractTableModel(parent) {}

void QuestionListModel::setColumnTitles(const QStringList& titles) {
  beginResetModel();
  titles_ = titles;
  endResetModel();
}

void QuestionListModel::setRows(std::vector<QuestionRow> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

void QuestionListModel::clear() { setRows({}); }

void QuestionListModel::appendRow(QuestionRow row) {
  const int at = static_cast<int>(rows_.size());
  beginInsertRows(QModelIndex(), at, at);
  rows_.push_back(std::move(row));
  endInsertRows();
}

void QuestionListModel::retainRows(const std::function<bool(const QuestionRow&)>& keep) {
  std::vector<QuestionRow> kept;
  kept.reserve(rows_.size());
  for (QuestionRow& row : rows_)
    if (keep(row)) kept.push_back(std::move(row));
  setRows(std::move(kept));
}

void QuestionListModel::removeRow(int row) {
  if (row < 0 || row >= rowCount()) return;
  beginRemoveRows(QModelIndex(), row, row);
  rows_.erase(rows_.begin() + row);
  endRemoveRows();
}

QString QuestionListModel::cellText(int row, int column) const {
  if (row < 0 || row >= rowCount() || column < 0 || column >= kQuestionColumnCount) return {};
  return rows_[static_cast<std::size_t>(row)].cell(column);
}

bool QuestionListModel::isChecked(int row) const {
  return row >= 0 && row < rowCount() && rows_[static_cast<std::size_t>(row)].checked;
}

void QuestionListModel::setCheckedSilently(int row, bool checked) {
  if (row < 0 || row >= rowCount()) return;
  rows_[static_cast<std::size_t>(row)].checked = checked;
  const QModelIndex at = index(row, 0);
  emit dataChanged(at, at, {Qt::CheckStateRole});
}

int QuestionListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int QuestionListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(titles_.size());
}

QVariant QuestionListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const QuestionRow& row = rows_[static_cast<std::size_t>(index.row())];
  if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
    if (index.column() >= kQuestionColumnCount) return {};
    return row.cell(index.column());
  }
  if (role == Qt::CheckStateRole && index.column() == 0)
    return row.checked ? Qt::Checked : Qt::Unchecked;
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
  if (index.column() == 0) f |= Qt::ItemIsUserCheckable;
  return f;
}

bool QuestionListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::CheckStateRole || !index.isValid() || index.column() != 0 ||
      index.row() >= rowCount())
    return false;
  const bool checked = value.toInt() == Qt::Checked;
  QuestionRow& row = rows_[static_cast<std::size_t>(index.row())];
  if (row.checked == checked) return true;
  row.checked = checked;
  emit dataChanged(index, index, {Qt::CheckStateRole});
  emit checkChanged(index.row(), checked);
  return true;
}

}  // namespace quorlin::workbench
