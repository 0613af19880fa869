/*
 * Turns a specified VAR model into estimator input, runs the estimation steps and writes their
 * results to the data folder. VarDeterministicTerms() settles the terms of d(t); the
 * specification, the regressor names and the displayed text all draw on it, so they agree.
 * VarEstimation builds the system once in its constructor, and its steps then work on that system
 * and share last_. Ols() must succeed before SurRound() or Fiml() can do anything, since both
 * start from the last estimate. The back-up functions work on the same list of file names, each
 * paired with its VarBackupName().
 */
#include "timeseries/var/var_road.h"

#include <system_error>

#include "common/handover_set.h"
#include "files/file_replace.h"
#include "files/fit_series_files.h"
#include "files/variable_file.h"
#include "num/regression/model_terms.h"
#include "num/var/var_deterministic.h"
#include "platform/files.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"
#include "text/regression/model_terms_text.h"
#include "text/var/var_estimation_text.h"

namespace tav {

namespace fs = std::filesystem;

namespace {

// The file of that name in the folder, as it is spelled on disk when it
// exists (the estimation writes ROUTE.TMP, an older program Route.TMP).
fs::path InFolder(const fs::path& folder, const std::string& name) {
  return fs::path(ui::ResolveCase((folder / name).string()));
}
}  // namespace

std::vector<ConstantTerm> VarDeterministicTerms(const VarModel& model) {
  ConstantChoice choice = model.deterministic;
  // The forms store only a flag here (1 for yes); the real count comes from the calendar, so with
  // periodsPerYear 4 a stored 1 becomes 4 dummies.
  if (choice.seasonalDummies > 0) choice.seasonalDummies = model.calendar.periodsPerYear;
  std::vector<ConstantTerm> terms;
  if (model.polynomials.included || choice.intercept) {
    TimePolynomialChoice polynomials = model.polynomials;
    // Polynomials marked as included but with a count of 0 are treated as not included.
    polynomials.included = model.polynomials.included && model.polynomials.count() > 0;
    terms = TimePolynomialTerms(choice, polynomials, model.calendar.periodsPerYear);
  } else {
    // Reached only without an intercept and without polynomials. With a calendar of 4 periods and
    // no trend this gives dummies 1 to 4, one for each season, and with no dummies either the list
    // stays empty.
    if (choice.trend) terms.push_back({ConstantKind::Trend, 0, {}});
    for (int j = 1; j <= choice.seasonalDummies; ++j) terms.push_back({ConstantKind::SeasonalDummy, j, {}});
  }
  NameConstantTerms(terms, PolynomialBuildTrendName(model.firstLabel), model.polynomials.detrended);
  return terms;
}

std::string VarDeterministicNamesText(const VarModel& model) {
  const std::vector<ConstantTerm> terms = VarDeterministicTerms(model);
  if (terms.empty()) return std::string("0") + kCrLf;
  std::string s;
  for (const ConstantTerm& t : terms) s += t.name + kCrLf;
  return s;
}

std::string VarSpecificationText(const VarModel& model) {
  std::string s;
  for (int i = 0; i < model.m(); ++i) s += "z(t," + Whole(i + 1) + ") = " + model.seriesNames[i] + kCrLf;
  s += kCrLf + model.modelText + kCrLf;
  s += std::string("VAR(p) model:") + kCrLf + "z(t) = A(1)z(t-1) + ... +A(p)z(t-p) + B.d(t) + u(t)," + kCrLf +
       "where d(t) is a vector of deterministic variables:" + kCrLf + "d(t)=" + kCrLf;
  return s + VarDeterministicNamesText(model);
}

VarSpecification VarSpecificationOf(const VarModel& model, int p) {
  VarSpecification spec;
  const int rows = model.last - model.first + 1;
  // middleRows() needs a range inside the matrix, so a bad sample is turned away first and the
  // caller gets a default specification. Observation numbers start at 1 and rows at 0: a sample
  // from 5 to 24 has 20 rows and starts at row 4.
  if (rows < 1 || model.first < 1 || model.last > model.data.rows()) return spec;
  spec.series = model.data.middleRows(model.first - 1, rows);
  spec.order = p;
  const std::vector<ConstantTerm> terms = VarDeterministicTerms(model);
  spec.deterministic = VarDeterministicValues(terms, model.calendar, model.first, model.last, p, model.polynomials);
  spec.pattern = model.pattern;
  return spec;
}

VarOrderSearch SearchVarOrder(const VarModel& model, int upTo) {
  VarOrderSearch search;
  for (int p = 1; p <= upTo; ++p) {
    VarOrderCriteria c = ComputeVarOrderCriteria(VarSpecificationOf(model, p));
    c.order = p;
    search.criteria.push_back(c);
  }
  search.best = BestVarOrders(search.criteria);
  return search;
}

VarSystemFiles VarSystemOf(const VarModel& model) {
  VarSystemFiles f;
  f.seriesNames = model.seriesNames;
  const VarSystemResult built = BuildVarSystem(VarSpecificationOf(model, model.order));
  // When the system cannot be built, the result holds the series names only: system stays as
  // constructed and regressorNames stays empty.
  if (built.status != NumericStatus::Success) return f;
  f.system = built.system;
  const std::vector<ConstantTerm> terms = VarDeterministicTerms(model);
  const int m = model.m();
  for (int i = 0; i < m; ++i) {
    std::vector<std::string> names;
    // Lags run in the outer loop and series in the inner one, with the d(t) names last. The one
    // pattern applies to every lag: with two series, order 2 and a first row of 1 0, equation 1
    // gets LAG1 and LAG2 of the first series and neither lag of the second.
    for (int lag = 1; lag <= model.order; ++lag)
      for (int j = 0; j < m; ++j)
        if (model.pattern.size() == 0 || model.pattern(i, j) == 1)
          names.push_back("LAG" + Whole(lag) + "[" + std::string(TrimBlanks(model.seriesNames[j])) + "]");
    for (const ConstantTerm& t : terms) names.push_back(t.name);
    f.regressorNames.push_back(std::move(names));
  }
  return f;
}

VarEstimation::VarEstimation(VarModel model, fs::path dataFolder)
    : model_(std::move(model)), folder_(std::move(dataFolder)) {
  ClearVarBackups(folder_);
  system_ = VarSystemOf(model_);
  // The two files are written by one call with one result, so a failure lists both names.
  if (!WriteVarSystemFiles(InFolder(folder_, kVarYFile), InFolder(folder_, kVarXFile), system_))
    unwritten_ = {kVarYFile, kVarXFile};
}

int VarEstimation::zeros() const {
  return model_.pattern.size() == 0 ? 0 : static_cast<int>((model_.pattern.array() == 0).count());
}

namespace {

VarReportNames ReportNames(const VarSystemFiles& s) { return {s.seriesNames, s.regressorNames}; }

WaldInputs CoefficientWald(const VarSystemFiles& s, const VarEstimate& e, std::vector<std::string> lines = {}) {
  WaldInputs w;
  w.n = s.system.observations();
  // A step that has already made its coefficient lines passes them in; an empty list means they
  // are made here, as Fiml() relies on.
  w.labels = lines.empty() ? VarCoefficientLines(ReportNames(s), e, w.n) : std::move(lines);
  w.estimates = e.b;
  w.V = e.V;
  return w;
}

std::vector<std::string> Unwritten(HandOverSet& set) {
  // Commit() settles the whole set at once, so at most one name comes back, and "?" stands in when
  // the result names no file.
  const HandOverSet::Result r = set.Commit();
  if (r.ok()) return {};
  return {r.file.empty() ? std::string("?") : r.file};
}

}  // namespace

std::vector<std::string> VarEstimation::WriteEstimateFiles(const VarEstimate& e, const char* residualPrefix,
                                                           std::vector<std::string> lines) const {
  HandOverSet set(folder_);
  SeriesSet u;
  for (const std::string& name : system_.seriesNames) u.names.push_back(residualPrefix + name);
  u.values = e.residuals;
  const WaldInputs wald = CoefficientWald(system_, e, std::move(lines));
  // The writers hold references to u, wald and e, so the set is committed within this function,
  // while these are still alive.
  set.Write(kResidualFile, [&](const fs::path& p) { return WriteVariableFile(p, u); });
  set.Write(kWaldFileName, [&](const fs::path& p) { return WriteWaldInputs(p, wald); });
  set.Write(kVarCoefficientFile, [&](const fs::path& p) { return WriteVarCoefficientFile(p, e.b); });
  set.Write(kVarFactorFile, [&](const fs::path& p) { return WriteVarFactorFile(p, e.L); });
  set.Write(kVarFactorPatternFile,
            [&](const fs::path& p) { return WriteVarPatternFile(p, LowerTrianglePattern(model_.m())); });
  // A maximum likelihood step of an earlier estimate no longer belongs.
  set.Remove(kVarWaldFactorFile);
  return Unwritten(set);
}

VarEstimation::Step VarEstimation::Ols() {
  Step step;
  const VarEstimate e = EstimateVarOls(system_.system);
  if (e.failure == VarEstimateFailure::SingularMoments) {
    // failedAt counts equations from 0 and the report from 1, so 0 is shown as equation 1.
    step.text = "Singular matrix in procedure OLS (Equation" + NumToText(e.failedAt + 1) + ")" + kCrLf;
    return step;
  }
  if (e.status != NumericStatus::Success) {
    step.text = std::string("The error variance matrix is not positive definite: it has no factor L L'.") + kCrLf;
    return step;
  }
  step.ok = true;
  // The lines serve twice, first in the report and then as the Wald labels. They are moved into
  // WriteEstimateFiles(), so the report has to be built before that call.
  std::vector<std::string> lines = VarCoefficientLines(ReportNames(system_), e, n());
  step.text = VarEstimatesText(model_.modelText, ReportNames(system_), e, n(), VarStepKind::Ols, 1, lines) + kCrLf;
  if (zeros() != 0)
    step.text += std::string(kCrLf) + "Since Granger causality restrictions have been imposed on the VAR" + kCrLf +
                 "parameters, the OLS estimators are not efficient. It is recommended" + kCrLf +
                 "that you conduct SUR estimation." + kCrLf;
  else
    step.text += std::string(kCrLf) + "Since no restrictions have been imposed on the VAR parameters," + kCrLf +
                 "the OLS results are also maximum likelihood results." + kCrLf;
  step.text += kCrLf;
  step.unwritten = WriteEstimateFiles(e, "OLS residuals of ", std::move(lines));
  // Only a successful step gets here; a failed one leaves last_ and fiml_ as they were. fiml_ is
  // dropped because it was computed from the factor of the estimate now replaced.
  last_ = e;
  fiml_.reset();
  return step;
}

VarEstimation::Step VarEstimation::SurRound() {
  Step step;
  if (!last_) return step;
  // surCalls_ counts attempts and surRounds_ successes. If the third call fails after two good
  // rounds, the message says call 3 while surRounds_ stays 2.
  ++surCalls_;
  // Each round weights with the factor L of the estimate before it: the first after Ols() uses the
  // OLS factor, the next one that of round 1.
  const VarEstimate e = EstimateVarSurStep(system_.system, last_->L);
  if (e.failure == VarEstimateFailure::SingularErrorVariance) {
    step.text = std::string("Error variance is near-singular. OLS results will be used.") + kCrLf;
    return step;
  }
  if (e.status != NumericStatus::Success) {
    switch (e.failure) {
      case VarEstimateFailure::SingularFactor:
        step.text = std::string("Matrix L is singular") + kCrLf;
        break;
      case VarEstimateFailure::NonpositiveVariance:
        step.text = "Nonpositive define variance matrix in procedure SUR at call" + NumToText(surCalls_) + kCrLf;
        break;
      default:
        step.text = "Singular X'X matrix in procedure SUR at call" + NumToText(surCalls_) + kCrLf;
        break;
    }
    step.text += std::string("SUR estimation is not possible, due to singularity. ") + kCrLf +
                 "OLS results will be used." + kCrLf;
    return step;
  }
  ++surRounds_;
  step.ok = true;
  std::vector<std::string> lines = VarCoefficientLines(ReportNames(system_), e, n());
  // FactorChange() compares the old factor with the new one, so this must run before last_ is
  // overwritten below.
  step.text = VarEstimatesText(model_.modelText, ReportNames(system_), e, n(), VarStepKind::Sur, surRounds_, lines) +
              VarConvergenceText(FactorChange(last_->L, e.L));
  step.unwritten = WriteEstimateFiles(e, "SUR residuals of ", std::move(lines));
  last_ = e;
  fiml_.reset();
  return step;
}

VarEstimation::Step VarEstimation::Fiml() {
  Step step;
  if (!last_) return step;
  const VarFimlVariance f = FimlVarianceOfFactor(last_->residuals, last_->L);
  if (f.status != NumericStatus::Success) {
    step.text = std::string(kCrLf) +
                (f.failure == VarFimlFailure::SingularScoreMoments
                     ? "Variance matrix of the nonzero elements of L is singular. The last results will be used."
                     : "L matrix is singular. The last results will be used.") +
                kCrLf;
    // Without a variance for L the estimate still stands, so the route file is written here; on
    // success it goes out with the set below.
    step.unwritten = WriteRoute();
    return step;
  }
  step.ok = true;
  step.text = VarFimlText(f, n(), m());
  // The coefficient inputs are rebuilt from last_ and extended with the elements of L. The same
  // joined inputs go to both Wald files, replacing the one with coefficients only. last_ itself
  // does not change.
  const WaldInputs joined =
      WithFactorElements(CoefficientWald(system_, *last_), VarFactorElementLabels(f, n()), f.theta, f.W);
  fiml_ = f;
  HandOverSet set(folder_);
  set.Write(kVarWaldFactorFile, [&](const fs::path& p) { return WriteWaldInputs(p, joined); });
  set.Write(kWaldFileName, [&](const fs::path& p) { return WriteWaldInputs(p, joined); });
  set.Write(kRouteFileName, [&](const fs::path& p) { return WriteModelRoute(p, kVarMlRoute, RouteQuoting::Quoted); });
  step.unwritten = Unwritten(set);
  // fimlDone() is true only when the joined files and the route went out together. Otherwise a
  // later WriteRoute() falls back to the SUR route, although ok stays true because the computation
  // itself succeeded.
  if (!step.unwritten.empty()) fiml_.reset();
  return step;
}

std::vector<std::string> VarEstimation::WriteRoute() const {
  if (WriteModelRoute(InFolder(folder_, kRouteFileName), fimlDone() ? kVarMlRoute : kVarSurRoute, RouteQuoting::Quoted))
    return {};
  return {kRouteFileName};
}

std::vector<std::string> BackupVarFiles(const fs::path& dataFolder) {
  std::vector<std::string> failed;
  for (const std::string& name : VarEstimationFileNames()) {
    const fs::path from = InFolder(dataFolder, name);
    std::error_code ec;
    // Missing and empty files are passed over without being reported as failures. The error_code
    // overloads keep a file error from throwing, so one bad file does not stop the loop.
    if (!fs::is_regular_file(from, ec) || fs::file_size(from, ec) == 0) continue;
    CopyFileOver(from, InFolder(dataFolder, VarBackupName(name)), ec);
    if (ec) failed.push_back(name);
  }
  return failed;
}

std::vector<std::string> RestoreVarFiles(const fs::path& dataFolder) {
  std::vector<std::string> failed;
  for (const std::string& name : VarEstimationFileNames()) {
    const fs::path from = InFolder(dataFolder, VarBackupName(name));
    std::error_code ec;
    // A file without a back-up, or with an empty one, is skipped and left as it is.
    if (!fs::is_regular_file(from, ec) || fs::file_size(from, ec) == 0) continue;
    CopyFileOver(from, InFolder(dataFolder, name), ec);
    if (ec) failed.push_back(name);
  }
  return failed;
}

void ClearVarBackups(const fs::path& dataFolder) {
  for (const std::string& name : VarEstimationFileNames()) {
    std::error_code ec;
    // Removing a file that does not exist is no error for fs::remove(), so this also works when no
    // back-up was made. The outcome in ec is ignored.
    fs::remove(InFolder(dataFolder, VarBackupName(name)), ec);
  }
}

}  // namespace tav
