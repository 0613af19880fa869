#include "num/regression/parameter_inference.h"

#include <cmath>

#include "num/distributions/distributions.h"

namespace tav {

double ParameterInference::standardError(int i) const { return std::sqrt(V(i, i) / n); }

double ParameterInference::tValue(int i) const {
  if (!hasTValue(i)) return 0.0;
  return std::sqrt(n) * b(i) / std::sqrt(V(i, i));
}

double ParameterInference::pValue(int i) const { return NormalTwoSidedP(std::fabs(tValue(i))); }

}  // namespace tav
