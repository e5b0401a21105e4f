#pragma once
// A value read from or written to a table field.
#include <QString>
#include <QStringView>
#include <atomic>
#include <cstdint>
#include <new>
#include <utility>

namespace quorlin::table {

// Field type codes as passed to createTable.
enum FieldType : int { kText = 10, kInteger = 3, kLogical = 7 };

class Value {
 public:
  enum class Kind : std::uint8_t { Null, Text, Integer, Real, Logical };

  Value() : integer_(0) {}
  Value(const QString& text) : text_(text), kind_(Kind::Text) {}                // NOLINT
  Value(QString&& text) : text_(std::move(text)), kind_(Kind::Text) {}          // NOLINT
  Value(const char* text) : Value(QString::fromUtf8(text)) {}                   // NOLINT
  Value(int number) : integer_(number), kind_(Kind::Integer) {}                 // NOLINT
  Value(std::int64_t number) : integer_(number), kind_(Kind::Integer) {}        // NOLINT
  Value(double number) : real_(number), kind_(Kind::Real) {}                    // NOLINT
  Value(bool flag) : integer_(flag ? 1 : 0), kind_(Kind::Logical) {}            // NOLINT

  Value(const Value& other) : kind_(other.kind_) {
    setKnown(other.known());
    copyFrom(other);
  }
  Value(Value&& other) noexcept : kind_(other.kind_) {
    setKnown(other.known());
    takeFrom(other);
  }
  Value& operator=(const Value& other) {
    if (this == &other) return *this;
    setKnown(other.known());
    if (kind_ == Kind::Text && other.kind_ == Kind::Text) {
      text_ = other.text_;
      return *this;
    }
    release();
    kind_ = other.kind_;
    copyFrom(other);
    return *this;
  }
  Value& operator=(Value&& other) noexcept {
    if (this == &other) return *this;
    if (kind_ == Kind::Text && other.kind_ == Kind::Text) {
      text_.swap(other.text_);
      const Known mine = known();
      setKnown(other.known());
      other.setKnown(mine);
      return *this;
    }
    setKnown(other.known());
    release();
    kind_ = other.kind_;
    takeFrom(other);
    return *this;
  }
  ~Value() { release(); }

  Kind kind() const { return kind_; }
  bool isNull() const { return kind_ == Kind::Null; }

  // Text of the value: a text as it is, a number in decimal, a logical as
  // "1"/"0", null as the empty text.
  QString toText() const;
  // The characters of a text value where it keeps them (empty for the
  // other kinds): read without taking a share of the text, so another
  // thread can read them while this one copies the value around.
  QStringView textView() const { return kind_ == Kind::Text ? QStringView(text_) : QStringView(); }
  // The tag a set of texts files the text under (text::TextViewSet::tagOf),
  // kept once worked out: the texts of a large table are looked up by the
  // hundred thousand, and their characters lie far apart in memory.
  std::uint32_t textTag() const;
  // True when every character of the text (toText) is ASCII, the empty
  // text included; kept once worked out, as the tag is.
  bool isAscii() const;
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
  // Tables hold millions of values: a value keeps its text or its number in
  // one place, never both.
  void copyFrom(const Value& other) {
    if (kind_ == Kind::Text)
      new (&text_) QString(other.text_);
    else if (kind_ == Kind::Real)
      real_ = other.real_;
    else
      integer_ = other.integer_;
  }
  void takeFrom(Value& other) {
    if (kind_ == Kind::Text)
      new (&text_) QString(std::move(other.text_));
    else if (kind_ == Kind::Real)
      real_ = other.real_;
    else
      integer_ = other.integer_;
  }
  void release() {
    if (kind_ == Kind::Text) text_.~QString();
  }

  // What is known of the text: its tag (0 until worked out) and whether it
  // is all ASCII (kUnknown until worked out). A copy of the value knows it too.
  enum : std::uint8_t { kUnknown, kAscii, kNotAscii };
  struct Known {
    std::uint32_t tag;
    std::uint8_t ascii;
  };
  Known known() const { return {tag_.load(std::memory_order_relaxed), ascii_.load(std::memory_order_relaxed)}; }
  void setKnown(Known k) const {
    tag_.store(k.tag, std::memory_order_relaxed);
    ascii_.store(k.ascii, std::memory_order_relaxed);
  }
  void workOutAscii() const;

  union {
    QString text_;
    std::int64_t integer_;
    double real_;
  };
  Kind kind_ = Kind::Null;
  // Kept in room the value has anyway; the thread that writes a table in
  // the background may read values meanwhile.
  mutable std::atomic<std::uint8_t> ascii_{kUnknown};
  mutable std::atomic<std::uint32_t> tag_{0};
};

static_assert(sizeof(Value) == 32, "a table holds millions of values");

}  // namespace quorlin::table
