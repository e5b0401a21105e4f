/*
 * Converts a Value between its kinds and works out, once, the facts about its text that lookups
 * ask for. textTag and isAscii keep their results in the value's atomic fields with relaxed order,
 * so a copy carries them and another thread may read them meanwhile. Each conversion goes by kind,
 * and equality compares texts as texts and the other kinds as numbers.
 */
#include "platform/table/Value.h"

#include <cmath>

#include "platform/text/Gbk.h"
#include "platform/text/Numbers.h"
#include "platform/text/TextViewSet.h"

namespace quorlin::table {

std::uint32_t Value::textTag() const {
  std::uint32_t tag = tag_.load(std::memory_order_relaxed);
  if (tag != 0) return tag;
  // A non-text value is tagged by its toText form, so the integer 5 gets the tag of "5".
  tag = kind_ == Kind::Text ? text::TextViewSet::tagOf(text_) : text::TextViewSet::tagOf(toText());
  tag_.store(tag, std::memory_order_relaxed);  // a text whose tag is 0 works it out every time
  // The characters were just read: what a later fit asks of them costs
  // nothing now.
  workOutAscii();
  return tag;
}

bool Value::isAscii() const {
  workOutAscii();
  return ascii_.load(std::memory_order_relaxed) == kAscii;
}

void Value::workOutAscii() const {
  // Once kAscii or kNotAscii is stored, it is never worked out again.
  if (ascii_.load(std::memory_order_relaxed) != kUnknown) return;
  // A number's text is digits, sign, point and exponent: ASCII.
  const bool ascii = kind_ != Kind::Text || text::isAscii(text_);
  ascii_.store(ascii ? kAscii : kNotAscii, std::memory_order_relaxed);
}

QString Value::toText() const {
  switch (kind_) {
    case Kind::Null: return QString();
    case Kind::Text: return text_;
    case Kind::Integer:
    case Kind::Logical: return QString::number(integer_);
    // With 15 significant digits, 0.1 reads back as "0.1".
    case Kind::Real: return QString::number(real_, 'g', 15);
  }
  return QString();
}

double Value::toNumber() const {
  switch (kind_) {
    case Kind::Null: return 0.0;
    case Kind::Text: return text::readNumber(text_);
    case Kind::Integer:
    case Kind::Logical: return static_cast<double>(integer_);
    case Kind::Real: return real_;
  }
  return 0.0;
}

std::int64_t Value::toInteger() const {
  switch (kind_) {
    case Kind::Integer:
    case Kind::Logical: return integer_;
    case Kind::Text: return text::readWholeNumber(text_);
    default: break;
  }
  double v = std::trunc(toNumber());
  // NaN, infinities and values beyond about ±9.2e18 give 0 instead of overflowing the cast: 1e19
  // yields 0, -3.7 yields -3.
  if (!std::isfinite(v) || v > 9.2e18 || v < -9.2e18) return 0;
  return static_cast<std::int64_t>(v);
}

bool Value::toBool() const {
  switch (kind_) {
    case Kind::Null: return false;
    case Kind::Text:
      // "真", "true" in any case, or a text read as a non-zero number.
      return text_ == QStringLiteral("真") || text_.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0 ||
             text::readNumber(text_) != 0.0;
    case Kind::Integer:
    case Kind::Logical: return integer_ != 0;
    case Kind::Real: return real_ != 0.0;
  }
  return false;
}

bool Value::operator==(const Value& other) const {
  // A text equals only a text of the same characters: "5" differs from the integer 5.
  if (kind_ == Kind::Text || other.kind_ == Kind::Text) {
    return kind_ == other.kind_ && text_ == other.text_;
  }
  // Null equals only null, never 0.
  if (isNull() || other.isNull()) return kind_ == other.kind_;
  // The remaining kinds compare as numbers, so logical true equals 1 and 2 equals 2.0.
  return text::numbersEqual(toNumber(), other.toNumber());
}

}  // namespace quorlin::table
