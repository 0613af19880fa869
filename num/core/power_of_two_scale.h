#pragma once
// Values near the ends of the double range (1e200, 1e308, 1e-300) overflow
// or lose their digits in sums of squares and products long before the
// statistic itself leaves the range. Dividing a series by a power of two is
// exact, and so is every rounding after it, as long as nothing becomes
// subnormal or infinite: a statistic that does not change under scaling (a
// correlation, a standardized ordinate, a position in a range) computed on
// the scaled values is then bit for bit the one of the plain values, and for
// extreme values it is the one the plain computation would give with an
// unbounded exponent.
#include <span>
#include <vector>

namespace tav {

// The exponent e for which the largest magnitude of the values divided by
// 2^e lies in [1, 2); 0 when there is none but zeros or no values. Values
// that are not finite are passed over.
int PowerOfTwoExponent(std::span<const double> values);

// The values times 2^-exponent.
std::vector<double> ScaledByPowerOfTwo(std::span<const double> values, int exponent);

// (v - low) / (high - low) for low < high, taken on the three scaled
// alike, so that neither the spread of two values near the largest doubles
// overflows nor that of two values near the smallest loses its digits.
double FractionOfRange(double v, double low, double high);

}  // namespace tav
