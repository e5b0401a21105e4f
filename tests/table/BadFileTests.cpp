// Paths that are no table: openTable refuses them, creates nothing, changes
// nothing, and the table that was current stays current.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include "platform/table/TableEngine.h"
#include "support/SqlFile.h"
#include "support/TestFolders.h"

using namespace quorlin;
using namespace quorlin::table;
using quorlin::testsupport::runSql;

namespace {

// Truncates or creates the file. A failed open ends only this helper through ASSERT_TRUE, so the
// test's own lines after it still run.
void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

QByteArray readBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each test starts from two tables. One is a closed multi-page table of 2000 records from which
// damaged copies are cut. The other is the current table "当前", with two records and the first one
// current.
class BadFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = folder_.makeFolder(QStringLiteral("bad"));
    // A real table of many pages, closed, to cut copies from.
    real_ = dir_ + QStringLiteral("/真表.edb");
    ASSERT_TRUE(TableEngine::createTable(real_, {{"名称", kText, 40}, {"数量", kInteger, 0}}));
    ASSERT_TRUE(tables().openTable(real_));
    for (int i = 0; i < 2000; ++i) tables().appendRecord({QStringLiteral("第%1条记录").arg(i), i});
    tables().closeAllTables();
    realBytes_ = readBytes(real_);
    // The check on size makes sure the cuts at 4096 bytes and 8192 bytes from the end fall inside
    // real data.
    ASSERT_GT(realBytes_.size(), 40000);

    ASSERT_TRUE(TableEngine::createTable(dir_ + QStringLiteral("/当前"), {{"名称", kText, 8}}));
    ASSERT_TRUE(tables().openTable(dir_ + QStringLiteral("/当前"), QStringLiteral("当前")));
    tables().appendRecord({"甲"});
    tables().appendRecord({"乙"});
    tables().goFirstRecord();
  }
  void TearDown() override { tables().closeAllTables(); }

  // This checks the current table's count, position and first field, so a refused open that moved
  // or replaced it would show up here.
  void expectCurrentUnchanged(const char* what) {
    ASSERT_TRUE(tables().hasCurrentTable()) << what;
    EXPECT_EQ(tables().recordCount(), 2) << what;
    EXPECT_EQ(tables().recordNumber(), 1) << what;
    EXPECT_EQ(tables().readField(1).toText(), QStringLiteral("甲")) << what;
  }

  testsupport::ProgramFolderFixture folder_;
  QString dir_;
  QString real_;
  QByteArray realBytes_;
};

TEST_F(BadFileTest, OpenRefusesWhatIsNoTable) {
  struct Case {
    const char* what;
    std::function<void(const QString& path)> make;
  };
  // Each case writes a file that looks in some way like a table but must still be refused: raw
  // bytes, cut or zeroed copies of the real table, a foreign SQLite database, or the real table
  // altered through SQLite itself.
  const std::vector<Case> cases = {
      {"garbage", [](const QString& p) { writeBytes(p, QByteArray(5000, '\x5a') + "not a table"); }},
      {"empty file", [](const QString& p) { writeBytes(p, QByteArray()); }},
      {"text", [](const QString& p) { writeBytes(p, "课程,章,节\r\n代数,一,二\r\n"); }},
      {"sqlite header only", [](const QString& p) { writeBytes(p, QByteArray("SQLite format 3\0", 16)); }},
      {"first page of a table", [this](const QString& p) { writeBytes(p, realBytes_.left(4096)); }},
      {"table cut in half", [this](const QString& p) { writeBytes(p, realBytes_.left(realBytes_.size() / 2)); }},
      {"table short by a byte", [this](const QString& p) { writeBytes(p, realBytes_.left(realBytes_.size() - 1)); }},
      {"table with a page of zeros",
       [this](const QString& p) {
         QByteArray b = realBytes_;
         // This zeroes the 4096 bytes that start 8192 bytes before the end; the file keeps its
         // full length.
         b.replace(b.size() - 8192, 4096, QByteArray(4096, '\0'));
         writeBytes(p, b);
       }},
      {"unrelated sqlite database",
       [](const QString& p) { runSql(p, "CREATE TABLE t(a, b); INSERT INTO t VALUES(1, 2);"); }},
      {"our marker, another layout",
       [this](const QString& p) {
         writeBytes(p, realBytes_);
         runSql(p, "ALTER TABLE edb_records DROP COLUMN f2");
       }},
      {"our marker, field list gone",
       [this](const QString& p) {
         writeBytes(p, realBytes_);
         runSql(p, "DELETE FROM edb_fields");
       }},
      {"another format version",
       [this](const QString& p) {
         writeBytes(p, realBytes_);
         runSql(p, "UPDATE edb_format SET version = 2");
       }},
  };
  int n = 0;
  // Each case gets its own numbered file, so one refused file cannot affect the next case.
  for (const Case& c : cases) {
    const QString path = dir_ + QStringLiteral("/坏%1.edb").arg(++n);
    c.make(path);
    // Both the file's bytes and the folder's listing, hidden files included, are taken before the
    // open, so a changed file or a leftover file beside it counts as a failure.
    const QByteArray before = readBytes(path);
    const QStringList filesBefore = QDir(dir_).entryList(QDir::Files | QDir::Hidden);
    EXPECT_FALSE(tables().openTable(path)) << c.what;
    // Also not under the name of the current table: that one stays open.
    EXPECT_FALSE(tables().openTable(path, QStringLiteral("当前"))) << c.what;
    expectCurrentUnchanged(c.what);
    EXPECT_EQ(readBytes(path), before) << c.what;
    EXPECT_EQ(QDir(dir_).entryList(QDir::Files | QDir::Hidden), filesBefore) << c.what;
  }
  // The source of the cut copies still opens.
  ASSERT_TRUE(tables().openTable(real_));
  // After all the refused opens, the real table still opens with all 2000 of its records.
  EXPECT_EQ(tables().recordCount(), 2000);
}

TEST_F(BadFileTest, OpenRefusesMissingFilesAndFoldersAndCreatesNothing) {
  QDir(dir_).mkdir(QStringLiteral("文件夹.edb"));
  QDir(dir_).mkdir(QStringLiteral("文件夹2"));
  // AllEntries also lists folders, so a folder created by an open call would show up too.
  const QStringList filesBefore = QDir(dir_).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  // The paths cover a missing file with and without an extension, a missing parent folder, a
  // folder with no extension, the test folder itself and an empty path. The folder named 文件夹.edb
  // is never opened here, though it is in the listing.
  const std::vector<QString> paths = {dir_ + QStringLiteral("/没有"), dir_ + QStringLiteral("/没有.edb"),
                                      dir_ + QStringLiteral("/没有的文件夹/表"), dir_ + QStringLiteral("/文件夹"),
                                      dir_ + QStringLiteral("/文件夹2"), dir_, QString()};
  for (const QString& p : paths) {
    EXPECT_FALSE(tables().openTable(p)) << p.toStdString();
    expectCurrentUnchanged("missing or folder");
  }
  EXPECT_EQ(QDir(dir_).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), filesBefore);
}

}  // namespace
