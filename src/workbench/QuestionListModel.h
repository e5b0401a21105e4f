#pragma once
// The model behind a workbench's question list: the rows of a listing, the
// check box in column 0. Rows put in by the program carry their check
// marks silently; only a change made through the view (the teacher clicking
// a check box) is reported by checkChanged.
#include <QAbstractTableModel>
#include <QStringList>

#include <functional>
#include <vector>

#include "workbench/ListedRows.h"
#include "workbench/QuestionRows.h"

namespace quorlin::workbench {

class QuestionListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit QuestionListModel(QObject* parent = nullptr);

  void setColumnTitles(const QStringList& titles);
  QStringList columnTitles() const { return titles_; }

  // Replaces every row at once with what the query puts into the list it is
  // given, emptied first. The list is the one earlier queries filled: its
  // memory is used again, never what it showed.
  void fill(const std::function<void(ListedRows&)>& query);
  // Replaces every row at once with these.
  void setRows(const std::vector<QuestionRow>& rows);
  void clear();
  // Keeps the rows (by number) for which `keep` is true, in their order.
  void retainRows(const std::function<bool(int row)>& keep);
  void removeRow(int row);

  const ListedRows& rows() const { return rows_; }
  // The text of a cell; empty for a row or column that is not there.
  QString cellText(int row, int column) const;
  bool isChecked(int row) const;
  // Sets a check mark without reporting it.
  void setCheckedSilently(int row, bool checked);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 signals:
  // The teacher changed the check box of a row.
  void checkChanged(int row, bool checked);

 private:
  QStringList titles_;
  ListedRows rows_;
};

}  // namespace quorlin::workbench
