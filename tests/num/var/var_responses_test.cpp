// Innovation responses, their delta-method standard errors and the variance
// decomposition against tests/reference/var: gretl's Cholesky responses and
// decomposition of a VAR(2) of US quarterly growth rates (var_gretl.inp),
// and a plain-numpy evaluation of the closed-form derivatives of the
// responses (var_delta_method.py), which this code reaches by another road.
#include "num/var/var_responses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "num/linalg/symmetric_eigen.h"
#include "tests/support/reference_tables.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

using test::ReferenceCellInt;
using test::ReferenceCellNumber;
using test::ReferenceCells;

// With every lag coefficient free there are 3 * 3 * 2 = 18 of them, which is the side of the
// variance matrix the responses take for the lags.
constexpr int kM = 3;
constexpr int kP = 2;
constexpr int kN = 193;

struct GretlVar {
  std::vector<Eigen::MatrixXd> lags{kP, Eigen::MatrixXd::Zero(kM, kM)};
  Eigen::MatrixXd sigma = Eigen::MatrixXd::Zero(kM, kM);
};

// A row is either "sigma", row, column, value or equation, lag, variable, value, with indices from
// 1. Rows of lag 0 are passed over, since deterministic terms have no part in the responses.
GretlVar ReadGretlVar() {
  GretlVar var;
  const auto cells = ReferenceCells("var", "var_model.csv");
  for (size_t r = 1; r < cells.size(); ++r) {
    const auto& c = cells[r];
    // Tested first because a sigma row also has a positive number in its second cell and would
    // otherwise be read as a lag.
    if (c[0] == "sigma")
      var.sigma(ReferenceCellInt(c[1]) - 1, ReferenceCellInt(c[2]) - 1) = ReferenceCellNumber(c[3]);
    else if (ReferenceCellInt(c[1]) > 0)
      var.lags[static_cast<size_t>(ReferenceCellInt(c[1]) - 1)](ReferenceCellInt(c[0]) - 1,
                                                                ReferenceCellInt(c[2]) - 1) = ReferenceCellNumber(c[3]);
  }
  return var;
}

// A failed factorisation is recorded with EXPECT, as ASSERT can only be used in a function that
// returns void; the caller then goes on with whatever L holds.
Eigen::MatrixXd Cholesky(const Eigen::MatrixXd& sigma) {
  LLDecompositionResult ll = LLDecomposition(sigma);
  EXPECT_EQ(ll.status, NumericStatus::Success);
  return ll.L;
}

Eigen::MatrixXi Ones() { return Eigen::MatrixXi::Ones(kM, kM); }

// Marks the diagonal and what lies below it, six free elements, which is the shape of a Cholesky
// factor.
Eigen::MatrixXi LowerPattern() {
  Eigen::MatrixXi p = Eigen::MatrixXi::Zero(kM, kM);
  for (int i = 0; i < kM; ++i)
    for (int j = 0; j <= i; ++j) p(i, j) = 1;
  return p;
}

TEST(VarResponses, MatchGretlsOrthogonalisedResponsesAndDecomposition) {
  const GretlVar var = ReadGretlVar();
  VarResponseSpecification spec;
  spec.lags = var.lags;
  spec.lagPattern = Ones();
  // The Cholesky factor as impact makes the innovations uncorrelated with unit variance, which the
  // variance decomposition below relies on.
  spec.impact = Cholesky(var.sigma);
  spec.impactPattern = LowerPattern();
  // Only responses are compared in this test, so any variance of the right size will do: 18 by 18.
  spec.lagVariance = Eigen::MatrixXd::Identity(kM * kM * kP, kM * kM * kP);
  spec.sampleSize = kN;
  spec.horizon = 20;
  const VarResponses r = VarInnovationResponses(spec);
  ASSERT_EQ(r.status, NumericStatus::Success);
  // Horizons 0 to 20, both ends included.
  ASSERT_EQ(r.response.size(), 21U);
  const auto irf = ReferenceCells("var", "var_irf.csv");
  for (size_t row = 1; row < irf.size(); ++row) {
    const auto& c = irf[row];
    const double expected = ReferenceCellNumber(c[3]);
    EXPECT_CLOSE(
        r.response[static_cast<size_t>(ReferenceCellInt(c[2]))](ReferenceCellInt(c[0]) - 1, ReferenceCellInt(c[1]) - 1),
        expected, test::RelAbs(1e-11, 1e-14))
        << "target " << c[0] << " shock " << c[1] << " horizon " << c[2];
  }
  // gretl's horizon h is the decomposition of the h-step forecast error,
  // from the responses at horizons 0..h-1: here that is row h-1.
  const std::vector<Eigen::MatrixXd> share = VarVarianceDecomposition(r.response);
  // One matrix fewer than there are responses, because the decomposition of the one-step error is
  // not given.
  ASSERT_EQ(share.size(), 20U);
  const auto fevd = ReferenceCells("var", "var_fevd.csv");
  for (size_t row = 1; row < fevd.size(); ++row) {
    const auto& c = fevd[row];
    const int h = ReferenceCellInt(c[1]);
    // share[0] belongs to h = 2, built from the responses at horizons 0 and 1, and share[19] to h
    // = 21. Other horizons of the table have no counterpart and would index outside the vector.
    if (h < 2 || h > 21) continue;
    // The table gives fractions from its third cell on, one for each innovation, while the shares
    // are in percent.
    for (int i = 0; i < kM; ++i)
      EXPECT_CLOSE(share[static_cast<size_t>(h - 2)](ReferenceCellInt(c[0]) - 1, i),
                   100.0 * ReferenceCellNumber(c[static_cast<size_t>(2 + i)]), test::RelAbs(1e-11, 1e-12))
          << "target " << c[0] << " horizon " << h;
  }
  // Each row divides the error variance of one variable among the three innovations, so it must
  // add up to 100.
  for (const Eigen::MatrixXd& s : share) EXPECT_CLOSE(s.rowwise().sum().maxCoeff(), 100.0, test::Rel(1e-13));
  // The peak is the largest response of the variable over every innovation
  // and horizon, and at least its largest impact element.
  const Eigen::VectorXd peak = ResponsePeaks(r.response);
  for (int j = 0; j < kM; ++j) {
    double largest = 0.0;
    for (const Eigen::MatrixXd& rk : r.response) largest = std::max(largest, rk.row(j).cwiseAbs().maxCoeff());
    // Exact, because a maximum is one of the elements themselves and involves no rounding.
    EXPECT_EQ(peak(j), largest);
    EXPECT_GE(peak(j), spec.impact.row(j).cwiseAbs().maxCoeff());
  }
}

