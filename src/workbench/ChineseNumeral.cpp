/*
 * Writes heading numbers: 1 to 20 become Chinese numerals and anything else decimal digits, and a
 * heading joins the numeral, "、" and the type name, so 2 and 选择题 give 二、选择题.
 */
#include "workbench/ChineseNumeral.h"

namespace quorlin::workbench {

QString chineseNumeral(int n) {
  static const QString digits[] = {QString(),           QStringLiteral("一"), QStringLiteral("二"),
                                   QStringLiteral("三"), QStringLiteral("四"), QStringLiteral("五"),
                                   QStringLiteral("六"), QStringLiteral("七"), QStringLiteral("八"),
                                   QStringLiteral("九")};
  const QString ten = QStringLiteral("十");
  if (n >= 1 && n <= 9) return digits[n];
  if (n == 10) return ten;
  // 15 gives 十 then 五; 21 falls through to "21", and 0 gives "0".
  if (n >= 11 && n <= 19) return ten + digits[n - 10];
  if (n == 20) return digits[2] + ten;
  return QString::number(n);
}

QString typeHeading(int position, const QString& type) {
  return chineseNumeral(position) + QStringLiteral("、") + type;
}

}  // namespace quorlin::workbench
