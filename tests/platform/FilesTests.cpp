/*
 * Exercises the files helpers on real files in a temporary folder: copying over an existing file,
 * reading at most a given number of bytes, deleting files and folder trees, creating one folder
 * level and copying a whole tree. Each call reports failure as false or an empty result, so every
 * test checks a refused case beside each working one.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/files/Files.h"

using namespace quorlin;

namespace {
// An ASSERT failing here only returns from this helper; the calling test carries on with the file
// missing.
void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}
}  // namespace

TEST(Files, CopyOverwritesDeleteAndRead) {
  QTemporaryDir dir;
  const QString a = dir.filePath(QStringLiteral("甲.doc"));
  const QString b = dir.filePath(QStringLiteral("乙.doc"));
  writeFile(a, "new content");
  writeFile(b, "old");
  EXPECT_TRUE(files::copyFile(a, b));
  EXPECT_EQ(files::readBytes(b, 100), QByteArray("new content"));
  EXPECT_EQ(files::readBytes(b, 3), QByteArray("new"));
  // Copying a file onto itself must keep its bytes rather than truncate the source before reading
  // it.
  EXPECT_TRUE(files::copyFile(a, a));  // onto itself: nothing lost
  EXPECT_EQ(files::readBytes(a, 100), QByteArray("new content"));
  EXPECT_FALSE(files::copyFile(dir.filePath(QStringLiteral("missing")), b));
  EXPECT_TRUE(files::deleteFile(b));
  EXPECT_FALSE(files::exists(b));
  EXPECT_FALSE(files::deleteFile(b));
  EXPECT_FALSE(files::deleteFile(dir.path()));  // a folder is not a file
  EXPECT_TRUE(files::readBytes(b, 10).isEmpty());
}

TEST(Files, FoldersCreateCopyDelete) {
  QTemporaryDir dir;
  const QString bank = dir.filePath(QStringLiteral("题库"));
  EXPECT_TRUE(files::createFolder(bank));
  EXPECT_FALSE(files::createFolder(bank));  // exists already
  // createFolder makes one level only: a missing parent makes it fail rather than build the chain.
  EXPECT_FALSE(files::createFolder(dir.filePath(QStringLiteral("no/such/parent"))));
  ASSERT_TRUE(files::createFolder(bank + QStringLiteral("/数学")));
  writeFile(bank + QStringLiteral("/数学/1.doc"), "q1");
  writeFile(bank + QStringLiteral("/数学.ini"), "[题号]");

  const QString copy = dir.filePath(QStringLiteral("out/题库"));
  // The parent is made here so copyFolderTree only has to create the last folder; it refuses a
  // target that already exists.
  QDir().mkpath(dir.filePath(QStringLiteral("out")));
  EXPECT_TRUE(files::copyFolderTree(bank, copy));
  EXPECT_EQ(files::readBytes(copy + QStringLiteral("/数学/1.doc"), 10), QByteArray("q1"));
  EXPECT_FALSE(files::copyFolderTree(bank, copy));  // target exists

  EXPECT_TRUE(files::deleteFolderTree(bank));
  EXPECT_FALSE(files::exists(bank));
  EXPECT_FALSE(files::deleteFolderTree(bank));
  // The copy outlives the deleted source and holds the loose .ini file beside the subfolder, not
  // just the folders.
  EXPECT_TRUE(files::isFile(copy + QStringLiteral("/数学.ini")));
  EXPECT_EQ(files::lastPathPart(QStringLiteral("/a/b/数学")), QStringLiteral("数学"));
  EXPECT_EQ(files::lastPathPart(QStringLiteral("数学")), QStringLiteral("数学"));
}
