#pragma once
// Banks on disk for the bank tests: subjects made by the real createBank,
// question records and documents written through the real table engine.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <vector>

#include "platform/RunState.h"
#include "bank/BankLayout.h"
#include "bank/CreateBank.h"
#include "platform/table/TableEngine.h"
#include "platform/ui/Boxes.h"

namespace quorlin::banktest {

// Makes bank `folder`/`bankName` with a subject, current afterwards; answers
// Yes when the bank folder exists already. The subject path.
inline QString makeSubject(const QString& folder, const QString& bankName, const QString& subject) {
  bank::BankPrompts quiet{[](const QString&) {}, [](const QString&) { return true; }};
  QString f = folder;
  if (bank::createBank(subject, bankName, f, quiet) != bank::CreateBankResult::Created) return {};
  return runState().currentSubjectPath;
}

struct Question {
  QString course, chapter, section, knowledgePoint, document;
  QString type = QStringLiteral("选择题");
  QString level = QStringLiteral("高一");
  int difficulty = 1;
  QString addedBy = QStringLiteral("admin");
  QString source = QStringLiteral("来源");
  int drawCount = 0;
  QString preview;
  bool checked = false;
};

inline std::vector<table::Value> values(const Question& q) {
  return {q.course, q.chapter, q.section, q.knowledgePoint, q.document, q.type, q.level,
          q.difficulty, q.addedBy, q.source, q.drawCount, q.preview, q.checked};
}

// Appends the record and, unless told otherwise, writes its document.
inline void addQuestion(const QString& subjectPath, const Question& q, bool writeDocument = true) {
  auto& t = table::tables();
  ASSERT_TRUE(t.openTable(bank::filesFromSubjectPath(subjectPath).questionTable));
  ASSERT_TRUE(t.appendRecord(values(q)));
  t.closeTable();
  if (writeDocument) {
    QFile doc(subjectPath + QLatin1Char('/') + q.document);
    ASSERT_TRUE(doc.open(QIODevice::WriteOnly));
    doc.write("doc:" + q.preview.toUtf8());
  }
}

// Every record of a table, each field as text.
inline std::vector<QStringList> rows(const QString& tablePath) {
  std::vector<QStringList> result;
  auto& t = table::tables();
  if (!t.openTable(tablePath)) return result;
  for (t.goFirstRecord(); !t.isPastLast(); t.skipRecords(1)) {
    QStringList row;
    for (int f = 1; f <= t.fieldCount(); ++f) row << t.readField(f).toText();
    result.push_back(row);
  }
  t.closeTable();
  return result;
}

// One field of every record.
inline QStringList column(const QString& tablePath, int field) {
  QStringList result;
  for (const QStringList& r : rows(tablePath)) result << r.value(field - 1);
  return result;
}

inline QStringList shownTexts() {
  QStringList texts;
  for (const auto& box : ui::boxscript::shown()) texts << box.text;
  return texts;
}

inline QStringList filesIn(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

}  // namespace quorlin::banktest