// One case of the delta method: the free lag coefficients in packed order, the impact matrix L and
// the variances of both. Va and VL have no size until the reader has seen their rows.
struct DeltaCase {
  std::vector<double> a;
  Eigen::MatrixXd L = Eigen::MatrixXd::Zero(kM, kM), Va, VL;
};

// Rows are first grouped by case, then each group is read twice: once to collect the coefficients
// and find the sizes of the variances, once to fill the matrices.
std::map<std::string, DeltaCase> ReadDeltaInputs() {
  std::map<std::string, std::vector<std::vector<std::string>>> byCase;
  const auto cells = ReferenceCells("var", "var_delta_inputs.csv");
  // The whole-sample case belongs to the program's scripted run.
  for (size_t r = 1; r < cells.size(); ++r)
    if (cells[r][0] != "wholesample") byCase[cells[r][0]].push_back(cells[r]);
  std::map<std::string, DeltaCase> cases;
  for (const auto& [name, rows] : byCase) {
    DeltaCase d;
    int va = 0, vl = 0;
    for (const auto& c : rows) {
      // Appended as they come, so the table must list the coefficients in the order in which
      // UnpackLagMatrices takes them.
      if (c[1] == "a") d.a.push_back(ReferenceCellNumber(c[4]));
      if (c[1] == "Va") va = std::max(va, ReferenceCellInt(c[2]));
      if (c[1] == "VL") vl = std::max(vl, ReferenceCellInt(c[2]));
    }
    // The largest row index is the size. A case without VL rows keeps vl at 0 and gets an empty
    // matrix, which stands for an impact matrix without a variance.
    d.Va = Eigen::MatrixXd::Zero(va, va);
    d.VL = Eigen::MatrixXd::Zero(vl, vl);
    for (const auto& c : rows) {
      const int i = ReferenceCellInt(c[2]) - 1, j = ReferenceCellInt(c[3]) - 1;
      const double x = ReferenceCellNumber(c[4]);
      if (c[1] == "L") d.L(i, j) = x;
      if (c[1] == "Va") d.Va(i, j) = x;
      if (c[1] == "VL") d.VL(i, j) = x;
    }
    cases[name] = d;
  }
  return cases;
}

