#pragma once
// How the system reads numbers out of texts (INI counts, list cells, labels):
// an empty or non-numeric text reads 0; a leading number is taken as far as
// it goes ("12abc" reads 12), as the Windows conversions did.
#include <QString>
#include <cstdint>

namespace quorlin::text {

double readNumber(const QString& text);

// The same, with the fraction dropped (toward zero) where a whole number is needed.
std::int64_t readWholeNumber(const QString& text);

// Numbers compare with this tolerance everywhere.
constexpr double kNumberTolerance = 1e-7;
inline bool numbersEqual(double a, double b) {
  double d = a - b;
  return d <= kNumberTolerance && d >= -kNumberTolerance;
}

}  // namespace quorlin::text
