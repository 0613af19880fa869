#pragma once
// The natural logarithm and the complementary error function of the model
// evaluator, one value at a time and over columns of values. A column is
// taken four values an instruction where the processor has AVX2 and fused
// multiply-add; everywhere else, and for the values left over, the same
// operations run one value at a time (std::fma where the columns fuse), so
// that a value comes out the same to the last bit whichever way, and on
// whichever processor, it was computed.
//
// LogOf is within 0.51 units in the last place of ln x for every positive
// double, subnormal ones too; ErfcOf within 1.5 units of erfc x wherever
// that is a normal double (x up to 26.5), the far right tail included,
// where exp(-x^2) is taken with the rounding of x^2 accounted for
// (tests/num/core/fast_math_test.cpp measures them against a 113-bit
// oracle). Special values are those of the C library: ln 0 = -inf, ln of
// a negative number NaN, ln +inf = +inf; erfc(+inf) = 0, erfc(-inf) = 2,
// erfc(0) = 1, and NaN stays NaN in both.
namespace tav {

double LogOf(double x);
// out[t] = LogOf(x[t]) for t < m; out may be x itself.
void LogColumn(const double* x, double* out, int m);

double ErfcOf(double x);
// out[t] = ErfcOf(x[t]) for t < m; out may be x itself.
void ErfcColumn(const double* x, double* out, int m);

// The one-value forms as a processor without AVX2 and fused multiply-add
// takes them (std::fma from the C library): the same values as above, as
// the tests check on processors that have them.
double LogOfWithoutFma(double x);
double ErfcOfWithoutFma(double x);

}  // namespace tav
