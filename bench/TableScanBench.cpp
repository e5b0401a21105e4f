// A bank's question table (100,000 records unless --questions N says
// otherwise) as the windows use it: every query opens the table, scans it
// and closes it again, and the list's bulk operations rewrite one field
// over the whole table.
//  - reopening and scanning the unchanged table, against a bare SQLite scan
//    of the same file (every column of every record read once): target
//    50 ms and at most 3 times the bare scan;
//  - 全部取消 (选中 cleared where set) and 提取次数清0 (次数 set to 0 on every
//    record): target 200 ms each until the window goes on, and until the
//    file holds the change at most 1.2 times a plain SQLite UPDATE of the
//    same records on a connection of the same settings;
//  - opening the table afresh as the program's own and as an import source
//    (SQLite's quick_check on top): no target.
// Run by hand: build/bench/bench_table_scan [--questions N]
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>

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

int kRecords = 100000;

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

// The column of the file that holds a field of the question table.
QByteArray columnOf(const QString& field) {
  const std::vector<FieldDef> fields = bank::questionTableFields();
  for (size_t i = 0; i < fields.size(); ++i)
    if (fields[i].name == field) return "f" + QByteArray::number(static_cast<int>(i) + 1);
  return QByteArray();
}

// The same change as a plain UPDATE on a connection of its own, opened
// beforehand with the engine's settings; the median time until it is
// committed, each run after `prepare` has reached the file.
double plainUpdate(const QString& path, const char* sql, const std::function<void()>& prepare, int rounds = 9) {
  std::vector<double> ms;
  QElapsedTimer timer;
  for (int i = 0; i < rounds; ++i) {
    prepare();
    tables().settle();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return -1;
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    timer.start();
    const bool ok = sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    ms.push_back(timer.nsecsElapsed() / 1e6);
    sqlite3_close(db);
    if (!ok) return -1;
  }
  return median(ms);
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--questions") == 0) kRecords = std::max(1, std::atoi(argv[i + 1]));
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
  const QByteArray size = QStringLiteral("%1 records").arg(kRecords).toUtf8();
  const char* label = size.constData();

  const double bare = timed([&] { bareScan(path); });
  const ConditionRoutine algebra = textEquals(bank::kCourse, QStringLiteral("代数"));
  int counted = 0;
  const double reopen = timed([&] {
    t.openTable(path);
    counted = t.countMatching(algebra);
    t.closeTable();
  });
  if (counted != kRecords) std::fprintf(stderr, "scanned %d records\n", counted);
  std::printf("reopen and scan of the unchanged table, %s: %.1f ms (target 50 ms)\n", label, reopen);
  std::printf("bare SQLite scan of the same file, %s:      %.1f ms; ratio %.2f (target at most 3)\n", label, bare,
              reopen / bare);

  // 全部取消: the marks of the last paper (every 11th question) cleared.
  const ConditionRoutine checked = [](const Record& r) { return r.field(bank::kChecked).toBool(); };
  const ConditionRoutine everyEleventh = [](const Record& r) {
    return r.field(bank::kDocument).toText().section(QLatin1Char('.'), 0, 0).toInt() % 11 == 0;
  };
  double stored = 0;
  const auto markEleventh = [&] {
    t.openTable(path);
    t.replaceMatching(everyEleventh, {{bank::kChecked, Value(true)}});
    t.closeTable();
  };
  const double clearMarks = timed(
      [&] {
        t.openTable(path);
        t.replaceMatching(checked, {{bank::kChecked, Value(false)}});
        t.closeTable();
      },
      markEleventh, 9, &stored);
  const QByteArray checkedColumn = columnOf(bank::kChecked);
  const QByteArray clearSql = "UPDATE edb_records SET " + checkedColumn + " = 0 WHERE " + checkedColumn + " <> 0";
  const double plainClear = plainUpdate(path, clearSql.constData(), markEleventh);
  std::printf("全部取消, %s (%d marked): %.1f ms (target 200 ms); in the file after %.1f ms\n", label,
              kRecords / 11, clearMarks, stored);
  std::printf("  a plain SQLite UPDATE of the same records: %.1f ms; ratio %.2f (target at most 1.2)\n", plainClear,
              stored / plainClear);

  // 提取次数清0: 次数 of every record to 0, six in seven of them not 0 before.
  const ValueRoutine spread = [](const Record& r) {
    return Value(r.field(bank::kDocument).toText().section(QLatin1Char('.'), 0, 0).toInt() % 7);
  };
  const auto spreadCounts = [&] {
    t.openTable(path);
    t.replaceMatching(anyRecord(), {{bank::kDrawCount, spread}});
    t.closeTable();
  };
  const double resetCounts = timed(
      [&] {
        t.openTable(path);
        t.replaceMatching(anyRecord(), {{bank::kDrawCount, Value(0)}});
        t.closeTable();
      },
      spreadCounts, 9, &stored);
  const QByteArray countColumn = columnOf(bank::kDrawCount);
  const QByteArray resetSql = "UPDATE edb_records SET " + countColumn + " = 0 WHERE " + countColumn + " <> 0";
  const double plainReset = plainUpdate(path, resetSql.constData(), spreadCounts);
  std::printf("提取次数清0, %s: %.1f ms (target 200 ms); in the file after %.1f ms\n", label, resetCounts, stored);
  std::printf("  a plain SQLite UPDATE of the same records: %.1f ms; ratio %.2f (target at most 1.2)\n", plainReset,
              stored / plainReset);

  // A small change of another table (the paper) made while the question
  // table's large change is still on its way waits for it: the files then
  // hold the changes in the order they were made.
  const QString paperPath = dir.filePath(QStringLiteral("试卷.edb"));
  if (!TableEngine::createTable(paperPath, {{QStringLiteral("名称"), kText, 20}, {QStringLiteral("数量"), kInteger, 0}}) ||
      !t.openTable(paperPath, QStringLiteral("试卷")) || !t.appendRecord({QStringLiteral("试卷"), 0}))
    return 1;
  t.closeTable();
  int paperCount = 0;
  const auto paperChange = [&] {
    t.openTable(paperPath, QStringLiteral("试卷"));
    t.writeField(2, Value(++paperCount));
    t.closeTable();
  };
  const double paperAlone = timed(paperChange);
  std::vector<double> behind;
  for (int i = 0; i < 5; ++i) {
    spreadCounts();
    t.settle();
    t.openTable(path);
    t.replaceMatching(anyRecord(), {{bank::kDrawCount, Value(0)}});
    t.closeTable();
    timer.start();
    paperChange();
    behind.push_back(timer.nsecsElapsed() / 1e6);
    t.settle();
  }
  std::printf("a small change of another table, %s: %.1f ms alone, %.1f ms right after 提取次数清0 (no target)\n",
              label, paperAlone, median(behind));

  // The first opening, when nothing of the table is kept: as the program's
  // own table, and as an import source, which SQLite checks page by page.
  t.closeAllTables();
  t.settle();
  const double ownOpen = timed([&] {
    TableEngine::forgetKeptRecords(path);
    t.openTable(path);
    t.closeTable();
  });
  const double outsideOpen = timed([&] {
    TableEngine::forgetKeptRecords(path);
    t.openOutsideTable(path);
    t.closeTable();
  });
  std::printf("first opening, %s: %.1f ms as our own table, %.1f ms as an import source (quick_check %+.1f ms)\n",
              label, ownOpen, outsideOpen, outsideOpen - ownOpen);
  t.closeAllTables();
  return 0;
}
