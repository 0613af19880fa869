#include "regression/postfit/forecasts.h"

#include "files/fit_series_files.h"
#include "files/regular_file.h"
#include "files/variable_file.h"
#include "num/regression/forecast_errors.h"
#include "platform/files.h"
#include "regression/postfit/postfit_menu.h"

namespace fs = std::filesystem;

namespace tav {

ForecastComputation ComputeForecasts(const ForecastInputs& in) {
  ForecastComputation c;
  const Eigen::Index N = static_cast<Eigen::Index>(in.obs.flags.size());
  c.anything = ForecastObservationsExist(in.obs, in.dataType, static_cast<int>(N));
  if (!c.anything) return c;
  const int k = in.wald.k();
  if (in.y.size() != N || in.g.size() != N || in.u.size() != N || in.dg.rows() != N) {
    c.problem = "the series files do not hold as many observations as OBS.TMP";
    return c;
  }
  if (in.dg.cols() != k) {
    c.problem =
        "DG.TMP holds " + std::to_string(in.dg.cols()) + " derivatives for " + std::to_string(k) + " parameters";
    return c;
  }
  Eigen::Index last = -1;
  double ssr = 0.0;
  for (Eigen::Index t = 0; t < N; ++t)
    if (in.obs.flags[static_cast<size_t>(t)].c == 1) {
      last = t;
      ssr += in.u(t) * in.u(t);
    }
  std::vector<Eigen::Index> rows;
  for (Eigen::Index t = 0; t < N; ++t) {
    const ObservationFlag f = in.obs.flags[static_cast<size_t>(t)];
    const bool forecast = in.dataType >= 1 ? (t > last && f.a == 1) : (f.a == 1 && f.c == 0);
    if (forecast) rows.push_back(t);
  }
  Eigen::MatrixXd D(static_cast<Eigen::Index>(rows.size()), k);
  for (size_t i = 0; i < rows.size(); ++i) D.row(static_cast<Eigen::Index>(i)) = in.dg.row(rows[i]);
  const ForecastErrorsResult se = ForecastStandardErrors(D, in.wald.V, in.wald.n, ssr);
  if (se.status != NumericStatus::Success) {
    c.problem = se.status == NumericStatus::InvalidInput
                    ? "the model leaves no scale for the forecast errors (a perfect fit, or no degrees of freedom)"
                    : "a forecast variance came out negative";
    return c;
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    const Eigen::Index t = rows[i];
    c.records.push_back({in.obs.labels[static_cast<size_t>(t)], in.y(t), in.g(t),
                         se.standardErrors(static_cast<Eigen::Index>(i)), in.obs.flags[static_cast<size_t>(t)].b});
  }
  if (c.records.empty()) c.problem = "no observation after the estimation sample has valid regressors";
  return c;
}

ForecastInputs ReadForecastInputs(const fs::path& dataFolder, int dataType, std::string& problem) {
  ForecastInputs in;
  in.dataType = dataType;
  const auto file = [&](const char* name) { return fs::path(ui::ResolveCase((dataFolder / name).string())); };
  const auto obs = ReadObservationFlagsFile(file(kObservationFlagsFile));
  if (!obs) {
    problem = "TAVOLIN.DAT/OBS.TMP is missing or damaged" + CauseSuffix(obs.failure().cause);
    return in;
  }
  in.obs = *obs;
  const int n = static_cast<int>(obs->flags.size());
  const auto lastSeries = [&](const char* name, Eigen::VectorXd& v, std::string* seriesName) {
    const auto set = ReadVariableFile(file(name), n);
    if (!set || set->values.cols() < 1) {
      problem = std::string("TAVOLIN.DAT/") + name + " is missing, damaged or does not fit OBS.TMP" +
                (set ? std::string() : CauseSuffix(set.failure().cause));
      return false;
    }
    v = set->values.col(set->values.cols() - 1);
    if (seriesName) *seriesName = set->names.back();
    return true;
  };
  if (!lastSeries(kYFile, in.y, &in.yName) || !lastSeries(kResponseFile, in.g, nullptr) ||
      !lastSeries(kResidualFile, in.u, nullptr))
    return in;
  const auto dg = ReadVariableFile(file(kDerivativeFile), n);
  if (!dg) {
    problem = "TAVOLIN.DAT/DG.TMP is missing, damaged or does not fit OBS.TMP" + CauseSuffix(dg.failure().cause);
    return in;
  }
  in.dg = dg->values;
  const auto wald = ReadWaldInputs(file(kWaldFileName));
  if (!wald) {
    problem = "TAVOLIN.DAT/WALDT.TMP is missing or damaged" + CauseSuffix(wald.failure().cause);
    return in;
  }
  in.wald = *wald;
  return in;
}

}  // namespace tav
