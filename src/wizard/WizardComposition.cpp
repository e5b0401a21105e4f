#include "wizard/WizardComposition.h"

#include "bank/BankLayout.h"
#include "platform/table/Conditions.h"
#include "platform/table/TableEngine.h"

namespace quorlin::wizard {

QString temporaryPaperName(const QStringList& paperTreeTexts) {
  int n = 1;
  for (const QString& text : paperTreeTexts)
    if (text.startsWith(kTemporaryPaperPrefix)) ++n;
  return kTemporaryPaperPrefix + QString::number(n);
}

std::optional<QStringList> pickedQuestions(const QString& drawTable) {
  table::TableEngine& t = table::tables();
  if (!t.openTable(drawTable)) return std::nullopt;
  QStringList documents;
  const table::ConditionRoutine picked = [](const table::Record& r) { return r.field(1).toBool(); };
  t.goFirstRecord();
  while (!t.isPastLast() && t.findNextMatching(picked)) {
    documents << t.readField(2).toText();
    t.skipRecords(1);
  }
  t.closeTable();
  return documents;
}

bool raiseDrawCounts(const QString& questionTable, const QStringList& documents) {
  table::TableEngine& t = table::tables();
  if (!t.openTable(questionTable)) return false;
  bool ok = true;
  for (const QString& document : documents) {
    const int changed = t.replaceMatching(table::textEquals(bank::kDocument, document),
                                          {{bank::kDrawCount, table::addToNumber(bank::kDrawCount, 1)}});
    if (changed < 0) ok = false;
  }
  t.closeTable();
  return ok;
}

}  // namespace quorlin::wizard
