#include "bank/ImportQuestions.h"

#include <QHash>
#include <QSet>

#include <vector>

#include "bank/BankLayout.h"
#include "bank/QuestionRules.h"
#include "bank/SubjectConfig.h"
#include "platform/files/Files.h"
#include "platform/table/TableEngine.h"
#include "platform/text/Gbk.h"

namespace quorlin::bank {

using table::tables;
using table::Value;

namespace {

const QString kSourceAlias = QStringLiteral("数据源");
const QString kCurrentAlias = QStringLiteral("当前库");
constexpr qint64 kNumberBlock = 256;

// Preview and knowledge point as the question table stores them.
QString duplicateKey(const QString& preview, const QString& knowledgePoint) {
  return text::cutToGbkBytes(preview, 100) + QChar(0) + text::cutToGbkBytes(knowledgePoint, 40);
}

ImportResult finish(ImportResult::Outcome outcome, int count) {
  tables().closeAllTables();
  return {outcome, count};
}

}  // namespace

bool isPlainDocumentName(const QString& name) {
  return name.size() > 4 && name.endsWith(QStringLiteral(".doc")) &&
         !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

ImportResult importQuestions(const QString& sourceBank, const QString& subjectPath,
                             const Progress& progress) {
  using Outcome = ImportResult::Outcome;
  const QString name = files::lastPathPart(subjectPath);
  const SubjectFiles source = filesFromBank(sourceBank, name);
  const SubjectFiles current = filesFromSubjectPath(subjectPath);
  if (!files::isFolder(source.questionFolder)) return {Outcome::WrongFolder, 0};

  auto& t = tables();
  if (!t.openOutsideTable(source.questionTable, kSourceAlias)) return finish(Outcome::TablesNotOpened, 0);
  if (!hasQuestionTableLayout(t.fields())) return finish(Outcome::WrongFolder, 0);
  if (!t.openTable(current.questionTable, kCurrentAlias)) return finish(Outcome::TablesNotOpened, 0);
  // Another teacher's bank may hold links; nothing is read through one that
  // leads out of it.
  const bool folderInside = files::liesWithin(source.questionFolder, sourceBank);

  // What the current subject holds, read once; every imported record joins it.
  QSet<QString> present;
  present.reserve(t.recordCount() * 2);
  for (t.goFirstRecord(); !t.isPastLast(); t.skipRecords(1))
    present.insert(duplicateKey(t.readField(kPreview).toText(), t.readField(kKnowledgePoint).toText()));

  t.selectTable(kSourceAlias);
  const long long total = t.recordCount();
  long long done = 0;
  int count = 0;
  // Numbers are reserved in blocks, so that the counter on disk is always at
  // or past every number in use (a stopped import leaves a gap, never a
  // number given twice); at the end it is set to the last number used.
  qint64 last = readLastQuestionNumber(current.subjectConfig);
  qint64 reserved = last;
  for (t.goFirstRecord(); !t.isPastLast(); t.selectTable(kSourceAlias), t.skipRecords(1)) {
    report(progress, done++, total);
    std::vector<Value> values;
    values.reserve(kQuestionFieldCount);
    for (int f = 1; f <= kQuestionFieldCount; ++f) {
      const Value v = t.readField(f);
      if (f == 8 || f == 11) values.emplace_back(v.toInteger());
      else if (f == 13) values.emplace_back(v.toBool());
      else values.emplace_back(v.toText());
    }
    const QString key = duplicateKey(values[11].toText(), values[3].toText());
    if (present.contains(key)) continue;
    const QString sourceDocument = values[4].toText();
    if (!isPlainDocumentName(sourceDocument) || !folderInside) continue;
    const QString sourcePath = documentPath(source.questionFolder, sourceDocument);
    if (files::isLink(sourcePath) && !files::liesWithin(sourcePath, sourceBank)) continue;

    const qint64 number = firstFreeQuestionNumber(current.questionFolder, last + 1);
    if (number > reserved) {
      if (!writeLastQuestionNumber(current.subjectConfig, number - 1 + kNumberBlock)) break;
      reserved = number - 1 + kNumberBlock;
    }
    const QString newName = documentName(number);
    const QString target = documentPath(current.questionFolder, newName);
    // The document first, then the record: no record names a missing document.
    if (!files::copyToNewFile(sourcePath, target)) continue;
    values[4] = Value(newName);
    t.selectTable(kCurrentAlias);
    if (!t.appendRecord(values)) {
      files::deleteFile(target);
      continue;
    }
    last = number;
    present.insert(key);
    ++count;
  }
  if (reserved != last) writeLastQuestionNumber(current.subjectConfig, last);
  report(progress, total, total);
  return finish(Outcome::Done, count);
}

}  // namespace quorlin::bank