TEST(VarResponses, StandardErrorsMatchTheClosedFormDeltaMethod) {
  const auto inputs = ReadDeltaInputs();
  ASSERT_EQ(inputs.size(), 3U);
  Eigen::MatrixXi pattern(kM, kM);
  // Filled row by row: the first equation leaves out the third variable and the second leaves out
  // the first. Seven of nine coefficients stay free in each lag, 14 in all.
  pattern << 1, 1, 0, 0, 1, 1, 1, 1, 1;
  std::map<std::string, VarResponses> results;
  for (const auto& [name, d] : inputs) {
    VarResponseSpecification spec;
    spec.lagPattern = name == "pattern" ? pattern : Ones();
    spec.lags = UnpackLagMatrices(d.a, spec.lagPattern, kP);
    // Packing must undo unpacking exactly, since the values are only moved. An error in the order
    // would pair coefficients with the wrong rows of Va.
    EXPECT_EQ(PackLagCoefficients(spec.lags, spec.lagPattern), d.a) << name;
    spec.impact = d.L;
    spec.impactPattern = LowerPattern();
    spec.lagVariance = d.Va;
    spec.impactVariance = d.VL;  // empty in the case "nolvar"
    spec.sampleSize = kN;
    spec.horizon = 20;
    results[name] = VarInnovationResponses(spec);
    ASSERT_EQ(results[name].status, NumericStatus::Success) << name;
    EXPECT_EQ(results[name].impactVarianceUsed, name != "nolvar");
  }
  const auto se = ReferenceCells("var", "var_delta_se.csv");
  int checked = 0;
  for (size_t row = 1; row < se.size(); ++row) {
    const auto& c = se[row];
    if (c[0] == "wholesample") continue;
    ++checked;
    // The case names of the two tables must agree, as operator[] adds an empty result for a name
    // that was not run.
    const VarResponses& r = results[c[0]];
    const auto k = static_cast<size_t>(ReferenceCellInt(c[3]));
    const int j = ReferenceCellInt(c[1]) - 1, i = ReferenceCellInt(c[2]) - 1;
    EXPECT_CLOSE(r.response[k](j, i), ReferenceCellNumber(c[4]), test::RelAbs(1e-11, 1e-15))
        << c[0] << " " << j << "," << i << " k=" << k;
    // The absolute part of the tolerance matters where the reference is 0, as above the diagonal
    // at horizon 0, where a relative one would allow no difference at all.
    EXPECT_CLOSE(r.standardError[k](j, i), ReferenceCellNumber(c[5]), test::RelAbs(1e-10, 1e-15))
        << c[0] << " " << j << "," << i << " k=" << k;
  }
  // Three cases, nine pairs of variable and innovation and 21 horizons make 567 rows; a table cut
  // short would otherwise pass unnoticed.
  EXPECT_EQ(checked, 3 * 9 * 21);
  // At horizon 0 the responses are L: above the diagonal they and their
  // standard errors are 0, and without the variance of L nothing is left.
  const VarResponses& full = results["full"];
  EXPECT_EQ(full.standardError[0](0, 1), 0.0);
  // A norm of 0 means that every element of the matrix is 0.
  EXPECT_EQ(results["nolvar"].standardError[0].norm(), 0.0);
  EXPECT_GT(full.standardError[0](0, 0), 0.0);
}

TEST(VarResponses, FirstOrderWithUnitImpactIsThePowerOfTheLagMatrix) {
  Eigen::MatrixXd a(2, 2);
  a << 0.5, 0.2, -0.3, 0.4;
  const std::vector<Eigen::MatrixXd> r = VarMovingAverage({a}, Eigen::MatrixXd::Identity(2, 2), 6);
  Eigen::MatrixXd power = Eigen::MatrixXd::Identity(2, 2);
  // Compared before it is multiplied, so power is the identity at k = 0 and a at k = 1. At k = 2
  // its first element is 0.5 * 0.5 - 0.2 * 0.3 = 0.19.
  for (int k = 0; k <= 6; ++k) {
    EXPECT_LT((r[static_cast<size_t>(k)] - power).norm(), 1e-15) << k;
    power = power * a;
  }
}

// Each refusal is provoked by a single wrong field, which is put right before the next check, so
// that the status can only come from that field.
TEST(VarResponses, RefusesWhatDoesNotFitAndSaysWhereNoInnovationMovesAVariable) {
  VarResponseSpecification spec;
  spec.lags = {Eigen::MatrixXd::Zero(2, 2)};
  spec.lagPattern = Eigen::MatrixXi::Ones(2, 2);
  spec.impact = Eigen::MatrixXd::Identity(2, 2);
  spec.impactPattern = Eigen::MatrixXi::Identity(2, 2);
  spec.lagVariance = Eigen::MatrixXd::Identity(4, 4);
  spec.sampleSize = 0;
  EXPECT_EQ(VarInnovationResponses(spec).status, NumericStatus::InvalidInput);  // n = 0
  spec.sampleSize = 10;
  // One lag of a 2 by 2 system has four free coefficients, so the variance must be 4 by 4.
  spec.lagVariance = Eigen::MatrixXd::Identity(3, 3);
  EXPECT_EQ(VarInnovationResponses(spec).status, NumericStatus::InvalidInput);  // Va of the wrong size
  spec.lagVariance = Eigen::MatrixXd::Identity(4, 4);
  // With the lag matrix zero as well, the second row of each response is 0. That variable's error
  // variance is then 0 and its shares are 0 / 0.
  spec.impact(1, 1) = 0.0;  // the second variable is never moved
  const VarResponses r = VarInnovationResponses(spec);
  ASSERT_EQ(r.status, NumericStatus::Success);
  const auto share = VarVarianceDecomposition(r.response);
  ASSERT_EQ(share.size(), 10U);
  EXPECT_EQ(share[0](0, 0), 100.0);
  // The shares of a variable that never moves must be NaN from the first matrix to the last, not a
  // 0 that would read as a real share.
  EXPECT_TRUE(std::isnan(share[0](1, 0)) && std::isnan(share[9](1, 1)));
}

}  // namespace
}  // namespace tav
