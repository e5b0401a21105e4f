#include <gtest/gtest.h>

#include "platform/text/Gbk.h"
#include "platform/text/Numbers.h"
#include "platform/text/TextViewSet.h"
#include "platform/table/Value.h"
#include "support/TextsSharingATag.h"

#include <algorithm>
#include <vector>

using namespace quorlin::text;

TEST(Gbk, RoundTripsChineseAndAscii) {
  const QString text = QStringLiteral("一、选择题 ABC　全角空格（３）");
  QByteArray gbk = toGbk(text);
  EXPECT_EQ(fromGbk(gbk), text);
  // 一 is B0 A1... in GBK: two bytes per Chinese character.
  EXPECT_EQ(toGbk(QStringLiteral("题")).size(), 2);
  EXPECT_EQ(toGbk(QStringLiteral("题")), QByteArray("\xCC\xE2"));
}

TEST(Gbk, CharactersOutsideGbkKeepTheirOwnFourBytes) {
  // GBK characters keep their GBK bytes; the others take four bytes and come
  // back whole instead of as '?'.
  struct Case {
    QString text;
    QByteArray bytes;
  };
  const Case cases[] = {
      {QStringLiteral("题a"), QByteArray("\xCC\xE2" "a")},
      {QString::fromUtf8("\xE2\x88\x92"), QByteArray("\x81\x36\xD3\x31")},            // − U+2212
      {QString::fromUtf8("x\xC2\xB2"), QByteArray("x\x81\x30\x85\x35")},             // ² U+00B2
      {QString::fromUtf8("\xF0\x9F\x98\x80"), QByteArray("\x94\x39\xFC\x36")},       // 😀
  };
  for (const Case& c : cases) {
    EXPECT_EQ(toGbk(c.text), c.bytes) << c.text.toStdString();
    EXPECT_EQ(fromGbk(c.bytes), c.text) << c.text.toStdString();
    EXPECT_EQ(gbkLength(c.text), c.bytes.size()) << c.text.toStdString();
  }
  // Garbage and a character cut off at the end do not stop the conversion.
  EXPECT_TRUE(fromGbk(QByteArray("ab\xCC")).startsWith(QStringLiteral("ab")));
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
      {QString::fromUtf8("a\xE2\x88\x92" "b"), 4, QStringLiteral("a")},  // − is four bytes
      {QString::fromUtf8("a\xE2\x88\x92" "b"), 5, QString::fromUtf8("a\xE2\x88\x92")},
      {QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x98\x80"), 7, QString::fromUtf8("\xF0\x9F\x98\x80")},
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
  // A four-byte character is kept whole or left out, also when the bytes end
  // inside it.
  const QByteArray four = toGbk(QString::fromUtf8("a\xE2\x88\x92"));
  for (int max = 1; max <= 4; ++max) EXPECT_EQ(cutGbkBytes(four, max), QByteArray("a")) << max;
  EXPECT_EQ(cutGbkBytes(four, 5), four);
  EXPECT_EQ(cutGbkBytes(four.left(3), 100), QByteArray("a"));
  EXPECT_EQ(cutGbkBytes(gbk.left(2), 100), QByteArray("a"));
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

// The set answers by content, whatever copy of a text it is asked with, at
// every size it grows through; most lookups of a large set are misses.
TEST(TextViewSet, FindsEveryTextItHoldsAndNoOtherAtEverySize) {
  for (const int size : {0, 1, 7, 100, 5001, 70000}) {
    std::vector<QString> kept;
    for (int i = 0; i < size; ++i) kept.push_back(QStringLiteral("试题%1.doc").arg(i * 2));
    TextViewSet set(size % 2 ? 0 : static_cast<std::size_t>(size));  // grown one way, reserved the other
    for (const QString& t : kept) EXPECT_TRUE(set.insert(t));
    for (const QString& t : kept) EXPECT_FALSE(set.insert(QString(t.data(), t.size()))) << size;
    EXPECT_EQ(set.size(), static_cast<std::size_t>(size));
    int found = 0, wrong = 0;
    for (int i = 0; i < 2 * size + 10; ++i) {
      const QString asked = QStringLiteral("试题%1.doc").arg(i);  // a copy of its own
      const long long place = set.placeOf(asked);
      if (i % 2 == 0 && i / 2 < size) {
        found += place == i / 2;
      } else {
        wrong += place != -1;
      }
    }
    EXPECT_EQ(found, size);
    EXPECT_EQ(wrong, 0) << size;
    EXPECT_FALSE(set.contains(QString()));
  }
}

// Filled at once, a set holds what inserting the texts one by one gives:
// the same places, each text once, texts that share a tag told apart, and
// a set that held texts before still finds them.
TEST(TextViewSet, FilledAtOnceAsInsertedOneByOne) {
  const std::array<QString, 2> clash = quorlin::testsupport::textsSharingATag();
  ASSERT_FALSE(clash[0].isEmpty());
  for (const int size : {0, 1, 7, 100, 5000, 70000}) {
    SCOPED_TRACE(size);
    std::vector<QString> texts;
    for (int i = 0; i < size; ++i) {
      texts.push_back(QStringLiteral("第%1题.doc").arg(i % 3 == 2 ? i - 1 : i));  // every third repeats the one before
      if (i % 1000 == 5) texts.push_back(clash[i / 1000 % 2]);
    }
    for (const bool heldBefore : {false, true}) {
      TextViewSet one, all;
      if (heldBefore) {
        one.insert(clash[1]);
        all.insert(clash[1]);
      }
      for (const QString& t : texts) one.insert(t);
      std::vector<std::size_t> kept;
      all.fill(
          texts.size(), [&](std::size_t i) { return QStringView(texts[i]); },
          [&](std::size_t i) {
            kept.push_back(i);
            return QStringView(texts[i]);
          });
      ASSERT_EQ(all.size(), one.size());
      for (std::size_t place = 0; place < all.size(); ++place) ASSERT_EQ(all.at(place), one.at(place)) << place;
      for (std::size_t k = 1; k < kept.size(); ++k) ASSERT_LT(kept[k - 1], kept[k]);
      for (const QString& t : texts) ASSERT_EQ(all.placeOf(t), one.placeOf(t)) << t.toStdString();
      EXPECT_EQ(all.contains(clash[1]), heldBefore || one.contains(clash[1]));
      EXPECT_FALSE(all.contains(QStringLiteral("第%1题.doc").arg(size + 1)));
    }
  }
}

// A value keeps the tag of the text it holds now, and whether it is all
// ASCII, through every way a value is copied, moved, swapped and assigned
// over; a stale tag would hide a question from the set it is looked up in,
// and a stale ASCII mark would let a text too long for its field through.
TEST(TextViewSet, ValuesKeepTheTagOfTheTextTheyHoldNow) {
  using quorlin::table::Value;
  const auto tagged = [](const Value& v) {
    v.textTag();  // worked out and kept
    return v;
  };
  const auto fresh = [](const Value& v) { return TextViewSet::tagOf(v.toText()); };
  const auto ascii = [](const Value& v) {
    const QString t = v.toText();
    return std::all_of(t.begin(), t.end(), [](QChar c) { return c.unicode() < 0x80; });
  };
  Value a = tagged(Value(QStringLiteral("12.doc")));
  Value b = tagged(Value(QStringLiteral("第3456题.doc")));
  Value n = tagged(Value(42));
  std::vector<Value> held;
  for (int i = 0; i < 100; ++i) held.push_back(tagged(Value(QStringLiteral("%1.doc").arg(i))));  // moved as it grows

  Value copy(a);
  Value moved(std::move(copy));
  a = b;                       // text over text
  b = Value(QStringLiteral("7.doc"));  // moved text over text
  n = a;                       // text over a number
  Value t = tagged(Value(QStringLiteral("9.doc")));
  t = Value(3.5);              // a number over text
  std::swap(a, moved);
  Value numberText = tagged(Value(QStringLiteral("x")));
  numberText = tagged(Value(std::int64_t{77}));
  for (const Value* v : {&a, &b, &n, &t, &moved, &numberText}) {
    EXPECT_EQ(v->textTag(), fresh(*v)) << v->toText().toStdString();
    EXPECT_EQ(v->isAscii(), ascii(*v)) << v->toText().toStdString();
  }
  for (const Value& v : held) EXPECT_EQ(v.textTag(), fresh(v));
}
