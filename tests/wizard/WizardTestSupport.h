#pragma once
// A subject with questions for the wizard tests, made with the real bank
// routines and table engine.
#include <QString>
#include <QStringList>

#include "bank/BankTestSupport.h"
#include "bank/BankLayout.h"
#include "support/TestFolders.h"

namespace quorlin::wizardtest {

inline QString u(const char* s) { return QString::fromUtf8(s); }

// A question record under 代数 / chapter / section / knowledge point.
inline banktest::Question question(const QString& document, const QString& chapter, const QString& section,
                                   const QString& point, const QString& type, int difficulty,
                                   int drawCount = 0) {
  banktest::Question q;
  q.course = u("代数");
  q.chapter = chapter;
  q.section = section;
  q.knowledgePoint = point;
  q.document = document;
  q.type = type;
  q.difficulty = difficulty;
  q.drawCount = drawCount;
  q.preview = u("题") + document;
  return q;
}

// Every record of the draw table as "1:5.doc" / "0:7.doc".
inline QStringList drawRecords(const QString& drawTable) {
  QStringList out;
  for (const QStringList& r : banktest::rows(drawTable))
    out << (r.value(0) == QLatin1String("1") ? u("1:") : u("0:")) + r.value(1);
  return out;
}

}  // namespace quorlin::wizardtest
