/*
 * Builds a subject on disk inside a test program folder as a new bank leaves it, then points both
 * the run-wide state and the program's config file at it. makeEntryBank creates empty question,
 * catalogue and paper-folder tables, sets the question number to 0, writes three question types
 * and saves a ten-item catalogue. writeScratchFiles writes the scratch document and its GBK text
 * into the program folder. questionRecords reads the question table back so tests can check what
 * was filed.
 */
#include "EntryBank.h"

#include <QDir>
#include <QFile>

#include "platform/RunState.h"
#include "bank/CatalogueStore.h"
#include "platform/ini/IniFile.h"
#include "platform/ProgramFolder.h"
#include "platform/table/TableEngine.h"
#include "platform/text/Gbk.h"

namespace quorlin::testsupport {

EntryBank makeEntryBank(const ProgramFolderFixture& folder, const QString& subject) {
  EntryBank b;
  b.bankDir = folder.makeFolder(QStringLiteral("题库"));
  b.subjectPath = b.bankDir + QLatin1Char('/') + subject;
  // mkpath also creates the bank folder if needed, so the subject folder exists before any files
  // are made for it.
  QDir().mkpath(b.subjectPath);
  b.files = bank::filesFromSubjectPath(b.subjectPath);
  table::TableEngine::createTable(b.files.questionTable, bank::questionTableFields());
  table::TableEngine::createTable(b.files.catalogueTable, bank::catalogueTableFields());
  table::TableEngine::createTable(b.files.paperFolderTable, bank::paperFolderTableFields());
  // The number starts as "0"; the entry tests read "1" after the first filed question.
  ini::writeValue(b.files.subjectConfig, bank::kNumberSection, bank::kNumberKey, QStringLiteral("0"));
  const QStringList types = {QStringLiteral("选择题"), QStringLiteral("填空题"), QStringLiteral("解答题")};
  // Types go under keys 题型1 to 题型3, counted from 1, and the count key holds 3 separately.
  for (int k = 0; k < types.size(); ++k)
    ini::writeValue(b.files.subjectConfig, bank::kTypeSection, QStringLiteral("题型") + QString::number(k + 1),
                    types[k]);
  ini::writeValue(b.files.subjectConfig, bank::kTypeSection, bank::kTypeCountKey, QString::number(types.size()));

  // Parents are given by number, so the order of the calls fixes the numbering. 二元一次方程 is added
  // after 几何, so it gets 9 even though it sits under 3 beside 4.
  bank::NumberedTree tree = bank::makeCatalogueTree();
  tree.add(0, subject, 1, 2);                                    // 1
  tree.add(1, QStringLiteral("代数"), 3, 3);                      // 2
  tree.add(2, QStringLiteral("方程"), 3, 3);                      // 3
  tree.add(3, QStringLiteral("一元一次方程"), 3, 3);              // 4
  tree.add(4, QStringLiteral("解方程"), 3, 3);                    // 5
  tree.add(4, QStringLiteral("列方程"), 3, 3);                    // 6
  tree.add(2, QStringLiteral("函数"), 3, 3);                      // 7
  tree.add(1, QStringLiteral("几何"), 3, 3);                      // 8
  tree.add(3, QStringLiteral("二元一次方程"), 3, 3);              // 9
  tree.add(9, QStringLiteral("消元法"), 3, 3);                    // 10
  bank::saveCatalogue(tree, b.files.catalogueTable);

  runState().currentBankDir = b.bankDir;
  runState().currentSubjectPath = b.subjectPath;
  // The key name repeats the section name for both entries.
  ini::writeValue(programFile(kAppConfigName), bank::kCurrentBankSection, bank::kCurrentBankSection, b.bankDir);
  ini::writeValue(programFile(kAppConfigName), bank::kCurrentSubjectSection, bank::kCurrentSubjectSection,
                  b.subjectPath);
  return b;
}

void writeScratchFiles(const ProgramFolderFixture& folder, const QString& text, const QByteArray& document) {
  QFile doc(folder.file(kScratchDocName));
  // A file that cannot be opened is simply left unwritten; no error is reported.
  if (doc.open(QIODevice::WriteOnly)) doc.write(document);
  QFile txt(folder.file(kScratchTextName));
  // The text is written in GBK, not UTF-8.
  if (txt.open(QIODevice::WriteOnly)) txt.write(text::toGbk(text));
}

std::vector<QStringList> questionRecords(const bank::SubjectFiles& files) {
  std::vector<QStringList> rows;
  table::TableEngine& engine = table::tables();
  // The table is opened and closed under the alias 检查. If it will not open, the result is empty,
  // the same as for an empty table.
  if (!engine.openTable(files.questionTable, QStringLiteral("检查"))) return rows;
  for (engine.goFirstRecord(); !engine.isPastLast(); engine.skipRecords()) {
    QStringList row;
    // Fields are numbered from 1 to fieldCount, so row[k] holds field k+1 as text.
    for (int f = 1; f <= engine.fieldCount(); ++f) row.append(engine.readField(f).toText());
    rows.push_back(row);
  }
  engine.closeTable(QStringLiteral("检查"));
  return rows;
}

}  // namespace quorlin::testsupport
