// The engine keeps the records of a closed table for its next opening only
// while the file is exactly as the engine left it: a file changed behind its
// back, replaced, restored or written by another connection is read again.
#include <gtest/gtest.h>

#include <QFile>

#include <sqlite3.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <functional>

#include "platform/table/Conditions.h"
#include "platform/table/TableEngine.h"
#include "support/SqlFile.h"
#include "support/TestFolders.h"

using namespace quorlin;
using namespace quorlin::table;
using quorlin::testsupport::runSql;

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

}  // namespace
