#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/ini/IniFile.h"
#include "platform/text/Gbk.h"

using namespace quorlin;

namespace {
QByteArray readAll(const QString& path) {
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}
void writeAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(bytes);
}
}  // namespace

TEST(Ini, WritesGbkAndReadsBack) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("科目.ini"));
  EXPECT_EQ(ini::readValue(path, QStringLiteral("题号"), QStringLiteral("题号")), QString());
  ASSERT_TRUE(ini::writeValue(path, QStringLiteral("题号"), QStringLiteral("题号"), QStringLiteral("0")));
  ASSERT_TRUE(ini::writeValue(path, QStringLiteral("题型"), QStringLiteral("题型1"), QStringLiteral("选择题")));
  ASSERT_TRUE(ini::writeValue(path, QStringLiteral("题号"), QStringLiteral("题号"), QStringLiteral("12")));
  EXPECT_EQ(ini::readValue(path, QStringLiteral("题号"), QStringLiteral("题号")), QStringLiteral("12"));
  EXPECT_EQ(ini::readValue(path, QStringLiteral("题型"), QStringLiteral("题型1")), QStringLiteral("选择题"));
  // On disk: GBK, one section each, the rewritten key in place.
  EXPECT_EQ(readAll(path), text::toGbk(QStringLiteral("[题号]\r\n题号=12\r\n[题型]\r\n题型1=选择题\r\n")));
}

TEST(Ini, MatchesAsWindowsDoesAndKeepsForeignLines) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("a.ini"));
  writeAll(path, text::toGbk(QStringLiteral(
                     "; a comment\n[ Main ]\n  Key = value one \nstray line\n[难度]\n难度数=2\n难度1=0容易\n")));
  EXPECT_EQ(ini::readValue(path, QStringLiteral("main"), QStringLiteral("KEY")), QStringLiteral("value one"));
  EXPECT_EQ(ini::readValue(path, QStringLiteral("难度"), QStringLiteral("难度1")), QStringLiteral("0容易"));
  EXPECT_EQ(ini::readValue(path, QStringLiteral("难度"), QStringLiteral("难度2")), QString());
  ASSERT_TRUE(ini::writeValue(path, QStringLiteral("MAIN"), QStringLiteral("new"), QStringLiteral("x")));
  QString text = text::fromGbk(readAll(path));
  EXPECT_EQ(text, QStringLiteral(
                      "; a comment\n[ Main ]\n  Key = value one \nnew=x\nstray line\n[难度]\n难度数=2\n难度1=0容易\n"));
}

TEST(Ini, DeleteSectionRemovesItsKeysOnly) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("s.ini"));
  ini::writeValue(path, QStringLiteral("题号"), QStringLiteral("题号"), QStringLiteral("3"));
  ini::writeValue(path, QStringLiteral("题型"), QStringLiteral("题型数"), QStringLiteral("2"));
  ini::writeValue(path, QStringLiteral("题型"), QStringLiteral("题型1"), QStringLiteral("A"));
  ini::writeValue(path, QStringLiteral("尾"), QStringLiteral("k"), QStringLiteral("v"));
  ASSERT_TRUE(ini::deleteSection(path, QStringLiteral("题型")));
  EXPECT_EQ(ini::readValue(path, QStringLiteral("题型"), QStringLiteral("题型1")), QString());
  EXPECT_EQ(ini::readValue(path, QStringLiteral("题号"), QStringLiteral("题号")), QStringLiteral("3"));
  EXPECT_EQ(ini::readValue(path, QStringLiteral("尾"), QStringLiteral("k")), QStringLiteral("v"));
  EXPECT_TRUE(ini::deleteSection(path, QStringLiteral("none")));
  EXPECT_TRUE(ini::deleteSection(dir.filePath(QStringLiteral("missing.ini")), QStringLiteral("x")));
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing.ini"))));
}

TEST(Ini, FailuresAreValues) {
  EXPECT_FALSE(ini::writeValue(QStringLiteral("/nonexistent-folder/x.ini"), QStringLiteral("a"),
                               QStringLiteral("b"), QStringLiteral("c")));
  EXPECT_EQ(ini::readValue(QStringLiteral("/nonexistent-folder/x.ini"), QStringLiteral("a"), QStringLiteral("b")),
            QString());
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("bin.ini"));
  writeAll(path, QByteArray("\xFF\xFE\x00garbage[\x81", 13));
  EXPECT_EQ(ini::readValue(path, QStringLiteral("a"), QStringLiteral("b")), QString());
  EXPECT_TRUE(ini::writeValue(path, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")));
  EXPECT_EQ(ini::readValue(path, QStringLiteral("a"), QStringLiteral("b")), QStringLiteral("c"));
}
