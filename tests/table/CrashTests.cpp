// A process killed while it writes a table leaves every operation either
// done or not done: a child copy of this test program replaces a field of
// every record over and over and is killed at some point of that.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QThread>

#include <cstdio>

#include "platform/table/Conditions.h"
#include "platform/table/TableEngine.h"
#include "support/TestFolders.h"

using namespace quorlin;
using namespace quorlin::table;

namespace {

const char kChildPath[] = "QUORLIN_TABLE_CRASH_PATH";
constexpr int kRecords = 5000;

// Run only as the child of the test below.
TEST(TableCrash, ChildReplacesUntilKilled) {
  if (!qEnvironmentVariableIsSet(kChildPath)) GTEST_SKIP() << "runs as the child of KilledWriterLeavesWholeOperations";
  ASSERT_TRUE(tables().openTable(qEnvironmentVariable(kChildPath)));
  for (int round = 0; round < 2000; ++round) {
    ASSERT_EQ(tables().replaceMatching(anyRecord(), {{"数量", addToNumber("数量", 1)}}), kRecords);
    if (round == 0) {
      // A change of this many records goes into the file beside the
      // caller: the first one is there before the parent starts its clock.
      ASSERT_TRUE(tables().settle());
      std::printf("writing\n");
      std::fflush(stdout);
    }
  }
}

TEST(TableCrash, KilledWriterLeavesWholeOperations) {
  testsupport::ProgramFolderFixture folder;
  const QString path = folder.makeFolder(QStringLiteral("crash")) + QStringLiteral("/表.edb");
  ASSERT_TRUE(TableEngine::createTable(path, {{"名称", kText, 20}, {"数量", kInteger, 0}}));
  ASSERT_TRUE(tables().openTable(path));
  for (int i = 0; i < kRecords; ++i) ASSERT_TRUE(tables().appendRecord({QStringLiteral("记录%1").arg(i), 0}));
  tables().closeAllTables();

  for (int delayMs : {0, 37, 120}) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildPath), path);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=TableCrash.ChildReplacesUntilKilled")});
    ASSERT_TRUE(child.waitForStarted());
    while (!child.readAllStandardOutput().contains("writing")) ASSERT_TRUE(child.waitForReadyRead(20000));
    QThread::msleep(delayMs);
    child.kill();
    ASSERT_TRUE(child.waitForFinished());

    ASSERT_TRUE(tables().openTable(path)) << delayMs;
    ASSERT_EQ(tables().recordCount(), kRecords);
    const double count = tables().readField(2).toNumber();
    EXPECT_GE(count, 1) << delayMs;
    EXPECT_EQ(tables().countMatching(numberEquals("数量", count)), kRecords) << delayMs;
    tables().goToRecord(kRecords);
    EXPECT_EQ(tables().readField(1).toText(), QStringLiteral("记录%1").arg(kRecords - 1));
    tables().closeAllTables();
  }
}

}  // namespace
