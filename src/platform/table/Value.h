#pragma once
// A value read from or written to a table field.
#include <QString>
#include <QStringView>
#include <cstdint>

namespace quorlin::table {

// Field type codes as passed to createTable.
enum FieldType : int { kText = 10, kInteger = 3, kLogical = 7 };

class Value {
 public:
  enum class Kind { Null, Text, Integer, Real, Logical };

  Value() = default;
  Value(const QString& text) : kind_(Kind::Text), text_(text) {}              // NOLINT
  Value(const char* text) : Value(QString::fromUtf8(text)) {}                 // NOLINT
  Value(int number) : kind_(Kind::Integer), integer_(number) {}               // NOLINT
  Value(std::int64_t number) : kind_(Kind::Integer), integer_(number) {}      // NOLINT
  Value(double number) : kind_(Kind::Real), real_(number) {}                  // NOLINT
  Value(bool flag) : kind_(Kind::Logical), integer_(flag ? 1 : 0) {}          // NOLINT

  Kind kind() const { return kind_; }
  bool isNull() const { return kind_ == Kind::Null; }

  // Text of the value: a text as it is, a number in decimal, a logical as
  // "1"/"0", null as the empty text.
  QString toText() const;
  // The characters of a text value where it keeps them (empty for the
  // other kinds): read without taking a share of the text, so another
  // thread can read them while this one copies the value around.
  QStringView textView() const { return kind_ == Kind::Text ? QStringView(text_) : QStringView(); }
  // Number of the value: a text is read by the number-reading rule
  // (empty or non-numeric 0), a logical is 1 or 0, null is 0.
  double toNumber() const;
  // The number with its fraction dropped.
  std::int64_t toInteger() const;
  // True for a logical true or any number not 0; a text "真"/"true"/"1" too.
  bool toBool() const;

  bool operator==(const Value& other) const;
  bool operator!=(const Value& other) const { return !(*this == other); }

 private:
  Kind kind_ = Kind::Null;
  QString text_;
  std::int64_t integer_ = 0;
  double real_ = 0.0;
};

}  // namespace quorlin::table
