/*
 * Reads a leading decimal number from a trimmed text with strtod, giving 0 when nothing converts.
 * The whole-number form truncates that value and clamps it to the 64-bit range.
 */
#include "platform/text/Numbers.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace quorlin::text {

double readNumber(const QString& text) {
  QByteArray bytes = text.trimmed().toLatin1();
  const char* begin = bytes.constData();
  char* end = nullptr;
  double value = std::strtod(begin, &end);
  // An exponent is still accepted, so "1e5" reads 100000.
  if (end == begin || !std::isfinite(value)) return 0.0;
  // strtod also reads "inf", "nan" and hexadecimal; a teacher's text never means those.
  for (const char* p = begin; p < end; ++p)
    if (*p == 'x' || *p == 'X' || *p == 'n' || *p == 'N' || *p == 'i' || *p == 'I') return 0.0;
  return value;
}

std::int64_t readWholeNumber(const QString& text) {
  double v = std::trunc(readNumber(text));
  // The limit sits just below 2^63, about 9.223e18, so the cast below never gets a value outside
  // int64's range. For example, "1e19" reads as the maximum.
  if (v >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
  if (v <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(v);
}

}  // namespace quorlin::text
