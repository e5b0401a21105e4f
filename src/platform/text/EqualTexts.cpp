#include "platform/text/EqualTexts.h"

#include <array>
#include <vector>

namespace quorlin::text {
// Three passes of 11, 11 and 10 bits, each one read and one write of the
// whole array in order.
void sortByTopHalf(table::BigVector<std::uint64_t>& keys) {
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

void findFirstEqualTexts(const table::BigVector<std::uint64_t>& keys, const table::BigVector<QStringView>& texts,
                         table::BigVector<std::uint32_t>& firstOf) {
  const std::size_t n = keys.size();
  const auto textAt = [&keys](std::size_t i) { return static_cast<std::uint32_t>(keys[i]); };
  const auto tagAt = [&keys](std::size_t i) { return keys[i] >> 32; };
  firstOf.assign(n, 0);
  // Texts of one tag stand together, in list order; nearly always they are
  // one text, so each is first compared with the first of its tag.
  struct Follower {
    std::uint32_t first, text;
    std::uint32_t start;  // where its tag begins among the keys
  };
  std::vector<Follower> followers;
  for (std::size_t i = 0, start = 0; i < n; ++i) {
    if (i == 0 || tagAt(i) != tagAt(i - 1)) {
      start = i;
      firstOf[textAt(i)] = textAt(i);
    } else {
      followers.push_back({textAt(start), textAt(i), static_cast<std::uint32_t>(start)});
    }
  }
  // The texts compared lie far apart: their views are asked for well ahead,
  // their characters a little less.
  constexpr std::size_t kViewsAhead = 32, kCharactersAhead = 16;
  std::vector<std::uint32_t> mixed;  // tags that hold more than one text
  for (std::size_t k = 0; k < followers.size(); ++k) {
    if (k + kViewsAhead < followers.size()) {
      __builtin_prefetch(&texts[followers[k + kViewsAhead].first]);
      __builtin_prefetch(&texts[followers[k + kViewsAhead].text]);
    }
    if (k + kCharactersAhead < followers.size()) {
      __builtin_prefetch(texts[followers[k + kCharactersAhead].first].data());
      __builtin_prefetch(texts[followers[k + kCharactersAhead].text].data());
    }
    const Follower& f = followers[k];
    if (sameText(texts[f.first], texts[f.text]))
      firstOf[f.text] = f.first;
    else if (mixed.empty() || mixed.back() != f.start)
      mixed.push_back(f.start);
  }
  // A tag of several texts: each goes to the first of its own.
  std::vector<std::uint32_t> heads;
  for (const std::uint32_t start : mixed) {
    heads.clear();
    for (std::size_t i = start; i < n && tagAt(i) == tagAt(start); ++i) {
      const std::uint32_t t = textAt(i);
      std::uint32_t first = t;
      for (const std::uint32_t h : heads)
        if (sameText(texts[h], texts[t])) {
          first = h;
          break;
        }
      if (first == t) heads.push_back(t);
      firstOf[t] = first;
    }
  }
}

}  // namespace quorlin::text
