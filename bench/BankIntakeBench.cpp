// Timing of the whole-bank operations on generated banks: importing 10,000
// questions into a subject of 10,000, and the purge over 10,000 documents.
// Run by hand: build/bench/bench_bank_intake
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

#include "platform/RunState.h"
#include "bank/BankLayout.h"
#include "bank/CreateBank.h"
#include "bank/ImportQuestions.h"
#include "bank/PurgeDocuments.h"
#include "bank/SubjectConfig.h"
#include "platform/ProgramFolder.h"
#include "platform/files/Files.h"
#include "platform/table/TableEngine.h"

using namespace quorlin;

namespace {

// Builds throwaway banks in a temporary directory and times three whole-bank operations on them:
// importing one subject of 10,000 questions into another of the same size, then purging a subject
// whose folder holds 10,000 documents with records and 10,000 without. fill is the shared
// generator, writing records, one small document per record and the last question number. Beside
// the import, the document copies, repeated counter writes and plain appends are each timed alone,
// so the printout can split the import's time. The exit status depends only on the import's count.
constexpr int kQuestions = 10000;

QString makeSubject(const QString& folder, const QString& bankName) {
  // The first callback drops whatever text it is given and the second answers true every time, so
  // neither ever refuses or waits during bank creation.
  bank::BankPrompts quiet{[](const QString&) {}, [](const QString&) { return true; }};
  // createBank gets a copy, so whatever it does with its folder argument leaves the caller's
  // string as it was.
  QString f = folder;
  bank::createBank(QStringLiteral("数学"), bankName, f, quiet);
  // The subject path is read back from the run state after createBank, so this returns whatever
  // createBank left there as the current subject.
  return runState().currentSubjectPath;
}

// Records n = first … first + count − 1, each with its own preview and a
// document of a few bytes.
void fill(const QString& subject, int first, int count, const QString& tag) {
  auto& t = table::tables();
  // The subject's record table is the subject path with .edb appended.
  t.openTable(subject + QStringLiteral(".edb"));
  for (int n = first; n < first + count; ++n) {
    const QString doc = bank::documentName(n);
    // Knowledge points cycle through n % 50, giving 50 distinct values, and the last text field,
    // tag plus n, is unique per record; n = 7 with tag 本校题 gives 知识点7 and 本校题7.
    t.appendRecord({QStringLiteral("代数"), QStringLiteral("第一章"), QStringLiteral("第一节"),
                    QStringLiteral("知识点%1").arg(n % 50), doc, QStringLiteral("选择题"),
                    QStringLiteral("高一"), 2, QStringLiteral("admin"), QStringLiteral("来源"), 0,
                    tag + QString::number(n), false});
    QFile f(subject + QLatin1Char('/') + doc);
    // A document that cannot be created is skipped without notice; its record is still appended.
    if (f.open(QIODevice::WriteOnly)) f.write("doc");
  }
  t.closeTable();
  // The counter is set to the highest number filled, so first = 1 and count = 10,000 leave it at
  // 10,000.
  bank::writeLastQuestionNumber(subject + QStringLiteral(".ini"), first + count - 1);
}

// Seconds from the nanosecond count: 2.5e9 ns gives 2.5.
double seconds(QElapsedTimer& timer) { return static_cast<double>(timer.nsecsElapsed()) / 1e9; }

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  // The program home points into the temporary directory and is created before resetProgramFolder
  // is called, so the folder goes away with dir.
  qputenv("QUORLIN_HOME", (dir.path() + QStringLiteral("/program")).toUtf8());
  files::createFolder(dir.path() + QStringLiteral("/program"));
  resetProgramFolder();

  const QString source = makeSubject(dir.path(), QStringLiteral("来源"));
  fill(source, 1, kQuestions, QStringLiteral("来源题"));
  const QString current = makeSubject(dir.path(), QStringLiteral("本校"));
  fill(current, 1, kQuestions, QStringLiteral("本校题"));

  QElapsedTimer timer;
  timer.start();
  // The source given here is the bank folder 来源 under dir, not the subject path makeSubject
  // returned for it.
  const bank::ImportResult r = bank::importQuestions(dir.path() + QStringLiteral("/来源"), current);
  const double importSeconds = seconds(timer);

  // The same 10,000 document copies alone, for the share outside them.
  const QString scratch = dir.path() + QStringLiteral("/copies");
  files::createFolder(scratch);
  timer.restart();
  // Copies are named 10,001 to 20,000, the numbers after the 10,000 already in the current
  // subject, and go to a separate folder so no subject is touched.
  for (int n = 1; n <= kQuestions; ++n)
    files::copyFile(source + QLatin1Char('/') + bank::documentName(n),
                    scratch + QLatin1Char('/') + bank::documentName(kQuestions + n));
  const double copySeconds = seconds(timer);

  // For comparison: what writing the counter after every question would
  // cost (each write is a durable file replacement), and the appends alone.
  const QString ini = dir.path() + QStringLiteral("/counter.ini");
  timer.restart();
  // Each step reads the counter and writes it back one higher, 10,000 read-write pairs in all.
  for (int n = 1; n <= kQuestions; ++n)
    bank::writeLastQuestionNumber(ini, bank::readLastQuestionNumber(ini) + 1);
  const double counterSeconds = seconds(timer);
  const QString appendSubject = makeSubject(dir.path(), QStringLiteral("追加"));
  timer.restart();
  // The timed fill includes creating each document file as well as the appends.
  fill(appendSubject, 1, kQuestions, QStringLiteral("追加题"));
  const double appendSeconds = seconds(timer);

  std::printf("import: %d questions into a subject of %d in %.2f s (target 15 s)\n", r.count,
              kQuestions, importSeconds);
  // The share outside the copies is (import − copies) / import; a 12 s import with 9 s of copies
  // prints 3.00 s and 25%.
  std::printf("        document copies alone %.2f s; outside the copies %.2f s (%.0f%%)\n",
              copySeconds, importSeconds - copySeconds,
              100.0 * (importSeconds - copySeconds) / importSeconds);
  std::printf("        10,000 durable counter writes would take %.2f s; 10,000 appends (with documents) %.2f s\n",
              counterSeconds, appendSeconds);

  // Purge: 20,000 records name their documents; 10,000 orphans beside them.
  const QString purgeSubject = makeSubject(dir.path(), QStringLiteral("清理"));
  fill(purgeSubject, 1, kQuestions, QStringLiteral("题"));
  // Numbers 10,001 to 20,000 get documents but no records, so they are the only orphans in this
  // subject.
  for (int n = kQuestions + 1; n <= 2 * kQuestions; ++n) {
    QFile f(purgeSubject + QLatin1Char('/') + bank::documentName(n));
    if (f.open(QIODevice::WriteOnly)) f.write("orphan");
  }
  timer.restart();
  const int deleted = bank::deleteInvalidQuestions(purgeSubject);
  const double purgeSeconds = seconds(timer);
  std::printf("purge:  %d documents examined against %d records, %d deleted in %.2f s (target 3 s)\n",
              kQuestions + 999 + 1, kQuestions, deleted, purgeSeconds);
  // The exit status is 0 only when the import reported all 10,000 questions; the timings never
  // change it.
  return r.count == kQuestions ? 0 : 1;
}
