/*
 * Tests the ini reader and writer on files in temporary folders: values are written in GBK with
 * CRLF, sections and keys match regardless of case and surrounding spaces, lines the writer does
 * not change keep their exact bytes, and control characters are refused. Claimed item counts are
 * bounded by the keys actually present, an unreadable file is never rewritten, and scratch files
 * left by ended writers are removed. Every failure comes back as false or an empty string, never
 * an exception.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

#include "bank/SubjectConfig.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Gbk.h"

using namespace quorlin;

namespace {
// Open failures are ignored here; a missing or unreadable file simply yields empty bytes.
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
  // A file that does not exist yet reads as an empty string, and the first write creates it.
  EXPECT_EQ(ini::readValue(path, QStringLiteral("题号"), QStringLiteral("题号")), QString());
  ASSERT_TRUE(ini::writeValue(path, QStringLiteral("题号"), QStringLiteral("题号"), QStringLiteral("0")));
  ASSERT_TRUE(ini::writeValue(path, QStringLiteral("题型"), QStringLiteral("题型1"), QStringLiteral("选择题")));
  // Writing an existing key again replaces its line in place, so the file still holds one 题号 line.
  ASSERT_TRUE(ini::writeValue(path, QStringLiteral("题号"), QStringLiteral("题号"), QStringLiteral("12")));
  EXPECT_EQ(ini::readValue(path, QStringLiteral("题号"), QStringLiteral("题号")), QStringLiteral("12"));
  EXPECT_EQ(ini::readValue(path, QStringLiteral("题型"), QStringLiteral("题型1")), QStringLiteral("选择题"));
  // On disk: GBK, one section each, the rewritten key in place.
  EXPECT_EQ(readAll(path), text::toGbk(QStringLiteral("[题号]\r\n题号=12\r\n[题型]\r\n题型1=选择题\r\n")));
}

// Matching ignores case and the spaces around section names, keys and values; the comment line and
// the stray line without "=" are kept as they were.
TEST(Ini, MatchesAsWindowsDoesAndKeepsForeignLines) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("a.ini"));
  writeAll(path, text::toGbk(QStringLiteral(
                     "; a comment\n[ Main ]\n  Key = value one \nstray line\n[难度]\n难度数=2\n难度1=0容易\n")));
  EXPECT_EQ(ini::readValue(path, QStringLiteral("main"), QStringLiteral("KEY")), QStringLiteral("value one"));
  EXPECT_EQ(ini::readValue(path, QStringLiteral("难度"), QStringLiteral("难度1")), QStringLiteral("0容易"));
  // A key absent from an existing section reads as empty, the same as a missing file.
  EXPECT_EQ(ini::readValue(path, QStringLiteral("难度"), QStringLiteral("难度2")), QString());
  // The new key goes after the section's last key line and ahead of the stray line, while every
  // other line stays untouched.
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
  // Only the 题型 section and its two keys go; the sections before and after it keep their values.
  ASSERT_TRUE(ini::deleteSection(path, QStringLiteral("题型")));
  EXPECT_EQ(ini::readValue(path, QStringLiteral("题型"), QStringLiteral("题型1")), QString());
  EXPECT_EQ(ini::readValue(path, QStringLiteral("题号"), QStringLiteral("题号")), QStringLiteral("3"));
  EXPECT_EQ(ini::readValue(path, QStringLiteral("尾"), QStringLiteral("k")), QStringLiteral("v"));
  // Deleting a section that is not there, or in a file that does not exist, counts as success, and
  // the missing file is not created by it.
  EXPECT_TRUE(ini::deleteSection(path, QStringLiteral("none")));
  EXPECT_TRUE(ini::deleteSection(dir.filePath(QStringLiteral("missing.ini")), QStringLiteral("x")));
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing.ini"))));
}

TEST(Ini, FailuresAreValues) {
  // A folder that does not exist makes the write fail with false rather than create the folder.
  EXPECT_FALSE(ini::writeValue(QStringLiteral("/nonexistent-folder/x.ini"), QStringLiteral("a"),
                               QStringLiteral("b"), QStringLiteral("c")));
  EXPECT_EQ(ini::readValue(QStringLiteral("/nonexistent-folder/x.ini"), QStringLiteral("a"), QStringLiteral("b")),
            QString());
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("bin.ini"));
  // Bytes that do not form a readable ini give empty reads, yet a write still succeeds and makes
  // the value readable afterwards.
  writeAll(path, QByteArray("\xFF\xFE\x00garbage[\x81", 13));
  EXPECT_EQ(ini::readValue(path, QStringLiteral("a"), QStringLiteral("b")), QString());
  EXPECT_TRUE(ini::writeValue(path, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")));
  EXPECT_EQ(ini::readValue(path, QStringLiteral("a"), QStringLiteral("b")), QStringLiteral("c"));
  // A byte that is no character never takes the line end with it.
  writeAll(path, QByteArray("[s]\nk=\x81\nj=2\n"));
  // The undecodable byte on the k line must not swallow the line end, or j would be lost in k's
  // value.
  EXPECT_EQ(ini::readValue(path, QStringLiteral("s"), QStringLiteral("j")), QStringLiteral("2"));
}

TEST(Ini, ControlCharactersNeverReachTheFile) {
  // A pasted name with a line break would forge lines such as a section
  // [难度] with 难度数=1000000000000.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("配置文件.ini"));
  ASSERT_TRUE(ini::writeValue(path, QStringLiteral("当前题库目录"), QStringLiteral("当前题库目录"), QStringLiteral("/b")));
  // The file as it stands before the refused writes; each one must leave these exact bytes behind.
  const QByteArray before = readAll(path);
  const QString forged = QStringLiteral("/b\r\n[难度]\r\n难度数=1000000000000");
  struct Case {
    QString section, key, value;
  };
  // Each case puts a control character into the value, key or section: CR, LF, NUL, DEL (0x7F) and
  // 0x1F, and newlines that would open a forged section header.
  const Case cases[] = {
      {QStringLiteral("当前题库目录"), QStringLiteral("当前题库目录"), forged},
      {QStringLiteral("当前题库目录"), QStringLiteral("当前题库目录"), QStringLiteral("a\nb")},
      {QStringLiteral("当前题库目录"), QStringLiteral("当前题库目录"), QStringLiteral("a\rb")},
      {QStringLiteral("当前题库目录"), QStringLiteral("k\n[x]"), QStringLiteral("v")},
      {QStringLiteral("s]\n[难度"), QStringLiteral("k"), QStringLiteral("v")},
      {QStringLiteral("s"), QStringLiteral("k"), QString(QChar(0)) + QStringLiteral("v")},
      {QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("v\x7F")},
      {QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("a\x1F" "b")},
  };
  for (const Case& c : cases) {
    // The refusal is the write's return value; the next check makes sure nothing was written
    // before it was refused.
    EXPECT_FALSE(ini::writeValue(path, c.section, c.key, c.value)) << c.value.toStdString();
    EXPECT_EQ(readAll(path), before) << c.value.toStdString();
  }
}

TEST(Ini, ClaimedCountsStopAtTheKeysTheFileHolds) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("数学.ini"));
  // 题型2 is missing and reads as ""; 题型4 is the highest key there.
  writeAll(path, text::toGbk(QStringLiteral("[题型]\r\n题型数=1000000000000\r\n题型1=选择题\r\n题型3=填空题\r\n"
                                            "题型4=解答题\r\n[难度]\r\n难度数=2\r\n难度1=0容易\r\n难度2=1较易\r\n难度3=x\r\n")));
  // The claimed count is far beyond the keys present, so the list ends at 题型4, the highest key
  // there, and the missing 题型2 becomes an empty entry.
  EXPECT_EQ(ini::readNumberedList(path, QStringLiteral("题型"), QStringLiteral("题型数"), QStringLiteral("题型")),
            QStringList({QStringLiteral("选择题"), QString(), QStringLiteral("填空题"), QStringLiteral("解答题")}));
  // The subject's reader of question types has to follow the same bound.
  EXPECT_EQ(bank::readQuestionTypes(path).size(), 4);  // the subject's reader of 题型
  // An honest count is kept, also below the keys there.
  EXPECT_EQ(ini::readNumberedList(path, QStringLiteral("难度"), QStringLiteral("难度数"), QStringLiteral("难度")),
            QStringList({QStringLiteral("0容易"), QStringLiteral("1较易")}));
  // A missing section gives an empty list, not a list of empty entries.
  EXPECT_TRUE(ini::readNumberedList(path, QStringLiteral("无"), QStringLiteral("n"), QStringLiteral("k")).isEmpty());
}

// A subject INI copied from another teacher's bank: a count of millions over
// one single key builds no more entries than the file holds keys.
TEST(Ini, AHugeItemNumberBuildsNoMoreEntriesThanTheFileHoldsKeys) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("数学.ini"));
  // Counts at the limits of 32- and 64-bit integers and a large one below them, each with the
  // single numbered key matching the count.
  for (const char* number : {"30000000", "2147483647", "9223372036854775807"}) {
    SCOPED_TRACE(number);
    const QString n = QString::fromLatin1(number);
    writeAll(path, text::toGbk(QStringLiteral("[题号]\r\n题号=0\r\n[题型]\r\n题型数=") + n +
                               QStringLiteral("\r\n题型") + n + QStringLiteral("=x\r\n")));
    // Two entries, as many as the section holds keys, with x last: no list of n entries is built.
    const QStringList expected{QString(), QStringLiteral("x")};
    EXPECT_EQ(ini::readNumberedList(path, QStringLiteral("题型"), QStringLiteral("题型数"), QStringLiteral("题型")),
              expected);
    EXPECT_EQ(bank::readQuestionTypes(path), expected);
  }
}

TEST(Ini, UnchangedLinesKeepTheirBytes) {
  // A file another program wrote in UTF-8, with mixed line ends and no line
  // end at the close: only the written line changes.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("u.ini"));
  const QByteArray before = QByteArray("; \xE6\xB3\xA8\xE9\x87\x8A\r\n[\xE5\xB9\xB4\xE7\xBA\xA7]\n"
                                       "a = \xE4\xB8\x80\xE5\xB9\xB4\xE7\xBA\xA7 \r\n[s]\r\nk=1\r\n"
                                       "b=\xE2\x88\x92\xC2\xB2\ntrail");
  writeAll(path, before);
  ASSERT_TRUE(ini::writeValue(path, QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("2")));
  QByteArray expected = before;
  // The write changes only the bytes of that one line: UTF-8 text, the mixed line ends and the
  // unterminated last line all survive.
  expected.replace("k=1", "k=2");
  EXPECT_EQ(readAll(path), expected);
  ASSERT_TRUE(ini::writeValue(path, QStringLiteral("新"), QStringLiteral("题号"), QStringLiteral("0")));
  // A new section is added at the end after a CRLF, because the file ended without a line end, and
  // it is written in GBK.
  EXPECT_EQ(readAll(path), expected + "\r\n" + text::toGbk(QStringLiteral("[新]\r\n题号=0\r\n")));
}

TEST(Ini, AFileThatCannotBeReadIsNotRewritten) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("配置文件.ini"));
  const QByteArray before = text::toGbk(QStringLiteral("[难度]\r\n难度数=5\r\n[卷头信息]\r\n学校=一中\r\n"));
  writeAll(path, before);
  // Only the owner's write bit is left, so the file cannot be read.
  ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::WriteOwner));
  // The folder itself stays open to every user, so only the file's missing read bit stops the
  // writer in the child.
  ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                                    QFileDevice::ReadOther | QFileDevice::WriteOther |
                                                    QFileDevice::ExeOther));
  // The writer runs as a user the file refuses (root reads every file).
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Root ignores file permissions, so a root test drops to another user id first; exit code 3
    // marks a failed drop.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
    const bool wrote = ini::writeValue(path, QStringLiteral("当前题库目录"), QStringLiteral("当前题库目录"),
                                       QStringLiteral("/b"));
    const bool deleted = ini::deleteSection(path, QStringLiteral("难度"));
    const bool readEmpty =
        ini::readValue(path, QStringLiteral("难度"), QStringLiteral("难度数")).isEmpty();
    ::_exit(!wrote && !deleted && readEmpty ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The read bit comes back so the parent can compare the bytes with the file as it was written.
  QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  EXPECT_EQ(readAll(path), before);
}

TEST(Ini, ScratchFilesOfDeadWritersAreRemovedAtTheNextOpen) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("数学[1].ini"));
  ASSERT_TRUE(ini::writeValue(path, QStringLiteral("题号"), QStringLiteral("题号"), QStringLiteral("1")));
  // A process that has ended stands in for a writer killed mid-write.
  const pid_t dead = ::fork();
  // The child ends at once and is reaped, so its pid names a process that no longer runs.
  if (dead == 0) ::_exit(0);
  ::waitpid(dead, nullptr, 0);
  // Scratch files are named after the target file plus ".~quorlin-" and the writer's pid.
  const QString deadScratch = path + QStringLiteral(".~quorlin-") + QString::number(dead);
  // The test's parent process is still running, so a scratch file named with its pid belongs to a
  // live writer and must stay.
  const QString liveScratch = path + QStringLiteral(".~quorlin-") + QString::number(::getppid());
  // Names that only look similar, with a different suffix, a non-numeric pid or another file's
  // name, are never removed.
  const QStringList notOurs = {path + QStringLiteral(".bak"), path + QStringLiteral(".~quorlin-x"),
                               dir.filePath(QStringLiteral("其他.ini.~quorlin-") + QString::number(dead))};
  for (const QString& f : QStringList{deadScratch, liveScratch} + notOurs) writeAll(f, "[题号]\r\n题号=");
  // A read ignores the half-written scratch content and already removes the dead writer's file.
  EXPECT_EQ(ini::readValue(path, QStringLiteral("题号"), QStringLiteral("题号")), QStringLiteral("1"));
  EXPECT_FALSE(QFile::exists(deadScratch));
  // The dead scratch file is made again to show that a write removes it too.
  writeAll(deadScratch, "[题号]\r\n题号=");
  ASSERT_TRUE(ini::writeValue(path, QStringLiteral("题号"), QStringLiteral("题号"), QStringLiteral("2")));
  EXPECT_FALSE(QFile::exists(deadScratch));
  EXPECT_TRUE(QFile::exists(liveScratch));  // a writer still running
  for (const QString& f : notOurs) EXPECT_TRUE(QFile::exists(f)) << f.toStdString();
  EXPECT_EQ(ini::readValue(path, QStringLiteral("题号"), QStringLiteral("题号")), QStringLiteral("2"));
}

TEST(Ini, TextsOutsideGbkSurviveTheFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("配置文件.ini"));
  const QString bank = QString::fromUtf8("/home/t/\xF0\x9F\x93\x9A\xE9\xA2\x98\xE5\xBA\x93");  // 📚题库
  ASSERT_TRUE(ini::writeValue(path, QStringLiteral("当前题库目录"), QStringLiteral("当前题库目录"), bank));
  EXPECT_EQ(ini::readValue(path, QStringLiteral("当前题库目录"), QStringLiteral("当前题库目录")), bank);
  // No '?' in the bytes shows that the character outside GBK was stored whole rather than
  // replaced.
  EXPECT_FALSE(readAll(path).contains('?'));
}
