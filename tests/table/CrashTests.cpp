// A process killed while it writes a table leaves every operation either
// done or not done, and the tables together hold every change up to some
// point and none after it: a child copy of this test program changes its
// tables over and over and is killed at some point of that.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QThread>

#include <cstdio>
#include <vector>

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

const char kChildFolder[] = "QUORLIN_TABLE_ORDER_FOLDER";
constexpr int kBigRecords = 40000;

// Run only as the child of the test below: each round a change of every
// record of the question table, written beside the caller, then a small
// change of the paper table.
TEST(TableCrash, ChildChangesTwoTablesUntilKilled) {
  if (!qEnvironmentVariableIsSet(kChildFolder)) GTEST_SKIP() << "runs as the child of KilledProgramLeavesTheEarlierChangeFirst";
  const QString folder = qEnvironmentVariable(kChildFolder);
  ASSERT_TRUE(tables().openTable(folder + QStringLiteral("/题库.edb"), QStringLiteral("题库")));
  ASSERT_TRUE(tables().openTable(folder + QStringLiteral("/试卷.edb"), QStringLiteral("试卷")));
  for (int round = 1; round < 100000; ++round) {
    ASSERT_TRUE(tables().selectTable(QStringLiteral("题库")));
    ASSERT_EQ(tables().replaceMatching(anyRecord(), {{"数量", Value(round)}}), kBigRecords);
    ASSERT_TRUE(tables().selectTable(QStringLiteral("试卷")));
    ASSERT_TRUE(tables().goToRecord(1));
    ASSERT_TRUE(tables().writeField("数量", Value(round)));
    if (round == 1) {
      std::printf("writing\n");
      std::fflush(stdout);
    }
  }
}

TEST(TableCrash, KilledProgramLeavesTheEarlierChangeFirst) {
  testsupport::ProgramFolderFixture fixture;
  const QString folder = fixture.makeFolder(QStringLiteral("order"));
  const QString questions = folder + QStringLiteral("/题库.edb");
  const QString paper = folder + QStringLiteral("/试卷.edb");
  for (const QString& path : {questions, paper})
    ASSERT_TRUE(TableEngine::createTable(path, {{"名称", kText, 20}, {"数量", kInteger, 0}}));
  std::vector<std::vector<Value>> records;
  for (int i = 0; i < kBigRecords; ++i) records.push_back({QStringLiteral("题%1").arg(i), 0});
  ASSERT_TRUE(tables().openTable(questions));
  ASSERT_TRUE(tables().replaceAllRecords(records));
  ASSERT_TRUE(tables().openTable(paper));
  ASSERT_TRUE(tables().appendRecord({QStringLiteral("卷"), 0}));
  tables().closeAllTables();
  ASSERT_TRUE(tables().settle());

  for (int delayMs : {0, 3, 40, 150, 400}) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildFolder), folder);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=TableCrash.ChildChangesTwoTablesUntilKilled")});
    ASSERT_TRUE(child.waitForStarted());
    while (!child.readAllStandardOutput().contains("writing")) ASSERT_TRUE(child.waitForReadyRead(20000));
    QThread::msleep(delayMs);
    child.kill();
    ASSERT_TRUE(child.waitForFinished());

    ASSERT_TRUE(tables().openTable(questions));
    const long long bigRound = tables().readField(2).toInteger();
    EXPECT_EQ(tables().countMatching(numberEquals("数量", bigRound)), kBigRecords) << delayMs;
    tables().closeAllTables();
    ASSERT_TRUE(tables().openTable(paper));
    const long long smallRound = tables().readField(2).toInteger();
    tables().closeAllTables();
    // The paper's change of a round is never there without the question
    // table's change made before it.
    EXPECT_GE(bigRound, smallRound) << delayMs;
  }
}

}  // namespace
