/*
 * Fills the next combo of the catalogue cascade with the children that catalogueChildren reads for
 * the picked item's value.
 */
#include "bank/CascadeCombos.h"

#include <QComboBox>

#include "bank/CatalogueCascade.h"

namespace quorlin::bank {

bool fillChildCombo(QComboBox* picked, std::initializer_list<QComboBox*> below,
                    const QString& catalogueTable) {
  for (QComboBox* combo : below) combo->clear();
  // below must not be empty, because its first combo is dereferenced.
  QComboBox* target = *below.begin();
  // With no current item, itemData(-1) is an invalid QVariant and reads as 0.
  const double parent = picked->itemData(picked->currentIndex()).toDouble();
  auto children = catalogueChildren(catalogueTable, parent);
  if (!children) return false;
  for (const CascadeItem& item : *children) target->addItem(item.text, item.value);
  target->setCurrentIndex(target->count() > 0 ? 0 : -1);
  return true;
}

}  // namespace quorlin::bank
