// The pictures of the baseline hazard shapes on the options forms, drawn with
// the suite's function plot from the model's own hazards: each option with
// two settings of its shape parameter, so that the picture shows what the
// parameter does.
#include <algorithm>
#include <string>
#include <vector>

#include "forms/plot_subs.h"
#include "num/duration/hazard_model.h"
#include "regression/duration/hazard_forms.h"

namespace tav {
namespace {

struct PictureSpec {
  std::string text1, text2, text3;
  Eigen::VectorXd solid, dotted;  // the alphas of the two curves (empty: one curve)
  double low = 0, high = 1;
};

Eigen::VectorXd Alphas(std::initializer_list<double> v) {
  Eigen::VectorXd a(static_cast<Eigen::Index>(v.size()));
  Eigen::Index i = 0;
  for (double x : v) a(i++) = x;
  return a;
}

PictureSpec SpecOf(HazardOption option) {
  switch (option) {
    case HazardOption::PiecewiseLinear:
      return {"Integrated hazard, piecewise linear",
              "between the bracket points 0, 1, 2, 4, 5",
              "",
              Alphas({0.3, 0.8, 0.2, 0.6}),
              {},
              0,
              5};
    case HazardOption::Weibull:
      return {"Weibull: a1 a2 t^(a2 - 1), a1 = 1",
              "solid: a2 = 2 (increasing)",
              "dotted: a2 = 0.5 (decreasing, infinite at 0)",
              Alphas({1, 2}),
              Alphas({1, 0.5}),
              0.02,
              2};
    case HazardOption::GeneralizedWeibull:
      return {"Generalized Weibull: a1 a2 (t + a3)^(a2 - 1)",
              "solid: a2 = 2, dotted: a2 = 0.5",
              "a1 = 1, a3 = 0.25: finite at 0",
              Alphas({1, 2, 0.25}),
              Alphas({1, 0.5, 0.25}),
              0,
              2};
    case HazardOption::Unimodal:
      return {"Unimodal: 2 a1 t / (t^2 + a2^2), a1 = 1",
              "solid: a2 = 1, dotted: a2 = 0.5",
              "zero at t = 0",
              Alphas({1, 1}),
              Alphas({1, 0.5}),
              0,
              5};
    case HazardOption::GeneralizedUnimodal:
      break;
  }
  return {"Generalized unimodal: 2 a1 (t + a3) / ((t + a3)^2 + (a2 + a3)^2)",
          "solid: a2 = 1, dotted: a2 = 0.5",
          "a1 = 1, a3 = 0.3: positive at 0",
          Alphas({1, 1, 0.3}),
          Alphas({1, 0.5, 0.3}),
          0,
          5};
}

}  // namespace

void DrawHazardPicture(ui::Control& picture, HazardOption option) {
  const PictureSpec spec = SpecOf(option);
  constexpr int m = 201;
  const Baseline h{
      option, option == HazardOption::PiecewiseLinear ? std::vector<double>{0, 1, 2, 4, 5} : std::vector<double>{}};
  std::vector<double> f(m), g;
  for (int i = 0; i < m; ++i) {
    const double s = spec.low + (spec.high - spec.low) * i / (m - 1);
    if (option == HazardOption::PiecewiseLinear) {
      f[static_cast<size_t>(i)] = IntegratedBaselineHazard(h, s, spec.solid);
    } else {
      f[static_cast<size_t>(i)] = BaselineHazardValue(h, s, spec.solid);
      g.push_back(BaselineHazardValue(h, s, spec.dotted));
    }
  }
  double top = *std::max_element(f.begin(), f.end());
  if (!g.empty()) top = std::max(top, *std::max_element(g.begin(), g.end()));
  DrawFunctionPlot(picture, spec.text1, spec.text2, spec.text3, f, g, spec.low, spec.high, top, g.empty() ? -1 : 0);
}

}  // namespace tav
