#include "num/recode/random_variates.h"

#include <cstddef>

namespace tav {

std::vector<double> RandomVariates(RandomKind kind, int n, const std::function<float()>& uniform, PolarNormal& normal) {
  std::vector<double> v;
  v.reserve(static_cast<std::size_t>(n > 0 ? n : 0));
  auto draw = [&uniform] { return uniform(); };
  for (int t = 0; t < n; ++t) {
    const float x = kind == RandomKind::Uniform ? draw() : static_cast<float>(normal(draw));
    v.push_back(static_cast<double>(x));
  }
  return v;
}

}  // namespace tav
