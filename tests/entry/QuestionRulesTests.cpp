// The rules of a question that other windows reuse: preview, difficulty,
// numbering, and the notice's sound.
#include <gtest/gtest.h>

#include <QFile>

#include "bank/NoticeSound.h"
#include "bank/QuestionRules.h"
#include "platform/ProgramFolder.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Gbk.h"
#include "support/TestFolders.h"

namespace quorlin::bank {
namespace {

using text::fromGbk;
using text::gbkLength;
using text::toGbk;

QString repeat(const QString& s, int n) { return s.repeated(n); }

struct PreviewCase {
  const char* name;
  QByteArray text;   // GBK bytes of temp.txt
  QString expected;
};

// Each case feeds previewOfGbkText a GBK byte string and expects the text to be cut at 100 bytes
// on a whole character before any spaces are removed. For example, "a" plus fifty 题 is 101 bytes:
// the last 题 would take bytes 100 and 101, so it is left out whole. Likewise, 90 spaces plus 16
// characters are cut to the spaces and "0123456789", and removing the spaces then leaves exactly
// those ten digits.
TEST(QuestionPreview, CutsAtACharacterBoundaryThenRemovesSpaces) {
  const QString fifty = repeat(QStringLiteral("题"), 50);  // 100 bytes
  const std::vector<PreviewCase> cases = {
      {"ascii over 100 bytes", QByteArray(150, 'a'), QString(100, QLatin1Char('a'))},
      {"a character across byte 100 is left out whole",
       toGbk(QStringLiteral("a") + fifty), QStringLiteral("a") + repeat(QStringLiteral("题"), 49)},
      {"exactly 100 bytes of characters", toGbk(fifty + QStringLiteral("尾")), fifty},
      {"ascii and full-width spaces both go", toGbk(QStringLiteral(" 1.　计算 a + b　")),
       QStringLiteral("1.计算a+b")},
      {"spaces only give the empty preview", QByteArray(120, ' '), QString()},
      {"the cut comes before the removal",
       QByteArray(90, ' ') + QByteArray("0123456789abcdef"), QStringLiteral("0123456789")},
      {"a text ending inside a character drops its lead byte",
       toGbk(QStringLiteral("选择题")) + QByteArray("\xB5", 1), QStringLiteral("选择题")},
      {"line breaks are not spaces", toGbk(QStringLiteral("1.甲\r\n乙")),
       QStringLiteral("1.甲\r\n乙")},
      {"empty text", QByteArray(), QString()},
      {"characters outside GBK keep their four bytes",
       QByteArray("x\x81\x30\x85\x35 \x81\x36\xD3\x31 1 = 0"), QString::fromUtf8("x\xC2\xB2\xE2\x88\x92" "1=0")},
      {"a four-byte character across byte 100 is left out whole",
       QByteArray(98, 'a') + QByteArray("\x81\x36\xD3\x31" "b"), QString(98, QLatin1Char('a'))},
      {"a four-byte character ending at byte 100 is kept",
       QByteArray(96, 'a') + QByteArray("\x81\x36\xD3\x31" "b"),
       QString(96, QLatin1Char('a')) + QString::fromUtf8("\xE2\x88\x92")},
  };
  // Besides the exact text, every preview must re-encode to at most kPreviewBytes and hold no
  // U+FFFD replacement character, so a half character kept at the cut cannot pass unnoticed.
  for (const PreviewCase& c : cases) {
    const QString preview = previewOfGbkText(c.text);
    EXPECT_EQ(preview, c.expected) << c.name;
    EXPECT_LE(gbkLength(preview), kPreviewBytes) << c.name;
    EXPECT_FALSE(preview.contains(QChar(0xFFFD))) << c.name;
  }
}

// questionPreview reads kScratchTextName from the fixture's program folder, and before anything is
// written there the file does not exist.
TEST(QuestionPreview, ReadsTheScratchTextOfTheProgramFolder) {
  testsupport::ProgramFolderFixture folder;
  EXPECT_EQ(questionPreview(), QString()) << "no temp.txt reads as the empty preview";

  // 99 ASCII bytes then a Chinese character: the file's byte 100 is a lead byte.
  QFile file(folder.file(kScratchTextName));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray(99, 'x') + toGbk(QStringLiteral("题目后面还有很多文字")));
  file.close();
  // 99 ASCII bytes plus a two-byte character would make 101, so the character and everything after
  // it are dropped.
  EXPECT_EQ(questionPreview(), QString(99, QLatin1Char('x')));

