#pragma once
// The catalogue cascade over a row of combos (course, chapter, section,
// knowledge point): picking an item in one lists its children in the next.
#include <QString>

#include <initializer_list>

class QComboBox;

namespace quorlin::bank {

// Empties the combos below the picked one, then fills the first of them with
// the catalogue items whose parent is the picked item's value, in record
// order, and makes item 0 current. False when the catalogue table cannot be
// opened: the combos below then stay empty.
bool fillChildCombo(QComboBox* picked, std::initializer_list<QComboBox*> below,
                    const QString& catalogueTable);

}  // namespace quorlin::bank
