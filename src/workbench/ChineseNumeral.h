#pragma once
// The numbers of a published paper's type headings.
#include <QString>

namespace quorlin::workbench {

// 1…20 as Chinese numerals (一 … 十, 十一 … 二十); any other number in
// decimal digits.
QString chineseNumeral(int n);

// A type heading: the numeral of the type's position (from 1), "、" and its name.
QString typeHeading(int position, const QString& type);

}  // namespace quorlin::workbench
