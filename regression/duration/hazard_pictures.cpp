// The pictures of the baseline hazard shapes on the options forms, drawn with
// the plot module's primitives from the model's own hazards: each option with
// two settings of its shape parameter, so that the picture shows what the
// parameter does.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/plot_picture.h"
#include "forms/plot_subs.h"
#include "num/duration/hazard_model.h"
#include "regression/duration/hazard_forms.h"
#include "text/plotting/function_plot_layout.h"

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
      return {"Integrated hazard: linear between the bracket points", "", "", Alphas({0.3, 0.8, 0.2, 0.6}), {}, 0, 5};
    case HazardOption::Weibull:
      return {"Weibull: a1 a2 t^(a2 - 1)",
              "solid a2 = 2, dotted a2 = 0.5 (infinite at 0)",
              "",
              Alphas({1, 2}),
              Alphas({1, 0.5}),
              0,
              2};
    case HazardOption::GeneralizedWeibull:
      return {"Generalized Weibull: a1 a2 (t + a3)^(a2 - 1)",
              "solid a2 = 2, dotted a2 = 0.5 (a3 = 0.25)",
              "",
              Alphas({1, 2, 0.25}),
              Alphas({1, 0.5, 0.25}),
              0,
              2};
    case HazardOption::Unimodal:
      return {
          "Unimodal: 2 a1 t / (t^2 + a2^2)", "solid a2 = 1, dotted a2 = 2", "", Alphas({1, 1}), Alphas({1, 2}), 0, 5};
    case HazardOption::GeneralizedUnimodal:
      break;
  }
  return {"Generalized unimodal: 2 a1 (t + a3) / ((t + a3)^2 + (a2 + a3)^2)",
          "solid a2 = 1, dotted a2 = 2 (a3 = 0.3)",
          "",
          Alphas({1, 1, 0.3}),
          Alphas({1, 2, 0.3}),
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
  // The scale leaves out t = 0, where a hazard may be infinite; what lies
  // above the scale is drawn at its top.
  double top = 0;
  for (size_t i = 1; i < f.size(); ++i) top = std::max(top, f[i]);
  for (size_t i = 1; i < g.size(); ++i) top = std::max(top, g[i]);
  if (!(top > 0)) return;
  for (auto* v : {&f, &g})
    for (double& x : *v) x = std::isfinite(x) ? std::min(x, top) : top;

  // The function plot of the plot module keeps a header of several lines and
  // a wide margin; these small pictures want the curves to fill the box, so
  // they take its box mapping in a frame of their own.
  ScaledPicture pic(picture, 1.0, 1.0);
  pic.clear();
  const double th = pic.textHeight("0");
  pic.print(0.02, 0.01, spec.text1, kBlack);
  pic.print(0.02, pic.currentY, spec.text2, kBlack);
  PlotBox box = BoxBetween(0.04, 0.98, pic.currentY + 0.3 * th, 1.0 - 1.2 * th);
  box.low = spec.low;
  box.high = spec.high;
  box.fmax = top;
  box.reach = 0.95;
  pic.rectangle(box.left, box.top, box.right, box.bottom, kBlack);
  for (size_t i = 1; i < f.size(); ++i) {
    const double xa = box.XAt(i - 1, f.size()), xb = box.XAt(i, f.size());
    pic.line(xa, box.YOf(f[i - 1]), xb, box.YOf(f[i]), kBlack);
    if (!g.empty()) DottedLine(pic, xa, box.YOf(g[i - 1]), xb, box.YOf(g[i]), kBlack, 1, 2);
  }
  pic.print(box.left, box.bottom, "t = 0", kBlack);
  const std::string end = "t = " + std::to_string(static_cast<int>(spec.high));
  pic.print(box.right - pic.textWidth(end), box.bottom, end, kBlack);
}

}  // namespace tav
