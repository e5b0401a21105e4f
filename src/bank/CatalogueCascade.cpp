/*
 * Each query makes one pass of the shared table engine: open, scan from the first record with a
 * number-equals condition, collect, close. nullopt means only that the table could not be opened;
 * an empty list means that no record matched.
 */
#include "bank/CatalogueCascade.h"

#include "bank/BankLayout.h"
#include "bank/CatalogueStore.h"
#include "platform/table/Conditions.h"
#include "platform/table/TableEngine.h"

namespace quorlin::bank {

std::optional<std::vector<CascadeItem>> catalogueChildren(const QString& catalogueTable,
                                                          double parentIndex) {
  table::TableEngine& engine = table::tables();
  if (!engine.openTable(catalogueTable)) return std::nullopt;
  std::vector<CascadeItem> items;
  const table::ConditionRoutine isChild = table::numberEquals(kParentIndex, parentIndex);
  engine.goFirstRecord();
  // Each match is read and then stepped past, so the next search starts after it.
  while (engine.findNextMatching(isChild)) {
    items.push_back({engine.readField(kItemText).toText(),
                     static_cast<int>(engine.readField(kOwnIndex).toInteger())});
    engine.skipRecords();
  }
  engine.closeTable();
  return items;
}

std::optional<QStringList> catalogueKnowledgePoints(const QString& catalogueTable) {
  table::TableEngine& engine = table::tables();
  if (!engine.openTable(catalogueTable)) return std::nullopt;
  QStringList points;
  // A knowledge point is a record whose indent is kKnowledgePointDepth, 6, the deepest level
  // counting the root as 1.
  const table::ConditionRoutine isPoint = table::numberEquals(kIndent, kKnowledgePointDepth);
  engine.goFirstRecord();
  while (engine.findNextMatching(isPoint)) {
    points.append(engine.readField(kItemText).toText());
    engine.skipRecords();
  }
  engine.closeTable();
  return points;
}

}  // namespace quorlin::bank
