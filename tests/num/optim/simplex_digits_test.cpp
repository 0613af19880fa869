// The printed digits of the simplex roads' estimates on real data with many
// parameters: the selection model of the textbook's wage data (753 women,
// 14 parameters, tests/reference/censored/selection_mroz.R) and the Weibull
// hazard of a lung cancer trial's survival times (8 covariates and two
// alphas, tests/reference/hazards/hazards_veteran.R), each run as its
// program runs it by default. The spread rule of 1e-12 alone left estimates
// of both some units of the sixth decimal from the maximum while the
// log-likelihoods agreed; every printed digit (six decimals) must be the
// maximum's, so each estimate must lie within a tenth of a unit of the sixth
// decimal of it. The references hold about 1e-10.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "num/duration/hazard_model.h"
#include "num/optim/nelder_mead.h"
#include "num/selection/selection_model.h"
#include "tests/num/selection/selection_reference.h"
#include "tests/support/reference_tables.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

constexpr double kPrintedUnit = 1e-6;  // the sixth decimal the results show

struct RoadEnd {
  bool converged = false;
  std::vector<double> b;
  double logLikelihood = 0.0;
};

std::vector<double> Values(const Eigen::VectorXd& v) { return {v.data(), v.data() + v.size()}; }

// SELFIT's full-information road: the probit and the two-step values give
// the start, the bounds are made from it, and the simplex runs with the
// program's rules and restarts.
RoadEnd SelfitOnTheWageData() {
  const SelectionData d = test::SelectionSampleOfRows(test::ReferenceNumberRows("censored", "selection_mroz_input.csv"),
                                                      {2, 3, 4}, {2, 3, 4, 5, 6, 7, 8});
  const DiscreteEstimate probit = EstimateSelectionProbit(d, {});
  const TwoStepEstimate two = EstimateTwoStep(d, probit.b);
  const Eigen::VectorXd start = PackSelectionParameters({two.b, probit.b, two.r, two.s});
  const SelectionBounds bounds = SelectionStartBounds(start, d.kx(), d.kz());
  SelectionSimplexInputs in;
  in.start = Values(start);
  in.lower = Values(bounds.lower);
  in.upper = Values(bounds.upper);
  in.maxRestarts = 500;
  const SelectionSimplexOutcome o = MaximizeSelectionBySimplex(d, in);
  return {o.run.converged() && !o.onBound(), o.x, -o.run.best.f};
}

// HAZFITA's right-censored Weibull road with its defaults.
RoadEnd HazfitaOnTheTrialData() {
  const auto rows = test::ReferenceNumberRows("hazards", "hazards_veteran_input.csv");
  HazardEstimateInputs in;
  in.model.interval = false;
  RightCensoredData& d = in.model.rightData;
  const auto n = static_cast<Eigen::Index>(rows.size());
  d.T.resize(n);
  d.X.resize(n, 8);
  for (Eigen::Index t = 0; t < n; ++t) {
    const std::vector<double>& r = rows[static_cast<size_t>(t)];
    d.T(t) = r.at(0);
    d.censored.push_back(static_cast<int>(r.at(1)));
    for (Eigen::Index j = 0; j < 8; ++j) d.X(t, j) = r.at(static_cast<size_t>(j) + 2);
  }
  in.model.baseline = {HazardOption::Weibull, {}};
  in.model.alphaCount = 2;
  const HazardEstimate e = EstimateHazardModel(in);
  return {e.converged() && e.interior(), Values(e.b), e.logLikelihood};
}

TEST(SimplexDigits, EveryPrintedDigitOfTheRoadsEstimatesIsTheMaximums) {
  const struct {
    const char* road;
    const char* family;
    const char* reference;
    RoadEnd (*run)();
  } rows[] = {
      {"SELFIT", "censored", "selection_mroz.csv", SelfitOnTheWageData},
      {"HAZFITA", "hazards", "hazards_veteran.csv", HazfitaOnTheTrialData},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.road);
    const auto cells = test::ReferenceCells(row.family, row.reference);
    const RoadEnd end = row.run();
    ASSERT_TRUE(end.converged);
    ASSERT_EQ(end.b.size() + 2, cells.size());  // the header and the log-likelihood besides
    for (size_t i = 0; i < end.b.size(); ++i)
      EXPECT_CLOSE(end.b[i], std::stod(cells[i + 1].at(1)), test::Abs(kPrintedUnit / 10)) << cells[i + 1].at(0);
    EXPECT_CLOSE(end.logLikelihood, std::stod(cells.back().at(1)), test::Abs(kPrintedUnit / 10));
  }
}

}  // namespace
}  // namespace tav
