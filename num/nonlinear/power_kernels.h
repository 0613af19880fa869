#pragma once
// The power of the constant-power and multiplicative-combination steps, and
// the four functions with a removable singularity at z = 0.
namespace tav {

struct [[nodiscard]] PowerValue {
  double value = 0.0;
  bool failed = false;  // no value: a zero base with a negative whole
                        // exponent, or a non-positive base with another one
};

// z^c. A whole exponent from -32768 to 32767 is applied by repeated
// multiplication (or division), so negative bases are allowed with it and
// 0^0 is 1; any other exponent needs z > 0. Whole exponents beyond that range
// use the library power. An overflow is not a failure here: the value is
// then infinite, and the caller decides.
PowerValue ConstantPower(double z, double c);

// (cos z - 1) / z^2, (exp z - 1) / z, ln(1 + z) / z and sin(z) / z, with
// their limits -1/2, 1, 1 and 1 at z = 0, accurate to rounding also near 0
// (computed through expm1, log1p and the half-angle sine rather than the
// quotients that lose their digits there). LogOnePlusRatio raises z to
// -0.9999999 when it is smaller, in the logarithm and in the divisor alike.
double CosMinusOneRatio(double z);
double ExpMinusOneRatio(double z);
double LogOnePlusRatio(double z);
double SinRatio(double z);

}  // namespace tav
