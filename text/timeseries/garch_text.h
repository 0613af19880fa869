#pragma once
// The texts of a GARCH estimation: the model's label and specification, the
// results table with its summary lines and information criteria, and the
// explanation of the variance matrix. Lines end in CR LF.
#include <Eigen/Core>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "num/optim/nelder_mead.h"
#include "num/timeseries/garch_likelihood.h"

namespace tav {

// "ARCH(p)" without GARCH lags, else "GARCH(p,q)"; p and q the largest chosen lags.
std::string GarchModelLabel(const GarchLags& lags);
// The variance equation of the constant-mean model, as the estimation form shows it.
std::string GarchSpecificationText(const GarchLags& lags);
// The parameter labels: "mu", "d", then "gamma(j)" and "beta(j)" for the chosen lags.
std::vector<std::string> ConstantMeanGarchLabels(const GarchLags& lags);

// How the starts of one estimation ended (timeseries/garch/garch_road.h):
// the simplex finds one of several maxima depending on where its start
// simplices fall, so an estimate that only one start reached, while others
// ended at lower ones, is the highest point seen and no more.
struct GarchSearchSummary {
  uint32_t seed = 0;  // the form's seed, which repeats every start
  int starts = 0;     // 0: the estimate was not searched for by the road (nothing is said)
  int reached = 0;    // the starts that ended at the estimate's log-likelihood
  // The ends of the others below it (OtherSimplexEnds: f is minus the log-likelihood).
  std::vector<SimplexSeedEnd> otherEnds;
  // Whether the estimate stands as the maximum found: two starts reached it,
  // or no start ended elsewhere.
  bool confirmed() const { return reached >= 2 || otherEnds.empty(); }
};

struct GarchResultsInputs {
  std::vector<std::string> labels;  // m
  Eigen::VectorXd b;                // m
  Eigen::MatrixXd V;                // m x m, of sqrt(n)(b - b0)
  double n = 0;                     // estimation sample
  double logLikelihood = 0;
  double rss = 0, tss = 0;
  IterationEnding ending = IterationEnding::Converged;
  // The criteria's constant: 0, or kGaussianCriteriaShift for a regression's errors.
  double criteriaShift = 0.0;
  bool showVariance = false;
  // The route keyword of a re-estimated regression: its variance paragraph
  // names the model and the conditions on its errors. Empty for the
  // constant-mean model.
  std::string route;
  // Position (from 0) of d: it and every later parameter must be positive,
  // and one that the simplex left at about 0 lies on that bound.
  int firstVarianceParameter = 1;
  GarchSearchSummary search;
  // GarchPersistence of the estimate (NaN: not known); at 1 or more the
  // results say that the variance process is explosive.
  double persistence = std::numeric_limits<double>::quiet_NaN();
};

struct GarchResultsText {
  std::string text;                // for OUTPUT.TMP, after the model type lines
  std::vector<std::string> table;  // header and parameter lines (MODEL.TMP; WALDT.TMP labels)
  int failedTValue = 0;            // from 1: the parameter whose variance is not above 0
};

// The results; a converged ending with an estimate on the bound 0 is
// titled as ending on a bound, and each such estimate is named.
GarchResultsText WriteGarchResults(const GarchResultsInputs& in);

// What the estimation form says once a run has ended: that the iteration
// converged, or the warning of its ending; on a bound, the parameters on it
// (positions in labels).
std::string GarchRunEndingText(IterationEnding ending, const std::vector<std::string>& labels,
                               const std::vector<int>& onBound);

// The warning that only one of the starts reached the estimate while others
// ended lower, naming where (empty when the estimate is confirmed).
std::string GarchUnconfirmedText(const GarchSearchSummary& search);
// The warning for an explosive variance process (empty below persistence 1
// and for NaN).
std::string GarchExplosiveText(double persistence);
// The line of the results that records the starts and the seed that repeats
// them (empty when the road made no starts).
std::string GarchStartsText(const GarchSearchSummary& search);

}  // namespace tav
