#include <gtest/gtest.h>

#include "platform/text/Gbk.h"
#include "platform/text/Numbers.h"

using namespace quorlin::text;

TEST(Gbk, RoundTripsChineseAndAscii) {
  const QString text = QStringLiteral("一、选择题 ABC　全角空格（３）");
  QByteArray gbk = toGbk(text);
  EXPECT_EQ(fromGbk(gbk), text);
  // 一 is B0 A1... in GBK: two bytes per Chinese character.
  EXPECT_EQ(toGbk(QStringLiteral("题")).size(), 2);
  EXPECT_EQ(toGbk(QStringLiteral("题")), QByteArray("\xCC\xE2"));
}

TEST(Gbk, UnrepresentableAndInvalidBytes) {
  // An emoji has no GBK form: it becomes '?', one byte.
  EXPECT_EQ(toGbk(QString::fromUtf8("a\xF0\x9F\x98\x80" "b")), QByteArray("a?b"));
  // A lone lead byte at the end and garbage do not stop the conversion.
  QString decoded = fromGbk(QByteArray("ab\xCC"));
  EXPECT_TRUE(decoded.startsWith(QStringLiteral("ab")));
  EXPECT_EQ(fromGbk(QByteArray("\xCC\xE2\xFF" "x")).right(1), QStringLiteral("x"));
}

TEST(Gbk, LengthAndCutsNeverSplitACharacter) {
  struct Case {
    QString text;
    int max;
    QString expected;
  };
  const Case cases[] = {
      {QStringLiteral("abc"), 10, QStringLiteral("abc")},
      {QStringLiteral("abcdef"), 3, QStringLiteral("abc")},
      {QStringLiteral("题目题目"), 4, QStringLiteral("题目")},
      {QStringLiteral("题目题目"), 5, QStringLiteral("题目")},  // 5th byte would split
      {QStringLiteral("a题目"), 2, QStringLiteral("a")},
      {QStringLiteral("a题目"), 3, QStringLiteral("a题")},
      {QStringLiteral("题"), 1, QString()},
      {QStringLiteral("题"), 0, QString()},
      {QString(), 5, QString()},
  };
  for (const Case& c : cases) {
    QString cut = cutToGbkBytes(c.text, c.max);
    EXPECT_EQ(cut, c.expected) << c.text.toStdString() << " " << c.max;
    EXPECT_LE(gbkLength(cut), std::max(c.max, 0));
  }
  EXPECT_EQ(gbkLength(QStringLiteral("a题　")), 5);

  // Byte form: never a lone lead byte at the end.
  QByteArray gbk = toGbk(QStringLiteral("a题目"));
  EXPECT_EQ(cutGbkBytes(gbk, 2), QByteArray("a"));
  EXPECT_EQ(cutGbkBytes(gbk, 3), toGbk(QStringLiteral("a题")));
  EXPECT_EQ(cutGbkBytes(gbk, 100), gbk);
}

TEST(Numbers, ReadingRule) {
  struct Case {
    const char* text;
    double number;
    std::int64_t whole;
  };
  const Case cases[] = {
      {"", 0, 0},         {"abc", 0, 0},       {"12", 12, 12},    {" 7 ", 7, 7},
      {"3.9", 3.9, 3},    {"-2.5", -2.5, -2},  {"12abc", 12, 12}, {"0容易", 0, 0},
      {"3较难", 3, 3},    {"inf", 0, 0},       {"nan", 0, 0},     {"0x10", 0, 0},
      {"1e2", 100, 100},
  };
  for (const Case& c : cases) {
    QString text = QString::fromUtf8(c.text);
    EXPECT_DOUBLE_EQ(readNumber(text), c.number) << c.text;
    EXPECT_EQ(readWholeNumber(text), c.whole) << c.text;
  }
  EXPECT_TRUE(numbersEqual(1.0, 1.0 + 1e-8));
  EXPECT_FALSE(numbersEqual(1.0, 1.0 + 1e-6));
}