  // A maths question with "²" and "−" as the macro writes them.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The first four-byte sequence ends exactly at byte 100 and is kept; the second would cross the
  // limit and is dropped with the trailing "1".
  file.write(QByteArray(96, 'x') + QByteArray("\x81\x30\x85\x35\x81\x36\xD3\x31" "1"));
  file.close();
  EXPECT_EQ(questionPreview(), QString(96, QLatin1Char('x')) + QString::fromUtf8("\xC2\xB2"));
}

// ASCII spaces and full-width spaces (U+3000) are removed, while a tab is kept as it stands.
TEST(QuestionPreview, KeywordsGoThroughTheSameRemoval) {
  EXPECT_EQ(removeSpaces(QStringLiteral("a b")), QStringLiteral("ab"));
  EXPECT_EQ(removeSpaces(QStringLiteral("　函数　 图像 ")), QStringLiteral("函数图像"));
  EXPECT_EQ(removeSpaces(QStringLiteral("\t")), QStringLiteral("\t"));
}

// Only a leading ASCII digit counts, so "12" gives 1. A full-width digit, a minus sign, a leading
// space, a label with no digit and an empty label all give 0.
TEST(DifficultyValue, IsTheLabelsFirstDigit) {
  const std::vector<std::pair<QString, int>> cases = {
      {QStringLiteral("0容易"), 0}, {QStringLiteral("3较难"), 3},  {QStringLiteral("9"), 9},
      {QStringLiteral("较难"), 0},  {QString(), 0},                {QStringLiteral("３较难"), 0},
      {QStringLiteral("12"), 1},    {QStringLiteral("-1"), 0},     {QStringLiteral(" 3"), 0},
  };
  for (const auto& [label, value] : cases) EXPECT_EQ(difficultyValue(label), value) << label.toStdString();
}

// The count lives under key 题号 of section 题号. A missing file, "0" and the non-numeric "abc" all
// lead to 1, and storeQuestionNumber writes the plain decimal text that the next call adds one to.
TEST(QuestionNumber, FollowsTheLastNumberInTheSubjectFile) {
  testsupport::ProgramFolderFixture folder;
  const QString ini = folder.makeFolder(QStringLiteral("bank")) + QStringLiteral("/数学.ini");
  EXPECT_EQ(nextQuestionNumber(ini), 1) << "a missing file reads 0";
  ASSERT_TRUE(ini::writeValue(ini, QStringLiteral("题号"), QStringLiteral("题号"), QStringLiteral("0")));
  EXPECT_EQ(nextQuestionNumber(ini), 1);
  ASSERT_TRUE(storeQuestionNumber(ini, 41));
  EXPECT_EQ(ini::readValue(ini, QStringLiteral("题号"), QStringLiteral("题号")), QStringLiteral("41"));
  EXPECT_EQ(nextQuestionNumber(ini), 42);
  ASSERT_TRUE(ini::writeValue(ini, QStringLiteral("题号"), QStringLiteral("题号"), QStringLiteral("abc")));
  EXPECT_EQ(nextQuestionNumber(ini), 1);
}

// Fields are read at the fixed offsets of a 44-byte header: the RIFF size at 4 must be the file
// size minus 8, and the data size at 40 must cover every byte after the header.
TEST(NoticeSound, IsAOneSecondPcmWave) {
  const QByteArray wav = noticeSoundWav();
  ASSERT_GE(wav.size(), 44);
  EXPECT_EQ(wav.left(4), QByteArray("RIFF"));
  EXPECT_EQ(wav.mid(8, 8), QByteArray("WAVEfmt "));
  EXPECT_EQ(wav.mid(36, 4), QByteArray("data"));
  // Reads an unsigned 32-bit little-endian field starting at byte offset at.
  const auto le32 = [&](int at) {
    return static_cast<quint32>(static_cast<quint8>(wav[at])) |
           static_cast<quint32>(static_cast<quint8>(wav[at + 1])) << 8 |
           static_cast<quint32>(static_cast<quint8>(wav[at + 2])) << 16 |
           static_cast<quint32>(static_cast<quint8>(wav[at + 3])) << 24;
  };
  EXPECT_EQ(le32(4), static_cast<quint32>(wav.size() - 8));
  const quint32 dataBytes = le32(40);
  EXPECT_EQ(dataBytes, static_cast<quint32>(wav.size() - 44));
  // Data bytes divided by the byte rate at offset 28; for example, 88200 data bytes at 88200 bytes
  // per second make 1.0 second.
  const double seconds = static_cast<double>(dataBytes) / le32(28);
  EXPECT_NEAR(seconds, 1.0, 0.1);
  // Audible, and silent at the very end (no click).
  int loudest = 0;
  // Reads the data as signed 16-bit little-endian samples and keeps the largest magnitude, which
  // must pass 8000 for the sound to count as audible.
  for (int i = 44; i + 1 < wav.size(); i += 2)
    loudest = std::max(loudest, std::abs(static_cast<int>(static_cast<qint16>(
                                    static_cast<quint8>(wav[i]) | static_cast<quint8>(wav[i + 1]) << 8))));
  EXPECT_GT(loudest, 8000);
  EXPECT_EQ(wav.right(2), QByteArray(2, '\0'));
}

}  // namespace
}  // namespace quorlin::bank
