/*
 * Takes the last regression from its hand-over files to a model with GARCH errors, and from
 * finished estimates to a new set of hand-over files. CheckGarchRegressionStart rules out unusable
 * input, then LoadGarchRegressionSample builds the sample that all later steps read and leave
 * unchanged. RegressionGarchModel and RegressionGarchStartValues make the likelihood model and its
 * start vector from it, and FinishRegressionGarch takes the estimates back and writes the results.
 * One parameter order runs through everything: mean parameters, ARMA coefficients, d, then the lag
 * parameters. The flags a, b and c of each observation decide which rows a step runs over.
 */
#include "timeseries/garch/volpost_road.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "common/read_failure.h"
#include "files/arma_lag_file.h"
#include "files/estimation_handover.h"
#include "files/file_replace.h"
#include "files/fit_series_files.h"
#include "files/handover_lines.h"
#include "files/model_files.h"
#include "files/nonlinear_model_files.h"
#include "files/variable_file.h"
#include "num/timeseries/garch_mean.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"
#include "text/nonlinear/model_listing.h"
#include "text/timeseries/garch_text.h"

namespace tav {

namespace fs = std::filesystem;

namespace {

// The result is a double again but holds just the nearest float: 0.1 comes back as about
// 0.1000000015.
double SingleRounded(double x) { return static_cast<double>(static_cast<float>(x)); }

// LagTerm("r", 1, 2, 2, false) gives "r(1,2)L^2". With plain set the power is dropped, so a caller
// may set it only for power 1, as in "r(1,1)L".
std::string LagTerm(const char* name, int group, int j, int power, bool plain) {
  return std::string(name) + "(" + Whole(group) + "," + Whole(j) + ")L" + (plain ? "" : "^" + Whole(power));
}

// The regression's own data at the chosen rows: y, then the X variables, in single precision.
Eigen::MatrixXd RowsData(const GarchRegressionSample& s, const std::vector<int>& rows) {
  // Row r of the matrix is the r-th chosen observation, not observation r of the data set; the
  // rows vector is the only way back.
  Eigen::MatrixXd d(static_cast<Eigen::Index>(rows.size()), s.kx + 1);
  for (size_t r = 0; r < rows.size(); ++r) {
    const int t = rows[r];
    d(static_cast<Eigen::Index>(r), 0) = SingleRounded(s.base.yAll[static_cast<size_t>(t)]);
    for (int j = 0; j < s.kx; ++j) d(static_cast<Eigen::Index>(r), j + 1) = SingleRounded(s.xAll(t, j));
  }
  return d;
}

// The mean function sees the chosen rows only, numbered from 0. Its results come back in that
// order, so a caller must keep the same rows vector to put them at their observations.
GarchRegressionMean MeanOf(const GarchRegressionSample& s, const std::vector<int>& rows) {
  GarchRegressionMean mean;
  mean.program = s.program;
  mean.data = RowsData(s, rows);
  mean.k = s.k;
  mean.arma = s.armaLags;
  mean.season = s.season;
  mean.missingCode = s.base.missingCode;
  return mean;
}

}  // namespace

// The match is exact and case-sensitive, so a keyword with a further suffix, such as LINFIT-GARCH,
// is turned down.
bool IsGarchRegressionRoute(const std::string& r) {
  return r == "LINFIT" || r == "LINFIT-ARMA" || r == "CURVFIT" || r == "CURVFIT-ARMA";
}

GarchRegressionStart CheckGarchRegressionStart(const fs::path& data, int dataType) {
  const auto refuse = [](GarchRegressionRefusal r, std::optional<ReadFailure> f = std::nullopt) {
    return GarchRegressionStart{r, std::move(f)};
  };
  // The first obstacle found is the one reported, so the order of these checks decides which
  // refusal the user sees.
  if (auto f = UnusableFile(data / kResidualFile)) return refuse(GarchRegressionRefusal::MissingResiduals, f);
  if (auto f = UnusableFile(data / kWaldFileName)) return refuse(GarchRegressionRefusal::MissingEstimates, f);
  if (auto f = UnusableFile(data / kModelProgramFile)) return refuse(GarchRegressionRefusal::MissingModel, f);
  // This only shows that the keyword can be read; whether it is one of the four accepted is
  // decided in LoadGarchRegressionSample.
  if (const auto route = ReadModelRoute(data / kRouteFileName); !route)
    return refuse(GarchRegressionRefusal::UnreadableRoute, route.failure());
  if (dataType == 0) return refuse(GarchRegressionRefusal::CrossSection);
  const auto obs = ReadObservationFlagsFile(data / kObservationFlagsFile);
  if (!obs) return refuse(GarchRegressionRefusal::EmptySample, obs.failure());
  // Zero-based ends and size of the sample, with -1 for none found yet. Flags c of 0, 1, 1, 0, 1
  // give first 1, last 4 and n 3: the span of 4 differs from the count, which reveals the hole.
  int first = -1, last = -1, n = 0;
  for (size_t t = 0; t < obs->flags.size(); ++t)
    if (obs->flags[t].c == 1) {
      if (first < 0) first = static_cast<int>(t);
      last = static_cast<int>(t);
      ++n;
    }
  // No failure is attached, because the file itself was read; the refusal text then comes from the
  // switch in GarchRegressionRefusalText.
  if (n == 0) return refuse(GarchRegressionRefusal::EmptySample);
  // The variance recursion runs over consecutive observations: a hole in the
  // sample would join errors that lie apart in time.
  if (last - first + 1 != n) return refuse(GarchRegressionRefusal::GapInSample);
  return refuse(GarchRegressionRefusal::None);
}

std::string GarchRegressionRefusalText(const GarchRegressionStart& start) {
  // A file that refused the start is named with what is wrong with it.
  if (start.failure) return HandOverFileRefusal(*start.failure);
  switch (start.refusal) {
    // CheckGarchRegressionStart attaches a failure to each of the four file refusals, so they are
    // answered before the switch. For its results the empty string means None.
    case GarchRegressionRefusal::None:
    case GarchRegressionRefusal::MissingResiduals:
    case GarchRegressionRefusal::MissingEstimates:
    case GarchRegressionRefusal::MissingModel:
    case GarchRegressionRefusal::UnreadableRoute:
      return "";
    case GarchRegressionRefusal::CrossSection:
      return "Data is cross-section, hence GARCH makes no sense.";
    case GarchRegressionRefusal::EmptySample:
      return "The estimation sample of the model is empty, or TAVOLIN.DAT/OBS.TMP cannot be read. Tavolin cannot "
             "continue.";
    case GarchRegressionRefusal::GapInSample:
      return "The estimation sample of the model has missing observations in between. GARCH errors need an "
             "uninterrupted time series. Tavolin cannot continue.";
  }
  return "";
}

// With n = 100 and season 4 the ratio is 100 / 8 = 12.5, which gives 12. With n = 5 and season 12
// it is about 0.21 and rounds to 0, which monthly data lift to 1; quarterly data may keep 0.
int GarchLargestSeasonalLag(int n, int season, int dataType) {
  if (dataType <= 1 || season < 1) return 0;
  int L = static_cast<int>(std::nearbyint(n / (2.0 * season)));
  if (L < 1 && dataType >= 3) L = 1;
  return L;
}

std::optional<GarchRegressionSample> LoadGarchRegressionSample(const fs::path& data, double missingCode, int season,
                                                               ReadFailure* failure) {
  // The caller may pass no failure pointer and then learns only that loading failed.
  const auto fail = [&](ReadFailure f) -> std::optional<GarchRegressionSample> {
    if (failure) *failure = std::move(f);
    return std::nullopt;
  };
  // For a file that was read but whose content does not fit the model; the readers' own failures
  // go through fail unchanged.
  const auto unusable = [&](const char* file, const char* cause) {
    return fail(ReadFailure::OfFile(data / file, ReadFailure::Problem::BadLine, cause));
  };
  GarchRegressionSample s;
  // Seasonal lags are multiples of the season, so it is kept at 1 or more.
  s.season = std::max(1, season);
  const auto route = ReadModelRoute(data / kRouteFileName);
  if (!route) return fail(route.failure());
  s.route = route.value();
  if (!IsGarchRegressionRoute(s.route)) return unusable(kRouteFileName, "it names no model that takes GARCH errors");
  // The length test comes first because size() - 5 is unsigned and would wrap around for a shorter
  // keyword.
  s.arma = s.route.size() > 5 && s.route.substr(s.route.size() - 5) == "-ARMA";

  auto obs = ReadObservationFlagsFile(data / kObservationFlagsFile);
  if (!obs) return fail(obs.failure());
  // The flag file sets the number of observations, and the three series files are read against it.
  // It therefore has to be read first.
  const int N = static_cast<int>(obs->flags.size());
  const auto y = ReadVariableFile(data / kYFile, N);
  if (!y) return fail(y.failure());
  if (y->names.empty()) return unusable(kYFile, "it holds no series");
  const auto x = ReadVariableFile(data / kXFile, N);
  if (!x) return fail(x.failure());
  if (x->names.empty()) return unusable(kXFile, "it holds no series");
  const auto u = ReadVariableFile(data / kResidualFile, N);
  if (!u) return fail(u.failure());
  if (u->names.empty()) return unusable(kResidualFile, "it holds no series");
  const auto w = ReadWaldInputs(data / kWaldFileName);
  if (!w) return fail(w.failure());
  s.kx = static_cast<int>(x->names.size());
  s.xNames = x->names;
  s.xAll = x->values;

  const auto file = ReadModelFileContent(data / kModelProgramFile);
  if (!file) return fail(file.failure());
  const ModelStepSources sources = StepSourcesOf(*file);
  if (!sources.ok) return unusable(kModelProgramFile, "a step of the model cannot be read");
  // The steps are prepared against the number of X variables, so X.TMP must have been read by now.
  PreparedModelProgram prepared = PrepareModelProgram(sources.steps, s.kx);
  if (prepared.status != NumericStatus::Success)
    return unusable(kModelProgramFile, "the model cannot be formed from its steps");
  s.program = std::move(prepared.program);

  // A test for the beginning of the keyword, true for CURVFIT and CURVFIT-ARMA. A nonlinear mean
  // has its own parameter count, while a linear one has one coefficient for each X variable.
  if (s.route.rfind("CURVFIT", 0) == 0) {
    const auto dim = ReadModelSizeFile(data / kModelSizeFile);
    if (!dim) return fail(dim.failure());
    if (!(dim->parameters >= 1)) return unusable(kModelSizeFile, "it names no parameter");
    s.k = static_cast<int>(dim->parameters);
    // The builder writes the two counts only; bounds follow when a program stored them.
    for (size_t i = 0; i < static_cast<size_t>(s.k); ++i) {
      // A parameter without stored bounds gets the wide range from -1e15 to 1e15: with three
      // parameters and two stored pairs, that is the third.
      s.lower.push_back(i < dim->bounds.size() ? dim->bounds[i].lower : -1e15);
      s.upper.push_back(i < dim->bounds.size() ? dim->bounds[i].upper : 1e15);
    }
  } else {
    s.k = s.kx;
    s.lower.assign(static_cast<size_t>(s.k), -1e15);
    s.upper.assign(static_cast<size_t>(s.k), 1e15);
  }
  if (s.arma) {
    const auto lags = ReadArmaLagFile(data / kArmaLagFile);
    if (!lags) return fail(lags.failure());
    s.armaLags = *lags;
    // Without ARMA errors nA stays 0, and every offset of the form k + nA below still holds.
    s.nA = s.armaLags.Count();
  }
  const WaldInputs& wald = w.value();
  // The mean parameters come first in the estimates, then the ARMA coefficients. With k = 3 and nA
  // = 2 five are needed, and further ones are ignored.
  if (wald.estimates.size() < s.k + s.nA)
    return unusable(kWaldFileName, "it holds fewer estimates than the model has parameters");
  for (int i = 0; i < s.k + s.nA; ++i) s.meanStart.push_back(SingleRounded(wald.estimates(i)));

  GarchSample& b = s.base;
  // When the file holds several series the last one is the dependent variable; the column taken
  // for yAll below is the last one too, so name and values agree.
  b.name = y->names.back();
  b.missingCode = missingCode;
  // Number of the first sample observation, counted from 1, so that 0 can mean not found and also
  // keep the loop going.
  int t0 = 0;
  for (int t = 0; t < N && t0 == 0; ++t)
    if (obs->flags[static_cast<size_t>(t)].c == 1) t0 = t + 1;
  if (t0 == 0) return unusable(kObservationFlagsFile, "the estimation sample holds no observation");
  double sum = 0.0;
  int count = 0;
  const Eigen::Index uc = u->values.cols() - 1;
  for (int t = 1; t <= N; ++t) {
    ObservationFlag& f = obs->flags[static_cast<size_t>(t - 1)];
    // This changes the loaded flags themselves. With t0 = 4, observations 1 to 3 lose a and b, so
    // the rows for residuals, scores and responses cannot start before the sample; c needs no
    // change, as t0 is its first 1.
    if (t < t0) f.a = f.b = 0;
    const double ut = u->values(t - 1, uc);
    // A missing code of 0 means that no code is in use, so a residual of exactly 0 still counts.
    if (f.c == 1 && (missingCode == 0 || ut != missingCode)) {
      sum += ut * ut;
      ++count;
    }
  }
  if (count == 0) return unusable(kResidualFile, "it holds no residual of the estimation sample");
  // The start value of d is the mean squared residual: residuals 1, -2 and 2 give 9 / 3 = 3. The
  // check on count above keeps the division from running on zero.
  b.dStart = SingleRounded(sum / count);
  b.meanStart = s.meanStart.empty() ? 0.0 : s.meanStart[0];
  // The flags are moved only after the loop above has switched some off; from here on they are
  // read through b.obs.
  b.obs = std::move(*obs);
  const Eigen::Index yc = y->values.cols() - 1;
  b.yAll.resize(static_cast<size_t>(N));
  for (int t = 0; t < N; ++t) b.yAll[static_cast<size_t>(t)] = y->values(t, yc);
  // first and last count from 1, with 0 for not yet set, while scoreRows holds zero-based rows.
  // inSample runs parallel to scoreRows and gets one entry for each of its rows.
  for (int t = 0; t < N; ++t) {
    const ObservationFlag& f = b.obs.flags[static_cast<size_t>(t)];
    if (f.c == 1) {
      ++b.n;
      if (b.first == 0) b.first = t + 1;
      b.last = t + 1;
    }
    if (f.b == 1) {
      b.scoreRows.push_back(t);
      b.inSample.push_back(f.c == 1);
    }
  }
  return s;
}

std::vector<int> GarchRegressionRows(const GarchRegressionSample& s, GarchRows rows) {
  std::vector<int> out;
  for (size_t t = 0; t < s.base.obs.flags.size(); ++t) {
    const ObservationFlag& f = s.base.obs.flags[t];
    // Sample takes flag c, AllValid flag b and XValid flag a. The returned rows are zero-based and
    // ascending.
    const bool use = rows == GarchRows::Sample ? f.c == 1 : rows == GarchRows::AllValid ? f.b == 1 : f.a == 1;
    if (use) out.push_back(static_cast<int>(t));
  }
  return out;
}

GarchModel RegressionGarchModel(const GarchRegressionSample& s, const GarchLags& lags, GarchRows rows) {
  GarchModel m;
  m.k = s.k;
  m.nA = s.nA;
  m.lags = lags;
  m.season = s.season;
  m.lower = s.lower;
  m.upper = s.upper;
  m.residuals = RegressionGarchResiduals(MeanOf(s, GarchRegressionRows(s, rows)));
  // Wider rows can outnumber the estimation sample, so the model is then given the sample's own
  // count.
  if (rows != GarchRows::Sample) m.sampleLength = s.base.n;
  return m;
}

// With k = 2, one ARMA coefficient and two lag parameters the vector has six places: two mean
// estimates, the ARMA estimate, d, 0, 0. The order must stay that of RegressionGarchLabels.
std::vector<double> RegressionGarchStartValues(const GarchRegressionSample& s, const GarchLags& lags) {
  std::vector<double> b = s.meanStart;
  b.push_back(s.base.dStart);
  b.resize(b.size() + static_cast<size_t>(lags.count()), 0.0);
  return b;
}

// For k = 2, one AR lag 1 and one ARCH lag 1 the labels are b(1), b(2), a(1,1), d, r(2,1). They
// are matched to estimates by position alone, so moving a group here would name the wrong
// parameter.
std::vector<std::string> RegressionGarchLabels(int k, const ArmaLagLists& arma, const GarchLags& lags) {
  std::vector<std::string> labels;
  for (int i = 1; i <= k; ++i) labels.push_back("b(" + Whole(i) + ")");
  const auto add = [&](const char* name, const std::vector<int>& g) {
    for (int L : g) labels.push_back(std::string(name) + Whole(L) + ")");
  };
  add("a(1,", arma.ar);
  add("c(1,", arma.seasonalAr);
  add("a(2,", arma.ma);
  add("c(2,", arma.seasonalMa);
  labels.push_back("d");
  add("r(1,", lags.groups[GarchLags::Garch]);
  add("s(1,", lags.groups[GarchLags::SeasonalGarch]);
  add("r(2,", lags.groups[GarchLags::Arch]);
  add("s(2,", lags.groups[GarchLags::SeasonalArch]);
  return labels;
}

namespace {

// The factors in front of V(t) and of the squared error, shared by the
// estimation form's text and the lag form's box.
struct SpecPieces {
  std::string left, arch, seasonalArch;
};

// For season 4, GARCH lags 1 and 2 and seasonal GARCH lag 1, left becomes "[1 - r(1,1)L -
// r(1,2)L^2][1 - s(1,1)L^4]". An empty lag group leaves its piece empty.
SpecPieces Pieces(const GarchLags& lags, int s) {
  SpecPieces p;
  const auto& g1 = lags.groups[GarchLags::Garch];
  const auto& g2 = lags.groups[GarchLags::SeasonalGarch];
  const auto& g3 = lags.groups[GarchLags::Arch];
  const auto& g4 = lags.groups[GarchLags::SeasonalArch];
  if (!g1.empty()) {
    p.left += "[1";
    for (int j : g1) p.left += " - " + LagTerm("r", 1, j, j, j < 2);
    p.left += "]";
  }
  if (!g2.empty()) {
    p.left += "[1";
    for (int j : g2) p.left += " - " + LagTerm("s", 1, j, j * s, false);
    p.left += "]";
  }
  // This factor has no leading 1, so the squared error enters from its first chosen lag on: lags 1
  // and 3 give "[r(2,1)L + r(2,3)L^3]".
  if (!g3.empty()) {
    p.arch = "[";
    for (size_t i = 0; i < g3.size(); ++i) p.arch += (i ? " + " : "") + LagTerm("r", 2, g3[i], g3[i], g3[i] < 2);
    p.arch += "]";
  }
  // The leading 1 keeps the plain ARCH terms when the two factors are multiplied out, and the
  // seasonal terms are added to them.
  if (!g4.empty()) {
    p.seasonalArch = "[1";
    for (int j : g4) p.seasonalArch += " + " + LagTerm("s", 2, j, j * s, false);
    p.seasonalArch += "]";
  }
  return p;
}

// Unlike the suffix test in LoadGarchRegressionSample, this finds the part anywhere after the
// first character, so a keyword such as LINFIT-ARMA-GARCH counts as well.
bool ArmaRoute(const std::string& route) { return route.find("-ARMA", 1) != std::string::npos; }

}  // namespace

std::string RegressionGarchSpecText(const GarchLags& lags, int season, const std::string& route) {
  const SpecPieces p = Pieces(lags, season);
  const bool arma = ArmaRoute(route);
  std::string t = p.left + "V(t) = ";
  // The right-hand side moves to a new line when the left side is long; "V(t) = " takes 7 of the
  // 60 characters, leaving 53 for the lag factors.
  if (t.size() > 60) t += kCrLf;
  t += "d ";
  if (!p.arch.empty()) t += " + " + p.arch;
  t += p.seasonalArch;
  t += arma ? "e(t)^2, " : "u(t)^2, ";
  t += kCrLf;
  t += arma ? "where e(t) " : "where u(t) ";
  t += "is the error of the " + route + " conditional expectation model, " + kCrLf +
       "V(t) is its conditional variance, " + kCrLf + "d is a constant, and L is the lag operator. " + kCrLf +
       "All the parameters should be non-negative.  " + kCrLf +
       "However, only the restrictions V(t) > 0 will be imposed.";
  return t;
}

// Unlike RegressionGarchSpecText, this returns one unbroken string with no line ends in it.
std::string RegressionGarchChoiceText(const GarchLags& lags, int season, const std::string& route) {
  const SpecPieces p = Pieces(lags, season);
  const bool arma = ArmaRoute(route);
  const bool anyArch = !p.arch.empty() || !p.seasonalArch.empty();
  return p.left + "V(t) = d" + (anyArch ? " + " : "") + p.arch + p.seasonalArch +
         (arma ? "e(t)^2, where e(t) " : "u(t)^2, where u(t) ") + "is the error of the " + route +
         " conditional expectation model, V(t) is its conditional variance, d is a constant, and L is the lag "
         "operator. All the parameters are non-negative.";
}

std::vector<std::string> GarchRegressionModelHead(const GarchRegressionSample& s, const std::string& spec) {
  std::vector<std::string> lines = {"Model variables: ", "Y = " + s.base.name};
  for (int j = 0; j < s.kx; ++j) lines.push_back("X(" + Whole(j + 1) + ") = " + s.xNames[static_cast<size_t>(j)]);
  lines.push_back("");
  lines.push_back("GARCH specification:");
  // The specification carries its own line ends, so it is split to give one entry for each line.
  for (const std::string& l : SplitResultLines(spec)) lines.push_back(l);
  return lines;
}

// b must be the full parameter vector in the common order. The caller tells success from failure
// by written alone, and V is filled only then.
GarchRegressionVariances WriteGarchRegressionVariances(HandOverSet& set, const GarchRegressionSample& s,
                                                       const GarchLags& lags, const std::vector<double>& b,
                                                       const std::string& seriesName) {
  GarchRegressionVariances out;
  const auto failed = [&] {
    set.Remove(kGarchVarianceFile);
    set.Remove(kGarchEpsilonFile);
    return out;
  };
  const GarchModel model = RegressionGarchModel(s, lags);
  const GarchTerms terms = GarchLogLikelihoodTerms(model, b);
  if (terms.status != NumericStatus::Success) return failed();
  const int n = static_cast<int>(terms.e.size());
  // The array has n + 1 places so that the recursion can run one step past the sample; the last
  // stays 0, as that period has no error yet.
  std::vector<double> e2(static_cast<size_t>(n + 1), 0.0);
  for (int t = 0; t < n; ++t) e2[static_cast<size_t>(t)] = terms.e(t) * terms.e(t);
  // Skips the mean and ARMA parameters, so that w begins at d: with k = 3 and nA = 1 it starts at
  // index 4. The span only views b, which must hold at least that many values.
  const size_t first = static_cast<size_t>(model.k) + static_cast<size_t>(model.nA);
  const std::span<const double> w(b.data() + first, b.size() - first);
  const GarchVarianceResult V = GarchConditionalVariances(e2, w, lags, s.season, model.presample, n);
  if (V.status != NumericStatus::Success) return failed();
  const int N = static_cast<int>(s.base.obs.flags.size());
  NamedSeries variances{seriesName, Eigen::VectorXd::Constant(N, s.base.missingCode)};
  // t counts from 1 and V.V starts at the first sample observation: with first = 11, observation
  // 13 gets V.V(2). This relies on a sample without holes. The forecast at the end of V.V stays
  // out of the series.
  for (int t = s.base.first; t <= std::min(s.base.last, N); ++t) variances.values(t - 1) = V.V(t - s.base.first);
  // A variance file that cannot be written fails the set, which is then not
  // handed over: that is no failure of the numbers.
  if (!set.Write(kGarchVarianceFile, [&](const fs::path& p) { return WriteGarchVarianceFile(p, variances); }))
    return out;
  // No density file of the constant-mean program may stay beside this model's variances.
  set.Remove(kGarchEpsilonFile);
  out.written = true;
  out.V = V.V;
  return out;
}

// Each early return leaves before CommitGarchHandOver, with the stage telling the caller how far
// the run came. The steps depend on each other: sums of squares need the residuals, the variance
// matrix needs the scores, and the results need both.
GarchRegressionDoneOutcome FinishRegressionGarch(const fs::path& data, const GarchRegressionSample& s,
                                                 const GarchRegressionDoneInputs& ri) {
  GarchRegressionDoneOutcome out;
  const GarchDoneInputs& in = ri.common;
  GarchDoneOutcome& common = out.common;
  const auto say = [&](const std::string& t) {
    if (in.progress) in.progress(t);
  };
  // Cancelling is asked for between steps, not inside them. After the last question, just before
  // the score file, the run goes on to its end.
  const auto cancelled = [&] {
    if (in.cancelled && in.cancelled()) {
      common.stage = GarchDoneStage::Cancelled;
      return true;
    }
    return false;
  };
  const auto meanFailed = [&] {
    say("Error in function g(x,b) or ARMA function. Program aborted!Error");
    common.stage = GarchDoneStage::MeanFailed;
    return out;
  };
  if (!GarchEndingFinishes(in.ending)) {
    common.stage = GarchDoneStage::NotAnEstimate;
    return out;
  }
  const int N = static_cast<int>(s.base.obs.flags.size());
  const double code = s.base.missingCode;
  out.yName = s.base.name;
  // Residuals and responses depend on the mean and ARMA parameters only, so d and the lag
  // parameters are cut off here.
  const std::span<const double> meanPart(in.b.data(), static_cast<size_t>(s.k + s.nA));

  // Nothing is handed over before the whole set can be: the last model's
  // files stay as they are until then.
  HandOverSet set(data);
  say("Writing residuals to file: ");
  const std::vector<int> valid = GarchRegressionRows(s, GarchRows::AllValid);
  std::vector<double> e;
  if (!RegressionGarchResiduals(MeanOf(s, valid))(meanPart, e)) return meanFailed();
  NamedSeries u{s.route + "-GARCH residuals of " + s.base.name, Eigen::VectorXd::Constant(N, code)};
  // Puts each result back at its observation; all others keep the missing code set above.
  for (size_t r = 0; r < valid.size(); ++r) u.values(valid[r]) = e[r];
  // The outcome is not looked at here, since a failed write fails the whole set and shows when it
  // is committed.
  set.Write(kResidualFile, [&](const fs::path& p) { return WriteSingleSeriesFile(p, u); });
  say(std::string("Done") + kCrLf + "Writing responses to file: ");
  if (cancelled()) return out;

  // The response g(x, b): the residual function on a zero y with no missing
  // code gives -g; with ARMA errors the fitted value is the one-step
  // prediction y - e.
  const std::vector<int> xRows = GarchRegressionRows(s, GarchRows::XValid);
  GarchRegressionMean zero = MeanOf(s, xRows);
  zero.data.col(0).setZero();
  zero.missingCode = 0.0;
  // Without ARMA lags the function takes only the k mean parameters, which is why the call below
  // shortens the span to match.
  zero.arma = {};
  std::vector<double> g;
  if (!RegressionGarchResiduals(zero)(meanPart.subspan(0, static_cast<size_t>(s.k)), g)) return meanFailed();
  for (double& v : g) v = -v;
  if (s.nA > 0) {
    std::vector<double> r(g.size());
    for (size_t i = 0; i < xRows.size(); ++i) {
      const double y = s.base.yAll[static_cast<size_t>(xRows[i])];
      // These rows need valid X variables only, so y may be missing; its deviation from g is then
      // taken as 0. The filter next replaces r in place by the one-step errors, carrying on
      // through such rows.
      r[i] = y != code ? SingleRounded(y) - g[i] : 0.0;
    }
    if (!ArmaFilter(r, meanPart.subspan(static_cast<size_t>(s.k)), s.armaLags, s.season).ok()) return meanFailed();
    for (size_t i = 0; i < xRows.size(); ++i) {
      const double y = s.base.yAll[static_cast<size_t>(xRows[i])];
      // With y = 10 and g = 7 the deviation is 3; if the filter leaves an error of 1, the fitted
      // value is 9. For a missing y, g takes its place: an error of -2 gives 7 + 2 = 9.
      g[i] = y != code ? SingleRounded(y) - r[i] : g[i] - r[i];
    }
  }
  NamedSeries gs{"Response function g of " + s.base.name, Eigen::VectorXd::Constant(N, code)};
  for (size_t r = 0; r < xRows.size(); ++r) gs.values(xRows[r]) = g[r];
  set.Write(kResponseFile, [&](const fs::path& p) { return WriteSingleSeriesFile(p, gs); });
  say(std::string("Done") + kCrLf + "Making TSS and RSS: ");

  const GarchSumsOfSquares ss = InSampleSumsOfSquares(s.base, [&](int t) { return u.values(t); });
  say(std::string("Done") + kCrLf + "Making log-likelihood scores:" + kCrLf);
  if (cancelled()) return out;

  // The model runs over the same rows as valid, so row i of the scores belongs to observation
  // valid[i]. The derivative file and the sample marks below rely on that.
  const GarchModel scoreModel = RegressionGarchModel(s, in.lags, GarchRows::AllValid);
  const GarchScoreResult sc = GarchScoresSaid(scoreModel, in.b, say);
  if (sc.status != NumericStatus::Success) {
    common.stage = GarchDoneStage::ScoresFailed;
    return out;
  }
  if (cancelled()) return out;
  WriteGarchDerivativeFile(set, sc.scores, valid, N, code);

  say("Making variance matrix of the parameter estimates: ");
  // Scores exist for valid rows outside the sample too; these marks, in the same order, tell
  // OuterProductVariance which ones belong to it.
  std::vector<bool> inSample;
  inSample.reserve(valid.size());
  for (int t : valid) inSample.push_back(s.base.obs.flags[static_cast<size_t>(t)].c == 1);
  const OuterProductResult opg = OuterProductVariance(sc.scores, inSample);
  if (opg.status != NumericStatus::Success) {
    // The report gets the data folder and not the set, because the set is left uncommitted on this
    // way out.
    ReportSingularGarchInformation(data, in.specificationText, opg.A, say, common.unwritten);
    common.stage = GarchDoneStage::SingularInformation;
    return out;
  }
  common.V = opg.V;
  say(std::string("Done") + kCrLf + "Making output: ");

  GarchResultsInputs r = GarchResultsInputsOf(in, RegressionGarchLabels(s.k, s.armaLags, in.lags), opg.V, s.base.n, ss);
  r.route = s.route;
  // Zero-based position of d, the first parameter that belongs to the variance equation.
  r.firstVarianceParameter = s.k + s.nA;
  common.results = WriteGarchResults(r);
  if (!WriteGarchResultsHandOver(set, in, s.base.obs, common.results, r.b, opg.V, s.base.n, s.route, say,
                                 common.unwritten)) {
    common.stage = GarchDoneStage::TValueFailed;
    return out;
  }
  const std::string route = s.route + "-GARCH";
  out.resultsBox = common.results.text;

  const GarchRegressionVariances v =
      WriteGarchRegressionVariances(set, s, in.lags, in.b, "In-sample " + route + " error variances of " + s.base.name);
  // A failure here does not end the run: the estimates stand without the variances, and the else
  // branch below notes their absence.
  out.varianceFiles = common.varianceFiles = v.written;
  if (v.written) {
    // The last entry of V is the variance one period after the sample, which is why the label
    // below is that of observation last + 1.
    out.forecast = v.V(v.V.size() - 1);
    const char* word = ri.dataType == 1 ? "Year" : ri.dataType == 2 ? "Quarter" : ri.dataType == 3 ? "Month" : "Period";
    // Pads with blanks and then cuts, so the result has exactly ten characters: "Year" gets six
    // blanks, and a longer label loses its end. That keeps header and value in line.
    const auto pad10 = [](const std::string& t) { return (t + std::string(10, ' ')).substr(0, 10); };
    const std::string header = pad10(word) + "Variance forecast";
    const std::string line = pad10(ri.label ? ri.label(s.base.last + 1) : Whole(s.base.last + 1)) +
                             FormatNum(out.forecast, "00.0000000E+000");
    const std::string title = "Out-of-sample " + route + " error variance forecast of ";
    // The lines are added to the current session text, so the write has to start from it and not
    // from an empty file.
    set.Write(
        kSessionTextFile,
        [&](const fs::path& p) {
          return AppendSessionLines(p, {"", title, s.base.name, header, line});
        },
        HandOverSet::Start::FromCurrent);
    out.resultsBox += std::string(kCrLf) + title + kCrLf + s.base.name + kCrLf + header + kCrLf + line + kCrLf + kCrLf;
  } else {
    // This branch also runs when the variance file could not be written; the set has failed by
    // then and is not handed over.
    const std::string note =
        "The error variances could not be formed at these estimates; no variance file was written.";
    set.Write(
        kSessionTextFile,
        [&](const fs::path& p) {
          return AppendSessionLines(p, {"", note});
        },
        HandOverSet::Start::FromCurrent);
    out.resultsBox += std::string(kCrLf) + note + kCrLf;
  }
  // Both flags were set before the commit, so they are taken back when it fails: no variance file
  // of this model has then reached the folder.
  if (!CommitGarchHandOver(set, common)) {
    out.varianceFiles = common.varianceFiles = false;
    return out;
  }
  say(std::string("Done") + kCrLf);
  return out;
}

}  // namespace tav
