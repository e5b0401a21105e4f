#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/ProgramFolder.h"
#include "platform/ini/IniFile.h"
#include "support/TestFolders.h"

using namespace quorlin;

TEST(ProgramFolder, HomeVariableWinsAndShippedConfigIsGbk) {
  testsupport::ProgramFolderFixture program;
  EXPECT_EQ(programFolder(), program.path());
  EXPECT_EQ(programFile(kAppConfigName), program.file(QStringLiteral("配置文件.ini")));

  const QString config = programFile(kAppConfigName);
  ASSERT_TRUE(QFile::exists(config));
  EXPECT_EQ(ini::readValue(config, QStringLiteral("当前题库目录"), QStringLiteral("当前题库目录")), QString());
  EXPECT_EQ(ini::readValue(config, QStringLiteral("难度"), QStringLiteral("难度数")), QStringLiteral("5"));
  // The k-th difficulty label begins with the digit k - 1.
  for (int k = 1; k <= 5; ++k) {
    QString label = ini::readValue(config, QStringLiteral("难度"), QStringLiteral("难度%1").arg(k));
    ASSERT_FALSE(label.isEmpty());
    EXPECT_EQ(label.at(0), QChar(u'0' + (k - 1)));
  }
}

// The build writes user.edb and 配置文件.ini beside the executable again
// whenever the tool that makes them changes. The program started from there
// keeps its own folder, filled once and never overwritten: the teacher's
// changed password and current bank outlive every rebuild.
TEST(ProgramFolder, ARebuildNeverTouchesTheTeachersFolder) {
  QTemporaryDir dir;
  const QByteArray oldHome = qgetenv("QUORLIN_HOME");
  const QByteArray oldData = qgetenv("XDG_DATA_HOME");
  qunsetenv("QUORLIN_HOME");
  qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());

  // The build's output folder, as the build leaves it.
  const QString build = dir.filePath(QStringLiteral("bin"));
  QDir().mkpath(build);
  copyShippedFiles(QStringLiteral(QUORLIN_SHIPPED_DIR), build);
  const QString teacher = dir.filePath(QStringLiteral("data/quorlin"));
  EXPECT_EQ(findProgramFolder(build), teacher);
  for (const QString& name : {kAppConfigName, kUserTableName, kDrawTableName, kTemplateName, kHelpName})
    EXPECT_TRUE(QFile::exists(teacher + QLatin1Char('/') + name)) << name.toStdString();

  // The teacher works: a changed password, a current bank.
  QFile users(teacher + QLatin1Char('/') + kUserTableName);
  ASSERT_TRUE(users.open(QIODevice::WriteOnly));
  users.write("the teacher's accounts");
  users.close();
  ASSERT_TRUE(ini::writeValue(teacher + QLatin1Char('/') + kAppConfigName, QStringLiteral("当前题库目录"),
                              QStringLiteral("当前题库目录"), QStringLiteral("/home/t/题库")));

  // A rebuild writes the build's files anew; the next start looks again.
  QFile rebuilt(build + QLatin1Char('/') + kUserTableName);
  ASSERT_TRUE(rebuilt.open(QIODevice::WriteOnly));
  rebuilt.write("initial account");
  rebuilt.close();
  EXPECT_EQ(findProgramFolder(build), teacher);
  ASSERT_TRUE(users.open(QIODevice::ReadOnly));
  EXPECT_EQ(users.readAll(), QByteArray("the teacher's accounts"));
  EXPECT_EQ(ini::readValue(teacher + QLatin1Char('/') + kAppConfigName, QStringLiteral("当前题库目录"),
                           QStringLiteral("当前题库目录")),
            QStringLiteral("/home/t/题库"));

  if (oldData.isNull()) qunsetenv("XDG_DATA_HOME");
  else qputenv("XDG_DATA_HOME", oldData);
  if (!oldHome.isNull()) qputenv("QUORLIN_HOME", oldHome);
  resetProgramFolder();
}
