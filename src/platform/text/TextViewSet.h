#pragma once
// A set of texts seen through views of texts that outlive it, made for
// hundreds of thousands of file names looked up a million times in a row:
// one flat array of slots, no allocation a text, and a text that shares
// its characters with the one kept is found without comparing them.
#include <QHashFunctions>
#include <QStringView>

#include <cstdint>
#include <vector>

#include "platform/table/BigBuffer.h"
#include "platform/text/EqualTexts.h"

namespace quorlin::text {

class TextViewSet {
 public:
  explicit TextViewSet(std::size_t expected = 0) { reserve(expected); }

  void reserve(std::size_t expected) {
    if (expected * 2 <= slots_.size()) return;
    std::size_t capacity = 16;
    while (capacity < expected * 2) capacity *= 2;
    table::BigVector<Slot> old;
    old.swap(slots_);
    slots_.assign(capacity, Slot{});
    // Eight bits a slot: about one in sixteen set at most.
    filterShift_ = 32 - log2Of(capacity * 8);
    filter_.assign(capacity * 8 / 64, 0);
    for (const Slot& s : old)
      if (s.entry) place(s);
    texts_.reserve(expected);
  }

  // False when an equal text is in already.
  bool insert(QStringView text) {
    const std::size_t before = texts_.size();
    return placeOrInsert(text, [text] { return text; }) == before;
  }

  // Where an equal text went in; when none did, the text `keep()` gives
  // (equal to it, and outliving the set) goes in at the next place. One
  // lookup either way.
  template <typename Keep>
  std::size_t placeOrInsert(QStringView text, Keep keep) {
    return placeOrInsert(text, tagOf(text), keep);
  }
  template <typename Keep>
  std::size_t placeOrInsert(QStringView text, std::uint32_t tag, Keep keep) {
    reserve(texts_.size() + 1);
    std::size_t at = tag & (slots_.size() - 1);
    for (;; at = (at + 1) & (slots_.size() - 1)) {
      const Slot& s = slots_[at];
      if (!s.entry) break;
      if (s.tag == tag && sameText(texts_[s.entry - 1], text)) return s.entry - 1;
    }
    texts_.push_back(keep());
    slots_[at] = Slot{tag, static_cast<std::uint32_t>(texts_.size())};
    mark(tag);
    return texts_.size() - 1;
  }

  // Puts in the texts 0 … count − 1 that `textAt(i)` gives, as inserting
  // them one by one in that order would: `keep(i)` is called, in order, for
  // each text that goes in, and gives what the set sees of it (equal to it,
  // and outliving the set). An empty set is filled slot after slot, so that
  // hundreds of thousands of texts go in without reaching far for each.
  template <typename TextAt, typename Keep>
  void fill(std::size_t count, TextAt textAt, Keep keep) {
    if (!texts_.empty()) {
      for (std::size_t i = 0; i < count; ++i) placeOrInsert(textAt(i), [&] { return keep(i); });
      return;
    }
    reserve(count);
    const int bits = log2Of(slots_.size());
    // Sorted by the slot each text would go to first, equal texts together.
    table::BigVector<QStringView> views;
    table::BigVector<std::uint64_t> keys;
    views.reserve(count);
    keys.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      const QStringView text = textAt(i);
      const std::uint32_t tag = tagOf(text);
      views.push_back(text);
      keys.push_back(std::uint64_t{(tag >> bits) | (tag << (32 - bits))} << 32 | i);
    }
    sortByTopHalf(keys);
    table::BigVector<std::uint32_t> entries;  // per text: its place + 1 if it goes in, else 0
    findFirstEqualTexts(keys, views, entries);
    for (std::size_t i = 0; i < count; ++i) {
      if (entries[i] != i) {
        entries[i] = 0;
        continue;
      }
      texts_.push_back(keep(i));
      entries[i] = static_cast<std::uint32_t>(texts_.size());
    }
    for (const std::uint64_t key : keys) {
      const std::uint32_t entry = entries[static_cast<std::uint32_t>(key)];
      if (entry == 0) continue;
      const auto rotated = static_cast<std::uint32_t>(key >> 32);
      place(Slot{(rotated << bits) | (rotated >> (32 - bits)), entry});
    }
  }

  bool contains(QStringView text) const { return placeOf(text) >= 0; }

  // Where the text went in, counted from 0 in the order of insertion; -1
  // when it is not in.
  long long placeOf(QStringView text) const { return texts_.empty() ? -1 : placeOf(text, tagOf(text)); }
  // The same with the text's tag known (see tagOf).
  long long placeOf(QStringView text, std::uint32_t tag) const {
    if (texts_.empty()) return -1;
    // Most texts looked up are not in: the filter, an eighth of the slots'
    // size, answers those without reaching into the slots.
    if (!marked(tag)) return -1;
    for (std::size_t at = tag & (slots_.size() - 1);; at = (at + 1) & (slots_.size() - 1)) {
      const Slot& s = slots_[at];
      if (!s.entry) return -1;
      if (s.tag == tag && sameText(texts_[s.entry - 1], text)) return static_cast<long long>(s.entry) - 1;
    }
  }

  std::size_t size() const { return texts_.size(); }

  // What the set files a text under: a holder of many texts may keep it
  // beside each one and look the text up without reading its characters.
  static std::uint32_t tagOf(QStringView text) {
    const std::size_t h = qHash(text, 0);
    return static_cast<std::uint32_t>(h ^ (static_cast<std::uint64_t>(h) >> 32));
  }
  // The text that went in at that place (from 0, in the order of insertion).
  QStringView at(std::size_t place) const { return texts_[place]; }

 private:
  struct Slot {
    std::uint32_t tag = 0;
    std::uint32_t entry = 0;  // the text's place + 1; 0 for a free slot
  };

  void place(const Slot& s) {
    std::size_t at = s.tag & (slots_.size() - 1);
    while (slots_[at].entry) at = (at + 1) & (slots_.size() - 1);
    slots_[at] = s;
    mark(s.tag);
  }
  // The filter takes its bit from the tag's top bits, after mixing: the
  // slot comes from its bottom ones.
  std::size_t filterBit(std::uint32_t tag) const { return (tag * 0x9E3779B1u) >> filterShift_; }
  void mark(std::uint32_t tag) {
    const std::size_t bit = filterBit(tag);
    filter_[bit / 64] |= std::uint64_t{1} << (bit % 64);
  }
  bool marked(std::uint32_t tag) const {
    const std::size_t bit = filterBit(tag);
    return (filter_[bit / 64] >> (bit % 64) & 1) != 0;
  }
  static int log2Of(std::size_t power) {
    int n = 0;
    while ((std::size_t{1} << n) < power) ++n;
    return n;
  }

  // Large sets take huge pages: a quarter of a million texts fill megabytes
  // of fresh memory, which ordinary pages fault in one by one.
  table::BigVector<Slot> slots_;
  table::BigVector<QStringView> texts_;
  table::BigVector<std::uint64_t> filter_;
  int filterShift_ = 32;
};

}  // namespace quorlin::text
