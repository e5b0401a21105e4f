/*
 * Three helpers for the opening of the wizard's workbench: the name of its temporary paper, the
 * questions the draw table marks as picked, and the raising of their draw counts in the question
 * table. The two table helpers open their table on the shared engine and close it again before
 * returning.
 */
#include "wizard/WizardComposition.h"

#include <QHash>

#include "bank/BankLayout.h"
#include "platform/table/Conditions.h"
#include "platform/table/TableEngine.h"

namespace quorlin::wizard {

QString temporaryPaperName(const QStringList& paperTreeTexts) {
  // n counts the matching texts: {"临时试卷夹1", "期中"} gives "临时试卷夹2".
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
  // A record counts as picked when its field 1 is true; skipping one record after each match lets
  // the next search start past it.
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
  QHash<QString, int> mentions;
  // For the list A, B, A the counts are A 2 and B 1, so A's records rise by two.
  for (const QString& document : documents) ++mentions[document];
  bool ok = true;
  // An empty list writes nothing, and the result is true once the table opened.
  if (!mentions.isEmpty()) {
    // One pass: every record of a mentioned question rises by its mentions.
    const int documentField = t.fieldNumber(bank::kDocument);
    auto mentionsOf = [&](const table::Record& r) { return mentions.value(r.field(documentField).toText()); };
    const table::ValueRoutine raised = [&](const table::Record& r) {
      return table::addToNumber(bank::kDrawCount, mentionsOf(r))(r);
    };
    ok = t.replaceMatching([&](const table::Record& r) { return mentionsOf(r) > 0; },
                           {{bank::kDrawCount, raised}}) >= 0;
  }
  t.closeTable();
  return ok;
}

}  // namespace quorlin::wizard
