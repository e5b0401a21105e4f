#pragma once
// The rows of a question listing, kept small: every different text of a
// column is held once and a row holds a number per cell, so a listing of
// the whole bank costs a few dozen bytes a row besides the texts the records
// hold anyway. Emptied, the list keeps its room: the next listing fills
// memory already in use instead of fresh pages the system must clear first.
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "workbench/QuestionRows.h"

namespace quorlin::workbench {

class ListedRows {
 public:
  ListedRows();
  ~ListedRows();
  ListedRows(ListedRows&&) noexcept;
  ListedRows& operator=(ListedRows&&) noexcept;
  ListedRows(const ListedRows&) = delete;
  ListedRows& operator=(const ListedRows&) = delete;

  int size() const { return static_cast<int>(checked_.size()); }
  bool empty() const { return checked_.empty(); }
  // Row and column must lie within the list.
  const QString& cell(int row, int column) const {
    return texts_.at(cells_[static_cast<std::size_t>(row) * kQuestionColumnCount + static_cast<std::size_t>(column)]);
  }
  bool isChecked(int row) const { return checked_[static_cast<std::size_t>(row)] != 0; }
  void setChecked(int row, bool checked) { checked_[static_cast<std::size_t>(row)] = checked ? 1 : 0; }
  QuestionRow row(int row) const;

  // Empties the list; its room stays for the next listing, and nothing of
  // the rows it held can be read from it any more.
  void clear();
  // Room for this many rows; memory no row fills is never touched.
  void reserve(int rows);
  // A record as a row, as questionRowOf makes it.
  void append(const table::Record& record, bool withCheck = true);
  void append(const QuestionRow& row);
  // The rows in this order, by their numbers from 0: a row may come more
  // than once, or not at all.
  void arrange(const std::vector<int>& order);
  void remove(int row);

 private:
  // Every text the rows show, in pieces that stay where they are as more
  // come: a listing never copies the texts gathered so far to grow.
  class Texts {
   public:
    const QString& at(std::uint32_t n) const { return pieces_[n >> kShift][n & kMask]; }
    std::uint32_t add(QString text);
    std::uint32_t size() const { return used_; }
    void clear();

   private:
    static constexpr int kShift = 12;
    static constexpr std::uint32_t kMask = (1u << kShift) - 1;
    std::vector<std::unique_ptr<QString[]>> pieces_;
    std::uint32_t used_ = 0;
  };

  // The texts a column met so far, by where their characters lie: the
  // records share one copy of each repeated text, so its address names it.
  // A column of mostly different texts fills the table and is kept text by
  // text from then on.
  struct Seen {
    const QChar* characters = nullptr;
    qsizetype size = 0;
    std::uint32_t text = 0;
    std::uint32_t listing = 0;  // the listing that filled the slot; others are free
  };
  struct ColumnTexts {
    std::vector<Seen> places;
    std::size_t used = 0;
    const QChar* lastCharacters = nullptr;
    qsizetype lastSize = -1;
    std::uint32_t lastText = 0;
  };
  // The number of a text in texts_, added when the column has not met it.
  template <typename MakeText>
  std::uint32_t textNumber(int column, QStringView text, MakeText make);
  void appendCells(const std::array<std::uint32_t, kQuestionColumnCount>& cells, bool checked);

  std::vector<std::uint32_t> cells_;  // kQuestionColumnCount per row
  std::vector<char> checked_;
  Texts texts_;
  std::array<ColumnTexts, kQuestionColumnCount> columns_;
  std::uint32_t listing_ = 1;
};

}  // namespace quorlin::workbench
