// A bank's question table of 100,000 records as the windows use it: every
// query opens the table, scans it and closes it again, and the list's bulk
// operations rewrite one field over the whole table.
//  - reopening and scanning the unchanged table, against a bare SQLite scan
//    of the same file (every column of every record read once): target
//    50 ms and at most 3 times the bare scan;
//  - 全部取消 (选中 cleared where set) and 提取次数清0 (次数 set to 0 on every
//    record): target 200 ms each.
// Run by hand: build/bench/bench_table_scan
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "bank/BankLayout.h"
#include "platform/table/Conditions.h"
#include "platform/table/TableEngine.h"

using namespace quorlin;
using namespace quorlin::table;

namespace {

constexpr int kRecords = 100000;

std::vector<Value> questionRecord(int n) {
  return {QStringLiteral("代数"), QStringLiteral("第%1章").arg(n % 12), QStringLiteral("第%1节").arg(n % 5),
          QStringLiteral("知识点%1").arg(n % 50), bank::documentName(n), QStringLiteral("选择题"),
          QStringLiteral("高一"), n % 5, QStringLiteral("admin"), QStringLiteral("课本第%1页").arg(n % 300), n % 7,
          QStringLiteral("已知函数f(x)=x²+%1x，求f(x)的最小值及取得最小值时x的取值").arg(n), n % 11 == 0};
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The median time of the work, each run after the preparation has reached
// the file (large changes are written beside the caller). With `stored`,
// also the median time until the work itself has reached the file.
double timed(const std::function<void()>& work, const std::function<void()>& prepare = {}, int rounds = 7,
             double* stored = nullptr) {
  std::vector<double> ms, inFile;
  QElapsedTimer timer;
  for (int i = 0; i < rounds; ++i) {
    if (prepare) prepare();
    tables().settle();
    timer.start();
    work();
    ms.push_back(timer.nsecsElapsed() / 1e6);
    tables().settle();
    inFile.push_back(timer.nsecsElapsed() / 1e6);
  }
  if (stored) *stored = median(inFile);
  return median(ms);
}

// Every column of every record, in record order, as a reader of the file
// with nothing of its own would do it.
long long bareScan(const QString& path) {
  sqlite3* db = nullptr;
  long long seen = 0;
  if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    QByteArray sql = "SELECT id, deleted";
    for (int i = 1; i <= bank::kQuestionFieldCount; ++i) sql += ", f" + QByteArray::number(i);
    sql += " FROM edb_records ORDER BY id";
    sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    while (st && sqlite3_step(st) == SQLITE_ROW) {
      for (int c = 0; c < 2 + bank::kQuestionFieldCount; ++c) {
        if (sqlite3_column_type(st, c) == SQLITE_TEXT) {
          sqlite3_column_text16(st, c);
          seen += sqlite3_column_bytes16(st, c);
        } else {
          seen += sqlite3_column_int64(st, c);
        }
      }
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return seen;
}

}  // namespace

int main() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("数学.edb"));
  TableEngine& t = tables();
  QElapsedTimer timer;
  timer.start();
  if (!TableEngine::createTable(path, bank::questionTableFields()) || !t.openTable(path)) return 1;
  for (int n = 1; n <= kRecords; ++n)
    if (!t.appendRecord(questionRecord(n))) return 1;
  t.closeAllTables();
  std::printf("generated %d records in %lld ms\n", kRecords, static_cast<long long>(timer.elapsed()));

  const double bare = timed([&] { bareScan(path); });
  const ConditionRoutine algebra = textEquals(bank::kCourse, QStringLiteral("代数"));
  int counted = 0;
  const double reopen = timed([&] {
    t.openTable(path);
    counted = t.countMatching(algebra);
    t.closeTable();
  });
  if (counted != kRecords) std::fprintf(stderr, "scanned %d records\n", counted);
  std::printf("reopen and scan of the unchanged table: %.1f ms (target 50 ms)\n", reopen);
  std::printf("bare SQLite scan of the same file:      %.1f ms; ratio %.2f (target at most 3)\n", bare,
              reopen / bare);

  // 全部取消: the marks of the last paper (every 11th question) cleared.
  const ConditionRoutine checked = [](const Record& r) { return r.field(bank::kChecked).toBool(); };
  const ConditionRoutine everyEleventh = [](const Record& r) {
    return r.field(bank::kDocument).toText().section(QLatin1Char('.'), 0, 0).toInt() % 11 == 0;
  };
  double stored = 0;
  const double clearMarks = timed(
      [&] {
        t.openTable(path);
        t.replaceMatching(checked, {{bank::kChecked, Value(false)}});
        t.closeTable();
      },
      [&] {
        t.openTable(path);
        t.replaceMatching(everyEleventh, {{bank::kChecked, Value(true)}});
        t.closeTable();
      },
      5, &stored);
  std::printf("全部取消 over %d records (%d marked): %.1f ms (target 200 ms); in the file after %.1f ms\n", kRecords,
              kRecords / 11, clearMarks, stored);

  // 提取次数清0: 次数 of every record to 0, six in seven of them not 0 before.
  const ValueRoutine spread = [](const Record& r) {
    return Value(r.field(bank::kDocument).toText().section(QLatin1Char('.'), 0, 0).toInt() % 7);
  };
  const double resetCounts = timed(
      [&] {
        t.openTable(path);
        t.replaceMatching(anyRecord(), {{bank::kDrawCount, Value(0)}});
        t.closeTable();
      },
      [&] {
        t.openTable(path);
        t.replaceMatching(anyRecord(), {{bank::kDrawCount, spread}});
        t.closeTable();
      },
      5, &stored);
  std::printf("提取次数清0 over %d records: %.1f ms (target 200 ms); in the file after %.1f ms\n", kRecords, resetCounts,
              stored);
  t.closeAllTables();
  return 0;
}
