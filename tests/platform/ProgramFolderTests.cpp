#include <gtest/gtest.h>

#include <QFile>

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
