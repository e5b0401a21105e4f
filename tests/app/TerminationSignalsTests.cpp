// A logout, a shutdown or Ctrl+C ends the program as closing it does: a
// large change whose write was still on its way reaches its file first, and
// the program ends with its normal code.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>

#include <sqlite3.h>

#include <csignal>
#include <cstdio>

#include "app/TerminationSignals.h"
#include "platform/table/Conditions.h"
#include "platform/table/TableEngine.h"
#include "support/TestFolders.h"

using namespace quorlin;
using namespace quorlin::table;

namespace {

const char kChildTable[] = "QUORLIN_SIGNAL_TABLE";
const char kChildValue[] = "QUORLIN_SIGNAL_VALUE";
constexpr int kRecords = 60000;

long long countWhere(const QString& path, int value) {
  sqlite3* db = nullptr;
  long long out = -1;
  if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM edb_records WHERE f2 = ?", -1, &st, nullptr) == SQLITE_OK) {
      sqlite3_bind_int(st, 1, value);
      if (sqlite3_step(st) == SQLITE_ROW) out = sqlite3_column_int64(st, 0);
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return out;
}

// Run only as the child of the test below: the start routine's part, a
// change of every record, and the message loop until the signal comes.
TEST(TerminationSignals, ChildChangesAndRunsItsLoop) {
  if (!qEnvironmentVariableIsSet(kChildTable)) GTEST_SKIP() << "runs as the child of EndTheProgramOnceItsWritesAreIn";
  app::endProgramOnTerminationSignals();
  ASSERT_TRUE(tables().openTable(qEnvironmentVariable(kChildTable)));
  const int value = qEnvironmentVariableIntValue(kChildValue);
  ASSERT_EQ(tables().replaceMatching(anyRecord(), {{"数量", Value(value)}}), kRecords);
  std::printf("changed\n");
  std::fflush(stdout);
  QCoreApplication::exec();
  EXPECT_TRUE(tables().settle());
  tables().closeAllTables();
}

TEST(TerminationSignals, EndTheProgramOnceItsWritesAreIn) {
  testsupport::ProgramFolderFixture folder;
  const QString path = folder.makeFolder(QStringLiteral("signal")) + QStringLiteral("/题库.edb");
  ASSERT_TRUE(TableEngine::createTable(path, {{"名称", kText, 20}, {"数量", kInteger, 0}}));
  std::vector<std::vector<Value>> records;
  for (int i = 0; i < kRecords; ++i) records.push_back({QStringLiteral("题%1").arg(i), 0});
  ASSERT_TRUE(tables().openTable(path));
  ASSERT_TRUE(tables().replaceAllRecords(records));
  tables().closeAllTables();
  ASSERT_TRUE(tables().settle());

  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildTable), path);
    env.insert(QString::fromLatin1(kChildValue), QString::number(signal));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=TerminationSignals.ChildChangesAndRunsItsLoop")});
    ASSERT_TRUE(child.waitForStarted());
    while (!child.readAllStandardOutput().contains("changed")) ASSERT_TRUE(child.waitForReadyRead(20000));
    ::kill(static_cast<pid_t>(child.processId()), signal);
    ASSERT_TRUE(child.waitForFinished(20000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << signal;
    EXPECT_EQ(child.exitCode(), 0) << signal;
    EXPECT_EQ(countWhere(path, signal), kRecords) << signal;
  }
}

}  // namespace
