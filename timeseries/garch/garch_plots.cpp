// The GARCH menu's two plots in the shared plot window: the conditional
// variances of the estimation sample as a time plot, and a kernel estimate
// of the density of the standardized errors beside the N(0,1) density. The
// hooks read the files the estimate left (VARGARCH.TMP, EPSILONGARCH.TMP,
// files/garch_files.h).
#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/folders.h"
#include "common/form_display.h"
#include "common/session.h"
#include "files/fit_series_files.h"
#include "forms/plot_subs.h"
#include "forms/plot_window.h"
#include "num/nonparametric/kernel_density.h"
#include "timeseries/garch/garch_forms.h"
#include "timeseries/garch/garch_plots.h"

namespace tav {
namespace {

void Refuse(ui::Control& label, const std::string& why) {
  PlotWindow().PlotCaption = why;
  label.setCaption(" " + why);
}

// A regression's variances: VARGARCH.TMP holds every observation, the
// sample's values at their places.
void DrawRegressionVariances(const GarchRegressionSample& regression, ui::Control& label, ui::Control& picture) {
  const auto v = ReadGarchVarianceFile(InDataFolder(kGarchVarianceFile));
  if (!v || v->values.size() < regression.base.last) {
    Refuse(label, "The file TAVOLIN.DAT/VARGARCH.TMP is missing or cannot be read.");
    return;
  }
  const GarchSample& s = regression.base;
  SeriesPlotData d;
  d.names = {"In-sample error variances of " + s.name};
  d.t1 = s.first;
  d.t2 = s.last;
  d.values = {std::vector<double>(v->values.data() + s.first - 1, v->values.data() + s.last)};
  PlotWindow().PlotCaption = d.names[0];
  const PlotMessage m = DrawSeriesPlot(picture, d);
  if (!m.empty()) Refuse(label, m);
}

void DrawVariances(const GarchPlotInputs& in, ui::Control& label, ui::Control& picture) {
  PlotWindow().PictureKind = 1;
  if (in.regression) return DrawRegressionVariances(*in.regression, label, picture);
  const auto v = ReadGarchVarianceFile(InDataFolder(kGarchVarianceFile));
  if (!v) {
    Refuse(label, "The file TAVOLIN.DAT/VARGARCH.TMP is missing or cannot be read.");
    return;
  }
  SeriesPlotData d = GarchVariancePlotData(in.sample, *v);
  PlotWindow().PlotCaption = v->name;
  const PlotMessage m = DrawSeriesPlot(picture, d);
  if (!m.empty()) Refuse(label, m);
}

void DrawDensity(ui::Control& label, ui::Control& picture) {
  PlotWindow().PictureKind = 2;
  const auto e = ReadGarchEpsilonFile(InDataFolder(kGarchEpsilonFile));
  if (!e || e->values.size() == 0) {
    Refuse(label, "The file TAVOLIN.DAT/EPSILONGARCH.TMP is missing or cannot be read.");
    return;
  }
  const GarchDensityCurves c = GarchDensityCurves::Of(e->values);
  PlotWindow().PlotCaption = e->name;
  PlotSubs().StandardizeFlag = 0;
  PlotSubs().SeparateBoxesFlag = 0;
  const PlotMessage m =
      DrawFunctionPlot(picture, "Kernel density estimate (solid curve) of", e->name,
                       "compared with the N(0,1) density (dashed curve)", c.kernel, c.normal, -4, 4, c.largest, 0);
  if (!m.empty()) Refuse(label, m);
}

}  // namespace

SeriesPlotData GarchVariancePlotData(const GarchSample& sample, const NamedSeries& variances) {
  SeriesPlotData d;
  d.names = {variances.name};
  d.t1 = sample.first;
  d.t2 = sample.last;
  std::vector<double> values(static_cast<size_t>(sample.last - sample.first + 1), sample.missingCode);
  Eigen::Index next = 0;
  // Each value at its sample observation; observations left out of the sample keep the missing-value code.
  for (int t = sample.first; t <= sample.last && next < variances.values.size(); ++t)
    if (sample.obs.flags[static_cast<size_t>(t - 1)].c == 1)
      values[static_cast<size_t>(t - sample.first)] = variances.values(next++);
  d.values = {values};
  return d;
}

GarchDensityCurves GarchDensityCurves::Of(const Eigen::VectorXd& e) {
  GarchDensityCurves c;
  const double m = static_cast<double>(e.size());
  // The errors are standardized: the window has no scale factor.
  const double h = std::pow(m, -0.2);
  const KernelDensityGrid grid = KernelDensityOnGrid(e, -4, 4, 101, h, DensityKernel::Normal);
  for (int j = 0; j < 101; ++j) {
    const double x = -4 + 8.0 * j / 100;
    c.kernel.push_back(grid.status == NumericStatus::Success ? grid.f(j) : 0.0);
    c.normal.push_back(std::exp(-0.5 * x * x) / std::sqrt(2 * std::numbers::pi));
    c.largest = std::max({c.largest, c.kernel.back(), c.normal.back()});
  }
  return c;
}

void RegisterGarchPlots() { RegisterPlotWindow(); }

void ShowGarchPlot(const GarchPlotInputs& in) {
  // The window draws what this plot's hooks hold until the next plot is shown.
  PlotHooks& h = PlotWindow().Hooks;
  const bool variances = in.kind == GarchPlotKind::Variances;
  h.DrawPlot = [in, variances](ui::Control& label, ui::Control& picture) {
    if (variances)
      DrawVariances(in, label, picture);
    else
      DrawDensity(label, picture);
  };
  h.PlotDoubleClick = [variances](ui::Control& picture) {
    if (variances) MarkObservation(picture);
  };
  h.PlotMouseMove = [variances](double x, double y, ui::Control& label, ui::Control& picture) {
    if (variances) ShowPointerObservation(x, y, label, picture);
  };
  h.Done = [done = in.done] {
    if (done) return done();
    Display().SideSlot = {};
    Display().FirstSideSlot = {};
    if (ui::Form* f = ui::LoadedForm("Plot1")) f->unload();
  };
  ShowFormFullSize("Plot1");
}

}  // namespace tav
