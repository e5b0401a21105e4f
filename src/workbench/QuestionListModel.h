#pragma once
// The model behind a workbench's question list: one QuestionRow per row,
// the check box in column 0. Rows put in by the program carry their check
// marks silently; only a change made through the view (the teacher clicking
// a check box) is reported by checkChanged.
#include <QAbstractTableModel>
#include <QStringList>

#include <functional>
#include <vector>

#include "workbench/QuestionRows.h"

namespace quorlin::workbench {

class QuestionListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit QuestionListModel(QObject* parent = nullptr);

  void setColumnTitles(const QStringList& titles);
  QStringList columnTitles() const { return titles_; }

  // Replaces every row at once (a query's result).
  void setRows(std::vector<QuestionRow> rows);
  void clear();
  void appendRow(QuestionRow row);
  // Keeps the rows for which `keep` is true, in their order.
  void retainRows(const std::function<bool(const QuestionRow&)>& keep);
  void removeRow(int row);

  const std::vector<QuestionRow>& rows() const { return rows_; }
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
  std::vector<QuestionRow> rows_;
};

}  // namespace quorlin::workbench
