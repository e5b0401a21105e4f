// Table files the engine did not write as they stand: damaged, crafted,
// on read-only media, or with the scratch files of a killed writer beside
// them; and who may read the tables it makes.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/table/Conditions.h"
#include "platform/table/TableEngine.h"
#include "platform/table/TableFileCopy.h"
#include "support/DamagedTable.h"
#include "support/SqlFile.h"
#include "support/TestFolders.h"

using namespace quorlin;
using namespace quorlin::table;
using quorlin::testsupport::runSql;

namespace {

class UntrustedFileTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = folder_.makeFolder(QStringLiteral("表")); }
  void TearDown() override { tables().closeAllTables(); }

  // A closed table of two fields with `records` records over several pages.
  QString table(const QString& name, int records = 300) {
    const QString path = dir_ + QLatin1Char('/') + name + QStringLiteral(".edb");
    EXPECT_TRUE(TableEngine::createTable(path, {{"名称", kText, 60}, {"数量", kInteger, 0}}));
    EXPECT_TRUE(tables().openTable(path));
    for (int i = 0; i < records; ++i) tables().appendRecord({QStringLiteral("第%1条记录，带一段说明文字").arg(i), i});
    tables().closeAllTables();
    return path;
  }

  testsupport::ProgramFolderFixture folder_;
  QString dir_;
};

// Records that cannot all be read make no table, never an empty one: a
// purge would take an empty question table for "no document is named".
TEST_F(UntrustedFileTest, ATableWhoseRecordsCannotBeReadIsNotOpened) {
  const QString path = table(QStringLiteral("坏页"));
  ASSERT_TRUE(tables().openTable(path));  // read once: its records are known to the engine
  tables().closeAllTables();
  ASSERT_TRUE(testsupport::damageRecords(path));
  EXPECT_FALSE(tables().openTable(path));
  EXPECT_FALSE(tables().hasCurrentTable());
  EXPECT_EQ(tables().recordCount(), 0);
  EXPECT_FALSE(tables().appendRecord({"新"}));
}

// Only the layout an engine makes opens: a view, a trigger or any other
// object in a crafted file is refused before it can run, and at once.
TEST_F(UntrustedFileTest, CraftedFilesAreRefusedAtOnce) {
  struct Case {
    const char* what;
    const char* sql;
  };
  const std::vector<Case> cases = {
      {"records table replaced by a recursive view",
       "DROP TABLE edb_records; CREATE VIEW edb_records AS WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL "
       "SELECT i + 1 FROM r WHERE i < 30000000) SELECT i AS id, 0 AS deleted, 'x' AS f1, i AS f2 FROM r"},
      {"trigger on the records", "CREATE TRIGGER t AFTER UPDATE ON edb_records BEGIN DELETE FROM edb_records; END"},
      {"extra view", "CREATE VIEW v AS SELECT * FROM edb_records"},
      {"extra table", "CREATE TABLE other(a)"},
      {"index", "CREATE INDEX i ON edb_records(f1)"},
      {"records table with a check",
       "CREATE TABLE n(id INTEGER PRIMARY KEY, deleted INTEGER NOT NULL DEFAULT 0, f1 TEXT NOT NULL DEFAULT '', "
       "f2 INTEGER NOT NULL DEFAULT 0 CHECK (f2 < 5)); INSERT INTO n SELECT * FROM edb_records WHERE f2 < 5; "
       "DROP TABLE edb_records; ALTER TABLE n RENAME TO edb_records"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const QString path = table(QStringLiteral("做过手脚%1").arg(++n), 20);
    runSql(path, c.sql);
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(tables().openTable(path)) << c.what;
    EXPECT_LT(timer.elapsed(), 5000) << c.what;
    tables().closeAllTables();
  }
}

// A table from another teacher's bank goes into ours only when SQLite finds
// it sound; any table whose records share their storage with its field list
// is refused, ours too: it would show the fields as records and take writes
// into both.
TEST_F(UntrustedFileTest, ImportedTablesMustBeSoundAndOwnTheirStorage) {
  const QString target = table(QStringLiteral("目录"), 5);
  const QString shared = table(QStringLiteral("共用"), 5);
  const QString damaged = table(QStringLiteral("多一页"), 5);
  const QString sound = table(QStringLiteral("完好"), 5);
  for (const QString& path : {shared, damaged}) TableEngine::forgetKeptRecords(path);
  runSql(shared,
         "PRAGMA writable_schema = ON; UPDATE sqlite_schema SET rootpage = (SELECT rootpage FROM sqlite_schema "
         "WHERE name = 'edb_fields') WHERE name = 'edb_records'");
  ASSERT_TRUE(testsupport::addUnusedPage(damaged));

  EXPECT_FALSE(tables().openTable(shared));
  EXPECT_FALSE(tables().openOutsideTable(shared));
  EXPECT_TRUE(tables().openTable(damaged));
  tables().closeAllTables();
  EXPECT_FALSE(tables().openOutsideTable(damaged));

  const auto anyFields = [](const std::vector<FieldDef>&) { return true; };
  EXPECT_FALSE(installTableFile(shared, target, anyFields));
  EXPECT_FALSE(installTableFile(damaged, target, anyFields));
  ASSERT_TRUE(tables().openTable(target));
  EXPECT_EQ(tables().recordCount(), 5);
  tables().closeAllTables();
  EXPECT_TRUE(installTableFile(sound, target, anyFields));
}

// A bank on a CD or a read-only share: its tables open for reading without
// anything written beside them; writes fail as values.
TEST_F(UntrustedFileTest, ATableInAReadOnlyFolderOpensForReadingOnly) {
  const QString path = table(QStringLiteral("光盘"), 50);
  const QByteArray before = [&] {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(dir_).constData(), 0555), 0);
  struct Restore {
    QString dir;
    ~Restore() { ::chmod(QFile::encodeName(dir).constData(), 0755); }
  } restore{dir_};
  QFile probe(dir_ + QStringLiteral("/probe"));
  if (probe.open(QIODevice::WriteOnly)) {
    probe.remove();
    GTEST_SKIP() << "permissions are not enforced for this user (root): the folder is not read-only";
  }
  const QStringList filesBefore = QDir(dir_).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

  ASSERT_TRUE(tables().openTable(path));
  EXPECT_EQ(tables().recordCount(), 50);
  EXPECT_EQ(tables().countMatching(numberAtMost("数量", 9)), 10);
  ASSERT_TRUE(tables().goToRecord(50));
  EXPECT_EQ(tables().readField(1).toText(), QStringLiteral("第49条记录，带一段说明文字"));
  EXPECT_FALSE(tables().writeField(2, 7));
  EXPECT_FALSE(tables().appendRecord({"新", 1}));
  EXPECT_EQ(tables().replaceMatching(anyRecord(), {{"数量", Value(0)}}), -1);
  EXPECT_FALSE(tables().removeAllRecords());
  EXPECT_EQ(tables().recordCount(), 50);
  EXPECT_EQ(tables().readField(2).toInteger(), 49);
  tables().closeAllTables();
  EXPECT_EQ(QDir(dir_).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), filesBefore);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), before);
}

