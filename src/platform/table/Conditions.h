#pragma once
// Condition and value routines the windows build from their own values.
#include "platform/table/TableEngine.h"

namespace quorlin::table {

// Field equals the text exactly (an empty text equals an empty field).
ConditionRoutine textEquals(const QString& field, const QString& text);
// Field contains the text at any position.
ConditionRoutine textContains(const QString& field, const QString& text);
// Numbers with the tolerance of 1e-7.
ConditionRoutine numberEquals(const QString& field, double number);
ConditionRoutine numberAtLeast(const QString& field, double number);
ConditionRoutine numberAtMost(const QString& field, double number);
// True when every routine is.
ConditionRoutine allOf(std::vector<ConditionRoutine> routines);
// Every record.
ConditionRoutine anyRecord();

// The field's number plus delta (次数 + 1).
ValueRoutine addToNumber(const QString& field, std::int64_t delta);

}  // namespace quorlin::table
