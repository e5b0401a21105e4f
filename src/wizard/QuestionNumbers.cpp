#include "wizard/QuestionNumbers.h"

#include <array>

namespace quorlin::wizard {
namespace {

bool sameText(QStringView x, QStringView y) {
  return x.size() == y.size() && (x.data() == y.data() || x == y);
}

// Sorts by the top 32 bits, keeping the order of equal ones: three passes of
// 11, 11 and 10 bits, each one read and one write of the whole array in order.
void sortByTag(table::BigVector<std::uint64_t>& keys) {
  constexpr int kShifts[] = {32, 43, 54};
  constexpr std::size_t kBuckets = 2048;
  std::array<std::array<std::size_t, kBuckets>, 3> counts{};
  for (const std::uint64_t k : keys)
    for (int pass = 0; pass < 3; ++pass) ++counts[pass][(k >> kShifts[pass]) & (kBuckets - 1)];
  table::BigVector<std::uint64_t> other(keys.size());
  for (int pass = 0; pass < 3; ++pass) {
    std::size_t at = 0;
    for (std::size_t& c : counts[pass]) {
      const std::size_t n = c;
      c = at;
      at += n;
    }
    for (const std::uint64_t k : keys) other[counts[pass][(k >> kShifts[pass]) & (kBuckets - 1)]++] = k;
    keys.swap(other);
  }
}

}  // namespace

void QuestionNumbers::reserve(std::size_t records) {
  added_.reserve(records);
  views_.reserve(records);
  keys_.reserve(records);
}

void QuestionNumbers::add(const table::Value& document) {
  // Read where the record holds the text; only a number is made into a
  // text first.
  const table::Value* text = &document;
  if (document.kind() != table::Value::Kind::Text && !document.isNull())
    text = &made_.emplace_back(document.toText());
  // What the numbering reads is taken now, while the record is at hand:
  // later the records are visited in the order of their tags.
  keys_.push_back(std::uint64_t{text->textTag()} << 32 | added_.size());
  views_.push_back(text->textView());
  added_.push_back(text);
}

const table::BigVector<std::uint32_t>& QuestionNumbers::number() {
  const std::size_t n = added_.size();
  table::BigVector<std::uint64_t> keys;
  keys.swap(keys_);
  sortByTag(keys);
  const auto recordAt = [&keys](std::size_t i) { return static_cast<std::uint32_t>(keys[i]); };
  const auto tagAt = [&keys](std::size_t i) { return keys[i] >> 32; };

  // Per record the first record of its question. Records of one tag stand
  // together, in the order added; nearly always they hold one text, so each
  // is first compared with the first of its tag.
  numbers_.assign(n, 0);
  struct Follower {
    std::uint32_t first, record;
    std::uint32_t start;  // where its tag begins among the keys
  };
  std::vector<Follower> followers;
  for (std::size_t i = 0, start = 0; i < n; ++i) {
    if (i == 0 || tagAt(i) != tagAt(i - 1)) {
      start = i;
      numbers_[recordAt(i)] = recordAt(i);
    } else {
      followers.push_back({recordAt(start), recordAt(i), static_cast<std::uint32_t>(start)});
    }
  }
  // The texts compared lie far apart: their views are asked for well ahead,
  // their characters a little less.
  constexpr std::size_t kViewsAhead = 32, kCharactersAhead = 16;
  std::vector<std::uint32_t> mixed;  // tags that hold more than one text
  for (std::size_t k = 0; k < followers.size(); ++k) {
    if (k + kViewsAhead < followers.size()) {
      __builtin_prefetch(&views_[followers[k + kViewsAhead].first]);
      __builtin_prefetch(&views_[followers[k + kViewsAhead].record]);
    }
    if (k + kCharactersAhead < followers.size()) {
      __builtin_prefetch(views_[followers[k + kCharactersAhead].first].data());
      __builtin_prefetch(views_[followers[k + kCharactersAhead].record].data());
    }
    const Follower& f = followers[k];
    if (sameText(views_[f.first], views_[f.record]))
      numbers_[f.record] = f.first;
    else if (mixed.empty() || mixed.back() != f.start)
      mixed.push_back(f.start);
  }
  // A tag of several texts: each record goes to the first of its own text.
  std::vector<std::uint32_t> heads;
  for (const std::uint32_t start : mixed) {
    heads.clear();
    for (std::size_t i = start; i < n && tagAt(i) == tagAt(start); ++i) {
      const std::uint32_t r = recordAt(i);
      std::uint32_t first = r;
      for (const std::uint32_t h : heads)
        if (sameText(views_[h], views_[r])) {
          first = h;
          break;
        }
      if (first == r) heads.push_back(r);
      numbers_[r] = first;
    }
  }
  // The first records in order become the numbers; a later record's first
  // record stands before it and is numbered by then.
  first_.clear();
  for (std::size_t r = 0; r < n; ++r) {
    if (numbers_[r] == r) {
      numbers_[r] = static_cast<std::uint32_t>(first_.size());
      first_.push_back(static_cast<std::uint32_t>(r));
    } else {
      numbers_[r] = numbers_[numbers_[r]];
    }
  }
  return numbers_;
}

std::vector<QString> QuestionNumbers::texts() const {
  std::vector<QString> out;
  out.reserve(first_.size());
  for (const std::uint32_t r : first_) out.push_back(added_[r]->toText());
  return out;
}

}  // namespace quorlin::wizard