// A writer killed while it made a table leaves its scratch files; the next
// opening or creation in that folder removes them, and nothing else.
TEST_F(UntrustedFileTest, ScratchFilesOfAKilledWriterAreRemovedAtTheNextOpening) {
  const QString path = table(QStringLiteral("表"), 3);
  // The id of a process that has ended.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  ::waitpid(child, nullptr, 0);
  const QString dead = QStringLiteral(".edb-new-%1-").arg(child);
  const QStringList leftovers = {dead + "7", dead + "7-wal", dead + "7-shm", dead + "8-journal"};
  const QStringList kept = {QStringLiteral(".edb-new-%1-9").arg(::getpid()),  // a write going on
                            QStringLiteral(".edb-new-1-9"),                     // a live process
                            dead + "7.doc", QStringLiteral("题目.edb-new-5-5"), QStringLiteral("1.doc")};
  for (const QString& name : leftovers + kept) {
    QFile f(dir_ + QLatin1Char('/') + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
  }
  ASSERT_TRUE(tables().openTable(path));
  QStringList expected = kept;
  expected << QStringLiteral("表.edb");
  QStringList present = QDir(dir_).entryList(QDir::Files | QDir::Hidden);
  present.removeAll(QStringLiteral("表.edb-wal"));
  present.removeAll(QStringLiteral("表.edb-shm"));
  expected.sort();
  present.sort();
  EXPECT_EQ(present, expected);
}

// Tables hold password hashes (user.edb): only their owner may read them,
// whatever the umask.
TEST_F(UntrustedFileTest, NewTablesAreReadableByTheirOwnerOnly) {
  const mode_t oldMask = ::umask(0);
  const bool made = TableEngine::createTable(dir_ + QStringLiteral("/用户"), {{"用户名", kText, 20}});
  ::umask(oldMask);
  ASSERT_TRUE(made);
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(dir_ + QStringLiteral("/用户.edb")).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_TRUE(tables().openTable(dir_ + QStringLiteral("/用户")));
  ASSERT_TRUE(tables().appendRecord({"admin"}));
  ASSERT_EQ(::stat(QFile::encodeName(dir_ + QStringLiteral("/用户.edb-wal")).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

}  // namespace
