/*
 * Keeps the question list's rows compactly: each row is a run of kQuestionColumnCount text numbers
 * in cells_ plus one check byte in checked_, and the numbers index one shared text store. append
 * turns each cell into a number through textNumber, which reuses a number when the same characters
 * at the same address were seen in that column during the current listing. clear starts a new
 * listing, emptying rows and texts but keeping their room; arrange and remove reorder or drop rows
 * without touching the texts.
 */
#include "workbench/ListedRows.h"

#include <algorithm>

namespace quorlin::workbench {
namespace {

// Per column; half of it in use makes the column keep its texts one by one.
constexpr std::size_t kSlots = 4096;

}  // namespace

// Texts sit in pieces of 1 << kShift strings that stay where they are once made, so text n is at
// piece n >> kShift, place n & kMask; a new piece is made only when every existing one is full.
std::uint32_t ListedRows::Texts::add(QString text) {
  if ((used_ >> kShift) == pieces_.size()) pieces_.push_back(std::make_unique<QString[]>(std::size_t{1} << kShift));
  pieces_[used_ >> kShift][used_ & kMask] = std::move(text);
  return used_++;
}

void ListedRows::Texts::clear() {
  // Each used string is emptied but the pieces are kept for the next listing.
  for (std::uint32_t n = 0; n < used_; ++n) pieces_[n >> kShift][n & kMask] = QString();
  used_ = 0;
}

ListedRows::ListedRows() = default;
ListedRows::~ListedRows() = default;
ListedRows::ListedRows(ListedRows&&) noexcept = default;
ListedRows& ListedRows::operator=(ListedRows&&) noexcept = default;

template <typename MakeText>
std::uint32_t ListedRows::textNumber(int column, QStringView text, MakeText make) {
  ColumnTexts& c = columns_[static_cast<std::size_t>(column)];
  // Neighbouring records mostly share their course, chapter, type …
  if (text.data() == c.lastCharacters && text.size() == c.lastSize) return c.lastText;
  std::uint32_t number = 0;
  // Below half, at least 2048 of the 4096 slots are free, so the linear probe below always reaches
  // one and ends.
  if (c.used * 2 >= kSlots) {
    number = texts_.add(make());
  } else {
    if (c.places.empty()) c.places.resize(kSlots);
    const auto address = reinterpret_cast<std::uintptr_t>(text.data());
    std::size_t slot =
        static_cast<std::size_t>(((address >> 3) ^ static_cast<std::uintptr_t>(text.size())) * 0x9E3779B97F4A7C15ULL >> 40) &
        (kSlots - 1);
    for (;; slot = (slot + 1) & (kSlots - 1)) {
      Seen& seen = c.places[slot];
      // A slot stamped with an earlier listing counts as free, so clear() need not wipe the table.
      if (seen.listing != listing_) {
        number = texts_.add(make());
        seen = {text.data(), text.size(), number, listing_};
        ++c.used;
        break;
      }
      if (seen.characters == text.data() && seen.size == text.size()) {
        number = seen.text;
        break;
      }
    }
  }
  // The text stays in texts_ for the listing, so its address names no other.
  c.lastCharacters = text.data();
  c.lastSize = text.size();
  c.lastText = number;
  return number;
}

void ListedRows::appendCells(const std::array<std::uint32_t, kQuestionColumnCount>& cells, bool checked) {
  cells_.insert(cells_.end(), cells.begin(), cells.end());
  checked_.push_back(checked ? 1 : 0);
}

void ListedRows::append(const table::Record& record, bool withCheck) {
  std::array<std::uint32_t, kQuestionColumnCount> cells{};
  const int fields = record.fieldCount();
  // Columns take fields 1 to fieldCount - 1 and the field numbered fieldCount gives the check: a
  // record of 4 fields fills columns 0 to 2 and leaves any further ones empty.
  const int columns = std::min(fields - 1, kQuestionColumnCount);
  for (int k = 0; k < kQuestionColumnCount; ++k) {
    if (k >= columns) {
      // A null view, so every missing cell of a column has the same address and shares one empty
      // text.
      cells[static_cast<std::size_t>(k)] = textNumber(k, QStringView(), [] { return QString(); });
      continue;
    }
    const table::Value& value = record.field(k + 1);
    if (value.kind() == table::Value::Kind::Text) {
      cells[static_cast<std::size_t>(k)] = textNumber(k, value.textView(), [&value] { return value.toText(); });
    } else if (const QString* shared = sharedNumberText(value)) {
      cells[static_cast<std::size_t>(k)] = textNumber(k, *shared, [shared] { return *shared; });
    } else {
      const QString text = questionCellText(value);
      cells[static_cast<std::size_t>(k)] = textNumber(k, text, [&text] { return text; });
    }
  }
  appendCells(cells, withCheck && fields > 0 && record.field(fields).toBool());
}

void ListedRows::append(const QuestionRow& row) {
  std::array<std::uint32_t, kQuestionColumnCount> cells{};
  for (int k = 0; k < kQuestionColumnCount; ++k) {
    const QString& text = row.cell(k);
    cells[static_cast<std::size_t>(k)] = textNumber(k, text, [&text] { return text; });
  }
  appendCells(cells, row.checked);
}

QuestionRow ListedRows::row(int row) const {
  QuestionRow out;
  for (int k = 0; k < kQuestionColumnCount; ++k) out.cells[static_cast<std::size_t>(k)] = cell(row, k);
  out.checked = isChecked(row);
  return out;
}

void ListedRows::clear() {
  cells_.clear();
  checked_.clear();
  texts_.clear();
  // When the counter wraps to 0, all slots are reset to Seen{} before counting restarts at 1,
  // instead of letting old stamps come round again.
  if (++listing_ == 0) {
    for (ColumnTexts& c : columns_) std::fill(c.places.begin(), c.places.end(), Seen{});
    listing_ = 1;
  }
  for (ColumnTexts& c : columns_) {
    c.used = 0;
    c.lastCharacters = nullptr;
    // -1 matches no view's size, so the first text of the next listing is never taken from the
    // cache.
    c.lastSize = -1;
    c.lastText = 0;
  }
}

void ListedRows::reserve(int rows) {
  const auto n = static_cast<std::size_t>(std::max(rows, 0));
  cells_.reserve(n * kQuestionColumnCount);
  checked_.reserve(n);
}

void ListedRows::arrange(const std::vector<int>& order) {
  constexpr std::size_t width = kQuestionColumnCount;
  // Rising means each entry is larger than the one before: no repeats, ascending. Order {0, 2, 5}
  // moves row 2 to place 1 and row 5 to place 2 and leaves 3 rows; rows not listed are dropped.
  const bool rising = std::adjacent_find(order.begin(), order.end(), std::greater_equal<int>()) == order.end();
  if (rising) {
    // Each row moves to an earlier place or stays: done where the rows lie.
    std::size_t to = 0;
    for (int from : order) {
      const auto at = static_cast<std::size_t>(from);
      std::copy_n(cells_.begin() + static_cast<std::ptrdiff_t>(at * width), width,
                  cells_.begin() + static_cast<std::ptrdiff_t>(to * width));
      checked_[to] = checked_[at];
      ++to;
    }
    cells_.resize(to * width);
    checked_.resize(to);
    return;
  }
  // Any other order, repeats included, is built in separate vectors first, so no source row is
  // overwritten before it is read.
  std::vector<std::uint32_t> cells;
  std::vector<char> checked;
  cells.reserve(order.size() * width);
  checked.reserve(order.size());
  for (int from : order) {
    const auto at = static_cast<std::size_t>(from);
    cells.insert(cells.end(), cells_.begin() + static_cast<std::ptrdiff_t>(at * width),
                 cells_.begin() + static_cast<std::ptrdiff_t>((at + 1) * width));
    checked.push_back(checked_[at]);
  }
  // Into the room the list has, which stays for later listings.
  cells_.assign(cells.begin(), cells.end());
  checked_.assign(checked.begin(), checked.end());
}

// The row's texts stay in the store until the next clear().
void ListedRows::remove(int row) {
  const auto at = static_cast<std::size_t>(row);
  cells_.erase(cells_.begin() + static_cast<std::ptrdiff_t>(at * kQuestionColumnCount),
               cells_.begin() + static_cast<std::ptrdiff_t>((at + 1) * kQuestionColumnCount));
  checked_.erase(checked_.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace quorlin::workbench
