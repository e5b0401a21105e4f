#pragma once
// Equal texts among hundreds of thousands found together, not one by one:
// each text is filed under a 32-bit tag, the list is sorted by tag, and only
// texts of one tag are compared. Every pass reads its arrays in order, so a
// large list costs no more per text than a small one.
#include <QStringView>

#include <cstdint>

#include "platform/table/BigBuffer.h"

namespace quorlin::text {

// Equal texts; texts that share their characters are known equal without
// reading them.
inline bool sameText(QStringView x, QStringView y) {
  return x.size() == y.size() && (x.data() == y.data() || x == y);
}

// Sorts keys by their top 32 bits, keeping the order of equal ones.
void sortByTopHalf(table::BigVector<std::uint64_t>& keys);

// `keys` holds, per text i of `texts`, a tag of it (equal texts, equal tags)
// in the top half and i in the bottom half, sorted by sortByTopHalf. Fills
// `firstOf` with, per text, the first text equal to it (itself, if none
// comes before it).
void findFirstEqualTexts(const table::BigVector<std::uint64_t>& keys, const table::BigVector<QStringView>& texts,
                         table::BigVector<std::uint32_t>& firstOf);

}  // namespace quorlin::text
