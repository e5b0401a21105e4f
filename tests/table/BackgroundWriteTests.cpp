// Changes of many records are made in memory at once and written into the
// file on a thread of their own: the file ends up holding exactly what the
// engine shows, the table stays usable meanwhile, and a write that fails is
// reported and never taken for done.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <sqlite3.h>

#include <future>
#include <memory>

#include "platform/table/BackgroundWrite.h"
#include "platform/table/Conditions.h"
#include "platform/table/TableEngine.h"
#include "support/SqlFile.h"
#include "support/TestFolders.h"

using namespace quorlin;
using namespace quorlin::table;

using quorlin::testsupport::sqlNumber;

namespace {

// Comfortably above the size from which writes leave the caller's thread.
constexpr int kRecords = 6000;

QString makeTable(testsupport::ProgramFolderFixture& folder, const QString& name) {
  const QString path = folder.makeFolder(QStringLiteral("后台")) + QLatin1Char('/') + name;
  EXPECT_TRUE(TableEngine::createTable(path, {{"名称", kText, 20}, {"数量", kInteger, 0}, {"选中", kLogical, 0}}));
  std::vector<std::vector<Value>> records;
  for (int i = 0; i < kRecords; ++i) records.push_back({QStringLiteral("记录%1").arg(i), i % 5, false});
  EXPECT_TRUE(tables().openTable(path));
  EXPECT_TRUE(tables().replaceAllRecords(records));
  tables().closeAllTables();
  EXPECT_TRUE(tables().settle());
  return path;
}


// Another program holding the file's write lock.
struct WriteLock {
  sqlite3* db = nullptr;
  explicit WriteLock(const QString& path) {
    sqlite3_open(path.toUtf8().constData(), &db);
    held = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  ~WriteLock() {
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  bool held = false;
};

// Whoever the end of a write is told to must find it done: the engine takes
// up ended writes only when told, and a write found still running then
// would wait unreported until the next table is opened.
TEST(BackgroundWrite, IsDoneForWhomeverItsEndIsToldTo) {
  for (const bool succeeds : {true, false}) {
    std::promise<void> go;
    std::shared_future<void> started = go.get_future().share();
    std::promise<bool> told;
    BackgroundWrite write;
    write = BackgroundWrite(
        [started, succeeds] {
          started.wait();
          return succeeds;
        },
        [&] { told.set_value(write.done()); });
    EXPECT_FALSE(write.done());
    go.set_value();
    EXPECT_TRUE(told.get_future().get()) << succeeds;
    EXPECT_EQ(write.take(), succeeds);
    EXPECT_FALSE(write.pending());
  }
}

TEST(BackgroundWrite, TheFileEndsUpHoldingWhatTheEngineShowed) {
  testsupport::ProgramFolderFixture folder;
  const QString path = makeTable(folder, QStringLiteral("题库.edb"));

  // Reset, then list again at once, as the workbench does: the second
  // opening takes up the records while their write may still go on.
  ASSERT_TRUE(tables().openTable(path));
  EXPECT_EQ(tables().replaceMatching([](const Record& r) { return r.field(2).toNumber() != 0; }, {{"数量", Value(0)}}),
            kRecords / 5 * 4);
  tables().closeTable();
  ASSERT_TRUE(tables().openTable(path));
  EXPECT_EQ(tables().countMatching(numberEquals("数量", 0)), kRecords);
  // A second change of every record waits for the first and goes after it.
  EXPECT_EQ(tables().replaceMatching(anyRecord(), {{"数量", addToNumber("数量", 2)}}), kRecords);
  EXPECT_EQ(tables().replaceMatching(anyRecord(), {{"选中", Value(true)}}), kRecords);
  // A small write right after waits too, and lands on the right record.
  ASSERT_TRUE(tables().goToRecord(10));
  ASSERT_TRUE(tables().writeField("名称", QStringLiteral("改过")));
  tables().closeAllTables();

  ASSERT_TRUE(tables().settle());
  // Settled and closed, the table is whole in its own file again: read
  // without its log, it holds every change.
  const QString alone = QStringLiteral("file:") + path + QStringLiteral("?immutable=1");
  EXPECT_EQ(sqlNumber(alone, "SELECT count(*) FROM edb_records WHERE f2 = 2 AND f3 = 1"), kRecords);
  EXPECT_EQ(sqlNumber(alone, "SELECT id FROM edb_records WHERE f1 = '改过'"), 10);
}

TEST(BackgroundWrite, ReplacedRecordsKeepTheirNumbersInTheFile) {
  testsupport::ProgramFolderFixture folder;
  const QString path = makeTable(folder, QStringLiteral("抽题.edb"));
  std::vector<std::vector<Value>> records;
  for (int i = 0; i < kRecords / 2; ++i) records.push_back({QStringLiteral("新%1").arg(i), i, i % 2 == 0});
  ASSERT_TRUE(tables().openTable(path));
  ASSERT_TRUE(tables().replaceAllRecords(records));
  EXPECT_EQ(tables().recordCount(), kRecords / 2);
  // Record 7 of the engine is record 7 of the file, written or not yet.
  ASSERT_TRUE(tables().goToRecord(7));
  ASSERT_TRUE(tables().writeField("数量", Value(700)));
  tables().closeAllTables();
  ASSERT_TRUE(tables().settle());
  EXPECT_EQ(sqlNumber(path, "SELECT count(*) FROM edb_records"), kRecords / 2);
  EXPECT_EQ(sqlNumber(path, "SELECT f2 FROM edb_records WHERE f1 = '新6'"), 700);
  EXPECT_EQ(sqlNumber(path, "SELECT count(*) FROM edb_records WHERE f3 = 1"), kRecords / 4);
  EXPECT_EQ(sqlNumber(path, "SELECT max(id) FROM edb_records"), kRecords / 2);
}

// Records handed over one after another become the table's records where
// they stand, fitted to their fields, and its write reads them there: the
// changes made right after, while that write may still go on, reach the
// file after it and only once.
TEST(BackgroundWrite, RecordsHandedOverFlatReachTheFileAndLaterChangesFollow) {
  testsupport::ProgramFolderFixture folder;
  const QString path = makeTable(folder, QStringLiteral("平铺.edb"));
  ASSERT_TRUE(tables().openTable(path));
  EXPECT_FALSE(tables().replaceAllRecords(BigVector<Value>(3), 2));
  EXPECT_EQ(tables().recordCount(), kRecords);

  // 名称 and 数量 of each record (数量 as text); 选中 is left out.
  BigVector<Value> values;
  for (int i = 0; i < kRecords; ++i) {
    values.emplace_back(QStringLiteral("新%1").arg(i));
    values.emplace_back(QString::number(i));
  }
  values[0] = Value(QStringLiteral("一二三四五六七八九十十一"));  // 24 GBK bytes into 20
  ASSERT_TRUE(tables().replaceAllRecords(std::move(values), 2));
  EXPECT_EQ(tables().recordCount(), kRecords);
  EXPECT_EQ(tables().readField("名称").toText(), QStringLiteral("一二三四五六七八九十"));
  ASSERT_TRUE(tables().goToRecord(3));
  EXPECT_EQ(tables().readField("数量").kind(), Value::Kind::Integer);
  EXPECT_EQ(tables().readField("选中").kind(), Value::Kind::Logical);

  EXPECT_EQ(tables().replaceMatching(anyRecord(), {{"数量", addToNumber("数量", 1)}}), kRecords);
  ASSERT_TRUE(tables().goToRecord(5));
  ASSERT_TRUE(tables().writeField("选中", Value(true)));
  tables().closeAllTables();
  ASSERT_TRUE(tables().settle());

  EXPECT_EQ(sqlNumber(path, "SELECT count(*) FROM edb_records"), kRecords);
  EXPECT_EQ(sqlNumber(path, "SELECT sum(f2) FROM edb_records"), 1LL * kRecords * (kRecords + 1) / 2);
  EXPECT_EQ(sqlNumber(path, "SELECT id FROM edb_records WHERE f1 = '一二三四五六七八九十'"), 1);
  EXPECT_EQ(sqlNumber(path, "SELECT id FROM edb_records WHERE f1 = '新4' AND f2 = 5 AND f3 = 1"), 5);
  EXPECT_EQ(sqlNumber(path, "SELECT count(*) FROM edb_records WHERE f3 = 1"), 1);

  // Read afresh from the file, the table shows the same.
  TableEngine::forgetKeptRecords(path);
  ASSERT_TRUE(tables().openTable(path));
  ASSERT_TRUE(tables().goToRecord(kRecords));
  EXPECT_EQ(tables().readField("名称").toText(), QStringLiteral("新%1").arg(kRecords - 1));
  EXPECT_EQ(tables().readField("数量").toInteger(), kRecords);
  tables().closeAllTables();
}

TEST(BackgroundWrite, AFailedWriteIsReportedAndNeverTakenForDone) {
  testsupport::ProgramFolderFixture folder;
  const QString path = makeTable(folder, QStringLiteral("锁住.edb"));
  QStringList reported;
  tables().setWriteFailureReporter([&](const QString& table) { reported << table; });
  // Not left pointing at this test's list, however the test ends.
  const std::unique_ptr<void, void (*)(void*)> forget(&reported, [](void*) {
    tables().setWriteFailureReporter(nullptr);
    tables().closeAllTables();
  });

  {
    WriteLock other(path);
    ASSERT_TRUE(other.held);
    ASSERT_TRUE(tables().openTable(path));
    EXPECT_EQ(tables().replaceMatching(anyRecord(), {{"数量", Value(9)}}), kRecords);
    // Told from the message loop once the write has given up waiting.
    QElapsedTimer waited;
    waited.start();
    while (reported.isEmpty() && waited.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(QFileInfo(reported.front()).fileName(), QStringLiteral("锁住.edb"));
    // The records in memory are ahead of the file: nothing more is written
    // from them, even with the lock gone.
  }
  ASSERT_TRUE(tables().goToRecord(1));
  EXPECT_FALSE(tables().writeField("数量", Value(1)));
  EXPECT_EQ(tables().replaceMatching(anyRecord(), {{"数量", Value(3)}}), -1);
  EXPECT_FALSE(tables().settle());
  tables().closeAllTables();

  // Opened again, the table shows what its file holds, and takes writes.
  ASSERT_TRUE(tables().openTable(path));
  EXPECT_EQ(tables().countMatching(numberEquals("数量", 9)), 0);
  EXPECT_EQ(tables().replaceMatching(anyRecord(), {{"数量", Value(4)}}), kRecords);
  tables().closeAllTables();
  EXPECT_TRUE(tables().settle());
  EXPECT_EQ(sqlNumber(path, "SELECT count(*) FROM edb_records WHERE f2 = 4"), kRecords);
  EXPECT_EQ(reported.size(), 1);
}

TEST(BackgroundWrite, WaitingForAllWritesLeavesNoneRunning) {
  testsupport::ProgramFolderFixture folder;
  const QString path = makeTable(folder, QStringLiteral("等待.edb"));
  ASSERT_TRUE(tables().openTable(path));
  EXPECT_EQ(tables().replaceMatching(anyRecord(), {{"数量", Value(8)}}), kRecords);
  // What copying a table file waits for: its write is in the file.
  waitForBackgroundWrites();
  EXPECT_EQ(sqlNumber(path, "SELECT count(*) FROM edb_records WHERE f2 = 8"), kRecords);
  tables().closeAllTables();
  EXPECT_TRUE(tables().settle());
}

}  // namespace
