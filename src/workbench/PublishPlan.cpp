/*
 * Works out, from the question table, which questions a paper or the checked records put under
 * each type heading, and clears duplicate check marks. Every public function opens the table
 * through the shared tables() engine, searches it from the first record, and closes it again
 * before building its plan with sortByType. A failed open gives headings alone, or -1 from
 * uncheckDuplicateQuestions.
 */
#include "workbench/PublishPlan.h"

#include <QHash>
#include <QSet>

#include "bank/BankLayout.h"
#include "platform/table/Conditions.h"
#include "platform/table/TableEngine.h"
#include "workbench/ChineseNumeral.h"

namespace quorlin::workbench {

using table::tables;

namespace {

struct FoundQuestion {
  QString document;
  QString type;
  QString source;
};

bool isChecked(const table::Record& r) { return r.field(bank::kChecked).toBool(); }

FoundQuestion currentQuestion(const table::TableEngine& t) {
  return {t.readField(bank::kDocument).toText(), t.readField(bank::kQuestionType).toText(),
          t.readField(bank::kSource).toText()};
}

// Gives one empty section per listed type, numbered from 1, so a failed open still yields the
// paper's skeleton.
PublishPlan headingsOnly(const QStringList& types) {
  PublishPlan plan;
  for (int k = 0; k < types.size(); ++k) plan.push_back({typeHeading(k + 1, types.at(k)), {}});
  return plan;
}

// Each type's section takes, in the given order, the questions of that type.
PublishPlan sortByType(const QStringList& types, const std::vector<FoundQuestion>& questions) {
  // Walks the questions once per type, so each section keeps paper or record order. A question of
  // an unlisted type lands in no section.
  PublishPlan plan = headingsOnly(types);
  for (int k = 0; k < types.size(); ++k)
    for (const FoundQuestion& q : questions)
      if (q.type == types.at(k)) plan[static_cast<std::size_t>(k)].questions.push_back({q.document, q.source});
  return plan;
}

}  // namespace

PublishPlan planPaper(const QString& questionTable, const QStringList& types, const QStringList& paperQuestions) {
  auto& t = tables();
  if (!t.openTable(questionTable)) return headingsOnly(types);
  // One search per distinct question: its first record decides.
  QHash<QString, FoundQuestion> first;
  // Documents already known to have no record, so they are skipped without a further search.
  QSet<QString> missing;
  std::vector<FoundQuestion> found;
  for (const QString& document : paperQuestions) {
    if (missing.contains(document)) continue;
    auto it = first.constFind(document);
    if (it == first.constEnd()) {
      // Every new search starts again from the first record, so the earliest record of that 题目
      // decides its type and source.
      t.goFirstRecord();
      if (!t.findNextMatching(table::textEquals(bank::kDocument, document))) {
        missing.insert(document);
        continue;
      }
      it = first.insert(document, currentQuestion(t));
    }
    found.push_back(*it);
  }
  t.closeTable();
  return sortByType(types, found);
}

PublishPlan planCheckedQuestions(const QString& questionTable, const QStringList& types) {
  auto& t = tables();
  if (!t.openTable(questionTable)) return headingsOnly(types);
  std::vector<FoundQuestion> found;
  t.goFirstRecord();
  while (t.findNextMatching(isChecked)) {
    found.push_back(currentQuestion(t));
    // Steps on from the found record before the next search, so each checked record is collected
    // once.
    t.skipRecords();
  }
  t.closeTable();
  return sortByType(types, found);
}

int uncheckDuplicateQuestions(const QString& questionTable) {
  auto& t = tables();
  if (!t.openTable(questionTable)) return -1;
  QSet<QString> seen;
  int cleared = 0;
  t.goFirstRecord();
  while (t.findNextMatching(isChecked)) {
    const QString document = t.readField(bank::kDocument).toText();
    if (seen.contains(document)) {
      // On a failed write the loop stops at once and -1 is returned, even if earlier records were
      // already cleared. The table is still closed.
      if (!t.writeField(bank::kChecked, table::Value(false))) {
        cleared = -1;
        break;
      }
      ++cleared;
    } else {
      seen.insert(document);
    }
    t.skipRecords();
  }
  t.closeTable();
  return cleared;
}

}  // namespace quorlin::workbench
