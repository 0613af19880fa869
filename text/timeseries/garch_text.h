#pragma once
// The texts of a GARCH estimation: the model's label and specification, the
// results table with its summary lines and information criteria, and the
// explanation of the variance matrix. Lines end in CR LF.
#include <Eigen/Core>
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

}  // namespace tav
