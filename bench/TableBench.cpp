// The table engine on a generated question table of 100,000 records (or
// --questions N). Targets at 100,000: a whole-table find and a count with a
// text condition 30 ms each, 次数 + 1 on every record 1 s, opening and
// closing the table 50 ms.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bank/BankLayout.h"
#include "platform/table/Conditions.h"
#include "platform/table/TableEngine.h"

using namespace quorlin;
using namespace quorlin::table;

namespace {

// Number of records in the generated table. main may replace it from --questions before anything
// is generated, and never lets it go below 1.
int kRecords = 100000;
QString tablePath;

// Every row on the generated table names its size.
void label(benchmark::State& state) { state.SetLabel(QStringLiteral("%1 records").arg(kRecords).toStdString()); }

// Builds record i in the question table's field order. Values cycle with i, so at 100,000 records
// each of the 500 knowledge point texts occurs 200 times. The document name i + 1 is unique, from
// 1.doc up to kRecords.doc.
std::vector<Value> questionRecord(int i) {
  const QString preview = QStringLiteral("已知集合A等于一到十之间的偶数集合求满足条件的集合B的个数第%1题").arg(i);
  return {QStringLiteral("课程%1").arg(i % 5),
          QStringLiteral("第%1章").arg(i % 20),
          QStringLiteral("第%1节").arg(i % 60),
          QStringLiteral("知识点%1").arg(i % 500),
          QStringLiteral("%1.doc").arg(i + 1),
          QStringLiteral("题型%1").arg(i % 6),
          QStringLiteral("高一"),
          i % 5,
          QStringLiteral("张老师"),
          QStringLiteral("课本"),
          0,
          preview,
          false};
}

// Creates the table, fills it and closes it, so the benchmarks open it from its file. The first
// failing step makes it return false.
bool generate(const QString& path) {
  if (!TableEngine::createTable(path, bank::questionTableFields()) || !tables().openTable(path)) return false;
  for (int i = 0; i < kRecords; ++i)
    if (!tables().appendRecord(questionRecord(i))) return false;
  tables().closeAllTables();
  return true;
}

// Opens the generated table once and reads it in, so find, count and replace time work on records
// already read. Later calls return at once while a table is current.
void openLoaded() {
  if (tables().hasCurrentTable()) return;
  tables().openTable(tablePath);
  tables().readField(1);  // reads the records in
}

void BM_FindTextEquals(benchmark::State& state) {
  openLoaded();
  // Only the last appended record holds kRecords.doc, so the find walks the whole table. It is
  // reported as an error unless it matches at record number kRecords.
  const ConditionRoutine last = textEquals(bank::kDocument, QStringLiteral("%1.doc").arg(kRecords));
  label(state);
  for (auto _ : state) {
    tables().goFirstRecord();
    if (!tables().findNextMatching(last) || tables().recordNumber() != kRecords) state.SkipWithError("not found");
  }
}
BENCHMARK(BM_FindTextEquals)->Unit(benchmark::kMillisecond);

void BM_CountMatching(benchmark::State& state) {
  openLoaded();
  // 知识点7 is on the records with i % 500 == 7, which is 200 records at 100,000, matching kRecords /
  // 500.
  const ConditionRoutine point = textEquals(bank::kKnowledgePoint, QStringLiteral("知识点7"));
  label(state);
  for (auto _ : state)
    if (tables().countMatching(point) != kRecords / 500) state.SkipWithError("wrong count");
}
BENCHMARK(BM_CountMatching)->Unit(benchmark::kMillisecond);

void BM_ReplaceDrawCount(benchmark::State& state) {
  openLoaded();
  label(state);
  // Each iteration adds 1 to 次数 on every record, so the counts keep growing from one iteration to
  // the next. The fixed 5 iterations bound that rise.
  for (auto _ : state)
    if (tables().replaceMatching(anyRecord(), {{bank::kDrawCount, addToNumber(bank::kDrawCount, 1)}}) != kRecords)
      state.SkipWithError("replace failed");
}
BENCHMARK(BM_ReplaceDrawCount)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OpenClose(benchmark::State& state) {
  // Closes the table that openLoaded left current, so every iteration times a full open and close
  // from the file.
  tables().closeAllTables();
  label(state);
  for (auto _ : state) {
    if (!tables().openTable(tablePath)) state.SkipWithError("open failed");
    tables().closeTable();
  }
}
BENCHMARK(BM_OpenClose)->Unit(benchmark::kMillisecond);

// Opening, reading the records in (first use) and closing.
void BM_OpenReadClose(benchmark::State& state) {
  tables().closeAllTables();
  label(state);
  for (auto _ : state) {
    tables().openTable(tablePath);
    // DoNotOptimize keeps the read from being dropped. The read is what makes this differ from
    // BM_OpenClose.
    benchmark::DoNotOptimize(tables().readField(1));
    tables().closeTable();
  }
}
BENCHMARK(BM_OpenReadClose)->Unit(benchmark::kMillisecond);

// An import's pattern: records appended one at a time, each its own write.
void BM_Append10000(benchmark::State& state) {
  // Each round creates a new file named by the round counter, so appends never land on an earlier
  // round's records. QTemporaryDir removes the folder when it goes out of scope.
  QTemporaryDir dir;
  int round = 0;
  for (auto _ : state) {
    const QString path = dir.filePath(QStringLiteral("导入%1").arg(++round));
    TableEngine::createTable(path, bank::questionTableFields());
    tables().openTable(path, QStringLiteral("导入"));
    for (int i = 0; i < 10000; ++i) tables().appendRecord(questionRecord(i));
    tables().closeTable();
  }
}
BENCHMARK(BM_Append10000)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
  // --questions N is ours; the rest goes to the benchmark library.
  std::vector<char*> rest;
  // Starts at 0 so argv[0] stays first for the benchmark library. If --questions comes last with
  // no value, it is passed on unchanged.
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--questions") == 0 && i + 1 < argc) {
      // atoi gives 0 on text that is not a number, which the clamp turns into 1.
      kRecords = std::max(1, std::atoi(argv[++i]));
      continue;
    }
    rest.push_back(argv[i]);
  }
  argc = static_cast<int>(rest.size());
  argv = rest.data();
  benchmark::Initialize(&argc, argv);
  // dir must outlive every benchmark, because the generated table lives in it. Tables are closed
  // at the end of main, before dir removes the folder.
  QTemporaryDir dir;
  tablePath = dir.filePath(QStringLiteral("数学"));
  QElapsedTimer timer;
  timer.start();
  if (!generate(tablePath)) {
    std::fprintf(stderr, "could not generate the question table\n");
    return 1;
  }
  std::printf("generated %d records in %lld ms\n", kRecords, static_cast<long long>(timer.elapsed()));
  benchmark::RunSpecifiedBenchmarks();
  tables().closeAllTables();
  benchmark::Shutdown();
  return 0;
}
