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
    for (const Slot& s : old)
      if (s.entry) place(s);
    texts_.reserve(expected);
  }

  // False when an equal text is in already.
  bool insert(QStringView text) {
    reserve(texts_.size() + 1);
    const std::uint32_t tag = hashOf(text);
    std::size_t at = tag & (slots_.size() - 1);
    for (;; at = (at + 1) & (slots_.size() - 1)) {
      const Slot& s = slots_[at];
      if (!s.entry) break;
      if (s.tag == tag && same(texts_[s.entry - 1], text)) return false;
    }
    texts_.push_back(text);
    slots_[at] = Slot{tag, static_cast<std::uint32_t>(texts_.size())};
    return true;
  }

  bool contains(QStringView text) const { return placeOf(text) >= 0; }

  // Where the text went in, counted from 0 in the order of insertion; -1
  // when it is not in.
  long long placeOf(QStringView text) const {
    if (texts_.empty()) return -1;
    const std::uint32_t tag = hashOf(text);
    for (std::size_t at = tag & (slots_.size() - 1);; at = (at + 1) & (slots_.size() - 1)) {
      const Slot& s = slots_[at];
      if (!s.entry) return -1;
      if (s.tag == tag && same(texts_[s.entry - 1], text)) return static_cast<long long>(s.entry) - 1;
    }
  }

  std::size_t size() const { return texts_.size(); }

 private:
  struct Slot {
    std::uint32_t tag = 0;
    std::uint32_t entry = 0;  // the text's place + 1; 0 for a free slot
  };

  static std::uint32_t hashOf(QStringView text) {
    const std::size_t h = qHash(text, 0);
    return static_cast<std::uint32_t>(h ^ (static_cast<std::uint64_t>(h) >> 32));
  }
  static bool same(QStringView kept, QStringView text) {
    return kept.size() == text.size() && (kept.data() == text.data() || kept == text);
  }
  void place(const Slot& s) {
    std::size_t at = s.tag & (slots_.size() - 1);
    while (slots_[at].entry) at = (at + 1) & (slots_.size() - 1);
    slots_[at] = s;
  }

  // Large sets take huge pages: a quarter of a million texts fill megabytes
  // of fresh memory, which ordinary pages fault in one by one.
  table::BigVector<Slot> slots_;
  table::BigVector<QStringView> texts_;
};

}  // namespace quorlin::text
