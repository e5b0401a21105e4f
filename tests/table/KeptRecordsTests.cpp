// The engine keeps the records of a closed table for its next opening only
// while the file is exactly as the engine left it: a file changed behind its
// back, replaced, restored or written by another connection is read again.
#include <gtest/gtest.h>

#include <QFile>

#include <sqlite3.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <functional>

#include "platform/table/BackgroundWrite.h"
#include "platform/table/Conditions.h"
#include "platform/table/KeptRecords.h"
#include "platform/table/TableEngine.h"
#include "platform/table/TableFile.h"
#include "support/CoarseTimeFolder.h"
#include "support/SqlFile.h"
#include "support/TestFolders.h"

using namespace quorlin;
using namespace quorlin::table;
using quorlin::testsupport::runSql;

using quorlin::testsupport::sqlNumber;

namespace {

QByteArray bytesOf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes the bytes into the file in place (same inode), then gives it back
// the modification time it had: a restore by a copy tool that keeps times.
void restoreInPlace(const QString& path, const QByteArray& bytes) {
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
  }
  const struct timespec times[2] = {st.st_atim, st.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

QStringList names() {
  QStringList out;
  for (tables().goFirstRecord(); !tables().isPastLast(); tables().skipRecords(1))
    out << tables().readField(1).toText();
  return out;
}

TEST(KeptRecords, AreReadAgainWhenTheFileChangesBehindTheEngine) {
  testsupport::ProgramFolderFixture folder;
  const QString dir = folder.makeFolder(QStringLiteral("表"));
  const QString path = dir + QStringLiteral("/题库.edb");
  ASSERT_TRUE(TableEngine::createTable(path, {{"名称", kText, 20}, {"数量", kInteger, 0}}));
  ASSERT_TRUE(tables().openTable(path));
  ASSERT_TRUE(tables().appendRecord({"一", 1}));
  ASSERT_TRUE(tables().appendRecord({"二", 2}));
  tables().closeAllTables();
  const QByteArray twoRecords = bytesOf(path);

  struct Case {
    const char* what;
    std::function<void()> change;
    QStringList expected;
  };
  const std::vector<Case> cases = {
      {"another connection writes while the engine has it closed",
       [&] { runSql(path, "UPDATE edb_records SET f1 = '改' WHERE id = 1"); }, {"改", "二"}},
      {"another connection writes while the engine has it open",
       [&] {
         ASSERT_TRUE(tables().openTable(path));
         runSql(path, "INSERT INTO edb_records(f1, f2) VALUES('外', 3)");
         tables().closeAllTables();
       },
       {"改", "二", "外"}},
      {"the old file restored in place with its old time", [&] { restoreInPlace(path, twoRecords); },
       {"一", "二"}},
      {"replaced by another file",
       [&] {
         const QString other = dir + QStringLiteral("/别的.edb");
         ASSERT_TRUE(TableEngine::createTable(other, {{"名称", kText, 20}, {"数量", kInteger, 0}}));
         runSql(other, "INSERT INTO edb_records(f1, f2) VALUES('新', 9)");
         ASSERT_TRUE(QFile::remove(path));
         ASSERT_TRUE(QFile::rename(other, path));
       },
       {"新"}},
      {"emptied by another connection", [&] { runSql(path, "DELETE FROM edb_records"); }, {}},
  };
  for (const Case& c : cases) {
    // The engine reads the table and keeps its records on closing.
    ASSERT_TRUE(tables().openTable(path)) << c.what;
    const QStringList before = names();
    tables().closeAllTables();
    c.change();
    ASSERT_TRUE(tables().openTable(path)) << c.what;
    EXPECT_EQ(names(), c.expected) << c.what << " (before: " << before.join(',').toStdString() << ")";
    tables().closeAllTables();
  }
  // The engine's own writes are kept, also across openings.
  ASSERT_TRUE(tables().openTable(path, QStringLiteral("甲")));
  ASSERT_TRUE(tables().appendRecord({"自己", 4}));
  EXPECT_EQ(tables().replaceMatching(anyRecord(), {{"数量", 5}}), 1);
  tables().closeAllTables();
  ASSERT_TRUE(tables().openTable(path));
  EXPECT_EQ(names(), QStringList{"自己"});
  tables().goFirstRecord();
  EXPECT_EQ(tables().readField(2).toInteger(), 5);
  tables().closeAllTables();
  TableEngine fresh;
  ASSERT_TRUE(fresh.openTable(path));
  EXPECT_EQ(fresh.readField(1).toText(), QStringLiteral("自己"));
  EXPECT_EQ(fresh.readField(2).toInteger(), 5);
}


// Where times are whole seconds, another connection's write through the log
// leaves the file's size, times and change counter as they were: only the
// kept connection can tell.
// A large bank closed last keeps the small tables closed before it (the
// draw table the next draw replaces), but never a second large one.
TEST(KeptRecords, ALargeTableClosedLastPushesOutOnlyAnotherLargeOne) {
  testsupport::ProgramFolderFixture folder;
  const QString dir = folder.makeFolder(QStringLiteral("保留"));
  struct Records {};
  struct Closing {
    const char* name;
    size_t values;
    bool keptAfterwards;
  };
  const std::vector<std::vector<Closing>> cases = {
      {{"抽题", 700000, true}, {"题库", 13000000, true}},
      {{"旧题库", 13000000, false}, {"抽题", 700000, true}, {"题库", 13000000, true}},
      {{"题库", 13000000, true}, {"目录", 500, true}},
  };
  for (const std::vector<Closing>& closings : cases) {
    KeptRecords<Records> kept;
    for (const Closing& c : closings) {
      const QString path = dir + QLatin1Char('/') + QString::fromUtf8(c.name) + QStringLiteral(".edb");
      if (!QFile::exists(path)) {
        ASSERT_TRUE(TableEngine::createTable(path, {{"名称", kText, 20}}));
      }
      std::unique_ptr<TableFile> file = TableFile::open(path);
      ASSERT_TRUE(file);
      kept.keep(path, {std::make_shared<Records>(), std::move(file)}, c.values);
    }
    for (const Closing& c : closings)
      EXPECT_EQ(kept.holds(dir + QLatin1Char('/') + QString::fromUtf8(c.name) + QStringLiteral(".edb")),
                c.keptAfterwards)
          << c.name << " of case " << (&closings - cases.data());
  }
}

TEST(KeptRecords, AreTakenOnlyWhileNoOtherConnectionHasWritten) {
  testsupport::CoarseTimeFolder coarse;
  if (!coarse.made()) GTEST_SKIP() << "needs root to mount a file system with whole-second times";
  const QString path = coarse.path() + QStringLiteral("/表.edb");
  ASSERT_TRUE(TableEngine::createTable(path, {{"名称", kText, 20}, {"数量", kInteger, 0}}));
  runSql(path, "INSERT INTO edb_records(f1, f2) VALUES('一', 2)");
  struct Records {
    int tag = 0;
  };
  KeptRecords<Records> kept;
  // A connection that writes the file and is kept: keeping folds its write
  // into the file, which takes the time of that moment.
  const auto keepOpened = [&](int tag) {
    std::unique_ptr<TableFile> file = TableFile::open(path);
    ASSERT_TRUE(file);
    const Value number(tag);
    ASSERT_TRUE(file->update(1, {2}, &number));
    kept.keep(path, {std::make_shared<Records>(Records{tag}), std::move(file)}, 1);
  };

  keepOpened(1);
  KeptRecords<Records>::Kept same = kept.take(path);
  ASSERT_TRUE(same);
  EXPECT_EQ(same.records->tag, 1);
  EXPECT_FALSE(kept.holds(path));
  same = {};

  int unseen = 0;  // rounds whose write left the stamp as it was
  for (int round = 0; round < 3; ++round) {
    testsupport::CoarseTimeFolder::startOfSecond();
    keepOpened(2);
    const TableStamp before = stampOf(path);
    // A second copy of the program: its write goes into the log, which
    // starts again from its beginning and keeps its size.
    runSql(path, "UPDATE edb_records SET f2 = f2 + 1");
    if (stampOf(path) != before) continue;  // the second turned meanwhile
    ++unseen;
    EXPECT_FALSE(kept.take(path)) << round;
  }
  EXPECT_GT(unseen, 0);

  keepOpened(3);
  kept.drop(path);
  EXPECT_FALSE(kept.take(path));
}

// A closed table opened again after another connection wrote its file shows
// what that connection wrote, and a later change of the program's adds to
// it instead of writing over it: with whole-second times, and with the
// table reopened while its own large write was still on its way.
TEST(KeptRecords, ShowWhatAnotherConnectionWroteAndChangeOnTopOfIt) {
  testsupport::CoarseTimeFolder coarse;
  if (!coarse.made()) GTEST_SKIP() << "needs root to mount a file system with whole-second times";
  const QString path = coarse.path() + QStringLiteral("/题库.edb");
  constexpr int kRecords = 6000;  // its changes are written beside the caller
  ASSERT_TRUE(TableEngine::createTable(path, {{"名称", kText, 20}, {"次数", kInteger, 0}, {"选中", kLogical, 0}}));
  std::vector<std::vector<Value>> records;
  for (int i = 0; i < kRecords; ++i) records.push_back({QStringLiteral("题%1").arg(i), 2, false});
  ASSERT_TRUE(tables().openTable(path));
  ASSERT_TRUE(tables().replaceAllRecords(records));
  tables().closeAllTables();
  ASSERT_TRUE(tables().settle());
  const auto firstCount = [&] {
    tables().goFirstRecord();
    return tables().readField(2).toInteger();
  };
  const auto addOne = [&] {
    return tables().replaceMatching(textEquals("名称", QStringLiteral("题0")), {{"次数", addToNumber("次数", 1)}});
  };

  // Changed and closed (kept), then written by another connection within
  // the second.
  int unseen = 0;  // rounds whose outside write left the stamp as it was
  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(tables().openTable(path));
    testsupport::CoarseTimeFolder::startOfSecond();
    EXPECT_EQ(addOne(), 1);
    tables().closeAllTables();
    const TableStamp before = stampOf(path);
    runSql(path, "UPDATE edb_records SET f2 = 500 WHERE id = 1");
    if (stampOf(path) == before) ++unseen;
    ASSERT_TRUE(tables().openTable(path));
    EXPECT_EQ(firstCount(), 500) << round;
    EXPECT_EQ(addOne(), 1);
    tables().closeAllTables();
    ASSERT_TRUE(tables().settle());
    EXPECT_EQ(sqlNumber(path, "SELECT f2 FROM edb_records WHERE id = 1"), 501) << round;
  }
  EXPECT_GT(unseen, 0);

  // Closed while its large write waits for another connection's lock; that
  // connection's change goes in first.
  runSql(path, "UPDATE edb_records SET f2 = 2 WHERE id = 1");
  ASSERT_TRUE(tables().openTable(path));
  tables().closeAllTables();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; UPDATE edb_records SET f2 = 500 WHERE id = 1", nullptr, nullptr,
                         nullptr),
            SQLITE_OK);
  ASSERT_TRUE(tables().openTable(path));
  EXPECT_EQ(tables().replaceMatching(anyRecord(), {{"选中", Value(true)}}), kRecords);
  tables().closeAllTables();
  ASSERT_TRUE(tables().openTable(path));
  EXPECT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  // The records in memory missed that change: none of them is written again.
  EXPECT_EQ(addOne(), -1);
  tables().closeAllTables();
  tables().settle();
  EXPECT_EQ(sqlNumber(path, "SELECT f2 FROM edb_records WHERE id = 1"), 500);
  EXPECT_EQ(sqlNumber(path, "SELECT count(*) FROM edb_records WHERE f3 = 1"), kRecords);
  ASSERT_TRUE(tables().openTable(path));
  EXPECT_EQ(firstCount(), 500);
  EXPECT_EQ(addOne(), 1);
  tables().closeAllTables();
  ASSERT_TRUE(tables().settle());
  EXPECT_EQ(sqlNumber(path, "SELECT f2 FROM edb_records WHERE id = 1"), 501);
  TableEngine::forgetKeptRecords(path);
}

}  // namespace
