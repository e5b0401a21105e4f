/*
 * Builds condition and value routines as lambdas over a Record, each holding a FieldRef that looks
 * the field's number up once per record layout instead of once per record. Number tests subtract
 * the target and compare the difference with the shared tolerance.
 */
#include "platform/table/Conditions.h"

#include "platform/text/Numbers.h"

namespace quorlin::table {
namespace {

// A field named once by a routine: its number is looked up once per table
// rather than once per record.
class FieldRef {
 public:
  explicit FieldRef(const QString& name) : name_(name) {}
  // A layout key of 0 gives no layout to cache against, so the name is looked up each time; any
  // other key keeps the cached number until a record of another layout comes.
  const Value& in(const Record& record) {
    const std::uint64_t key = record.layoutKey();
    if (key == 0) return record.field(name_);
    if (key != key_) {
      key_ = key;
      number_ = record.fieldNumber(name_);
    }
    return record.field(number_);
  }

 private:
  QString name_;
  std::uint64_t key_ = 0;
  int number_ = 0;
};

template <typename Test>
ConditionRoutine onNumber(const QString& field, double number, Test test) {
  // Mutable, because the FieldRef inside updates its cache on each call.
  return [ref = FieldRef(field), number, test](const Record& r) mutable { return test(ref.in(r).toNumber() - number); };
}

}  // namespace

ConditionRoutine textEquals(const QString& field, const QString& text) {
  return [ref = FieldRef(field), text](const Record& r) mutable { return ref.in(r).toText() == text; };
}

ConditionRoutine textContains(const QString& field, const QString& text) {
  return [ref = FieldRef(field), text](const Record& r) mutable { return ref.in(r).toText().contains(text); };
}

ConditionRoutine numberEquals(const QString& field, double number) {
  // For number 5, a field holding 5.00000005 gives d = 5e-8, inside the tolerance, so it matches.
  return onNumber(field, number, [](double d) { return d <= text::kNumberTolerance && d >= -text::kNumberTolerance; });
}

ConditionRoutine numberAtLeast(const QString& field, double number) {
  return onNumber(field, number, [](double d) { return d >= -text::kNumberTolerance; });
}

ConditionRoutine numberAtMost(const QString& field, double number) {
  return onNumber(field, number, [](double d) { return d <= text::kNumberTolerance; });
}

ConditionRoutine allOf(std::vector<ConditionRoutine> routines) {
  return [routines = std::move(routines)](const Record& r) {
    for (const ConditionRoutine& c : routines)
      if (!c || !c(r)) return false;
    return true;
  };
}

ConditionRoutine anyRecord() {
  return [](const Record&) { return true; };
}

ValueRoutine addToNumber(const QString& field, std::int64_t delta) {
  return [ref = FieldRef(field), delta](const Record& r) mutable {
    const Value& v = ref.in(r);
    // A real field keeps a real sum; any other kind is summed through toInteger, so 3 with delta 1
    // gives the integer 4.
    if (v.kind() == Value::Kind::Real) return Value(v.toNumber() + static_cast<double>(delta));
    return Value(v.toInteger() + delta);
  };
}

}  // namespace quorlin::table
