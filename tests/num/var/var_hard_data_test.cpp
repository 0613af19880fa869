// The hard-data rows of the VAR family: the least-squares VAR(2) with an
// intercept of g, c and i (var_estimation_input.csv) and a SUR step against
// R on the changed data (tests/reference/var/var_hard.R), and the structural VAR
// estimated by maximum likelihood on Var(u) in other units against the
// reference maximum (tests/reference/svar/svar_reference.py). A road may
// say why it has no estimate; what it may never do is give one where none
// exists, or one other than the reference's.
//
// The cells of the other rows:
// - one outlying value in a least-squares VAR: here, and in the table of
//   tests/num/optim/hard_data_test.cpp (a crash of g at observation 100);
// - SUR on a constant or nearly collinear series: its step starts from the
//   least-squares VAR of the same data and inverts the same regressors'
//   moments weighted, so it meets the least-squares rows' refusals;
// - the iteration limit: the least-squares VAR is closed-form, so it cannot
//   occur there; SUR is one closed-form step a round, each round the user's
//   choice; the structural VAR's limit is StructuralVar.AnIterationLimitIsNoSuccess
//   (no convergence, no success), whose form then offers no t-value;
// - the structural VAR sees the data only through Var(u) (its likelihood is
//   closed-form in it), so an outlying value, a constant or a nearly
//   collinear series reach it as the least-squares rows' Var(u) or as their
//   refusal: its own rows are Var(u) in other units;
// - separation, censoring, an empty category and durations do not arise in
//   a linear Gaussian system.
#include <gtest/gtest.h>

#include <Eigen/Cholesky>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "num/svar/structural_estimation.h"
#include "num/svar/structural_model.h"
#include "num/var/var_estimation.h"
#include "tests/support/reference_series.h"
#include "tests/support/reference_tables.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

using test::Rel;

struct VarHardReference {
  bool exists = true;
  std::vector<double> b;
};

std::map<std::string, VarHardReference> VarHardReferences() {
  std::map<std::string, VarHardReference> refs;
  const auto lines = test::ReferenceCells("var", "var_hard.csv");
  for (size_t l = 1; l < lines.size(); ++l) {
    const auto& c = lines[l];
    if (c.size() < 3) continue;
    VarHardReference& r = refs[c[0] + " " + c[1]];
    if (c[2] == "none")
      r.exists = false;
    else
      r.b.push_back(test::ReferenceCellNumber(c.at(3)));
  }
  return refs;
}

double Irregular(Eigen::Index t) { return static_cast<double>((7919 * (t + 1)) % 101) / 101.0 - 0.5; }

struct VarEnd {
  bool estimated = false;
  Eigen::VectorXd b;
};

// The VAR(2) with an intercept of the changed series, least squares or, on
// the pattern given, one SUR step from the least-squares error variance.
VarEnd EstimatedVar(const std::function<void(Eigen::MatrixXd&)>& change, const Eigen::MatrixXi& pattern = {},
                    bool sur = false) {
  VarSpecification spec;
  spec.series = test::ReferenceSeriesColumns("var", "var_estimation_input.csv", 0, 3);
  change(spec.series);
  spec.order = 2;
  spec.deterministic = Eigen::MatrixXd::Ones(spec.series.rows() - 2, 1);
  spec.pattern = pattern;
  const VarSystemResult built = BuildVarSystem(spec);
  if (built.status != NumericStatus::Success) return {};
  const VarEstimate e = EstimateVarOls(built.system);
  if (!sur || e.status != NumericStatus::Success) return {e.status == NumericStatus::Success, e.b};
  const VarEstimate step = EstimateVarSurStep(built.system, e.L);
  return {step.status == NumericStatus::Success, step.b};
}

// Each coefficient relative to the largest of its equation, whose scale the
// units set: a coefficient near 0 is held to the others' digits.
void ExpectEquationsNear(const Eigen::VectorXd& b, const std::vector<double>& ref, const std::vector<int>& sizes,
                         double tolerance) {
  ASSERT_EQ(static_cast<size_t>(b.size()), ref.size());
  size_t first = 0;
  for (const int size : sizes) {
    double scale = 0;
    for (size_t k = first; k < first + static_cast<size_t>(size); ++k) scale = std::max(scale, std::abs(ref[k]));
    for (size_t k = first; k < first + static_cast<size_t>(size); ++k)
      EXPECT_CLOSE(b(static_cast<Eigen::Index>(k)), ref[k], test::RelAbs(tolerance, tolerance * scale))
          << "coefficient " << k;
    first += static_cast<size_t>(size);
  }
}

TEST(VarHardData, TheLeastSquaresVarReachesRsEstimateOrSaysThereIsNone) {
  struct Row {
    std::string hardCase;
    std::function<void(Eigen::MatrixXd&)> change;
    double tolerance;
  };
  std::vector<Row> rows;
  const char* names[] = {"g", "c", "i"};
  for (int j = 0; j < 3; ++j)
    for (const char* c : {"1e-06", "0.001", "1000", "1e+06"}) {
      const double factor = std::stod(c);
      rows.push_back({std::string(names[j]) + "*" + c, [j, factor](Eigen::MatrixXd& y) { y.col(j) *= factor; }, 1e-9});
    }
  rows.push_back({"i[99]*1000", [](Eigen::MatrixXd& y) { y(99, 2) *= 1000; }, 1e-9});
  rows.push_back({"c constant", [](Eigen::MatrixXd& y) { y.col(1).setConstant(0.01); }, 0});
  // cond(X'X) 9e9 and 1e17: the normal equations keep about 16 - log10
  // of it digits, six and none (the estimates are printed to seven).
  for (const auto& [name, d, tolerance] :
       {std::tuple{"c=g+7e-05*e", 7e-5, 1e-5}, std::tuple{"c=g+2e-08*e", 2e-8, 1e-5}})
    rows.push_back({name,
                    [d](Eigen::MatrixXd& y) {
                      for (Eigen::Index t = 0; t < y.rows(); ++t) y(t, 1) = y(t, 0) + d * Irregular(t);
                    },
                    tolerance});
  // The rows the road may refuse, saying why: the normal equations hold no
  // digit of the estimates at cond(X'X) 1e17.
  const std::set<std::string> mayRefuse = {"c=g+2e-08*e"};
  const auto refs = VarHardReferences();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.hardCase);
    ASSERT_EQ(refs.count("VAR " + row.hardCase), 1U);
    const VarHardReference& ref = refs.at("VAR " + row.hardCase);
    const VarEnd end = EstimatedVar(row.change);
    if (!ref.exists) {
      EXPECT_FALSE(end.estimated) << "an estimate where none exists";
      continue;
    }
    if (!end.estimated) {
      EXPECT_TRUE(mayRefuse.count(row.hardCase)) << "no estimate where the reference has one";
      continue;
    }
    ExpectEquationsNear(end.b, ref.b, {7, 7, 7}, row.tolerance);
  }
}

// One SUR step of the VAR without c's lags in g's equation, each series in
// turn in units 1e-6 to 1e6 times its own, against R's GLS on the changed
// data (scaled to a unit diagonal before its solve), and with one outlying
// value.
TEST(VarHardData, ASurStepReachesRsEstimateInEveryUnit) {
  Eigen::MatrixXi pattern = Eigen::MatrixXi::Ones(3, 3);
  pattern(0, 1) = 0;
  const auto refs = VarHardReferences();
  std::vector<std::pair<std::string, std::function<void(Eigen::MatrixXd&)>>> cases = {
      {"as given", [](Eigen::MatrixXd&) {}}};
  const char* names[] = {"g", "c", "i"};
  for (int j = 0; j < 3; ++j)
    for (const char* c : {"1e-06", "0.001", "1000", "1e+06"}) {
      const double factor = std::stod(c);
      cases.emplace_back(std::string(names[j]) + "*" + c, [j, factor](Eigen::MatrixXd& y) { y.col(j) *= factor; });
    }
  cases.emplace_back("i[99]*1000", [](Eigen::MatrixXd& y) { y(99, 2) *= 1000; });
  for (const auto& [name, change] : cases) {
    SCOPED_TRACE(name);
    ASSERT_EQ(refs.count("SUR " + name), 1U);
    const VarEnd end = EstimatedVar(change, pattern, true);
    ASSERT_TRUE(end.estimated);
    ExpectEquationsNear(end.b, refs.at("SUR " + name).b, {5, 7, 7}, 1e-9);
  }
}

// The over-identified structural model B = [[b1 0 0] [b2 b3 0] [0 b4 b5]] on
// the VAR's Var(u), with each residual series in turn in units 1e-6 to 1e6
// times its own: Var(u) becomes C Var(u) C, and the maximum is B C^-1, whose
// log-likelihood is the reference's less n ln c. The simplex reaches it
// from the program's start in every unit, or says it did not converge.
TEST(VarHardData, TheStructuralVarReachesTheMaximumInEveryUnit) {
  std::map<std::string, std::vector<double>> ref;
  const auto lines = test::ReferenceCells("svar", "svar_reference.csv");
  for (size_t l = 1; l < lines.size(); ++l)
    if (lines[l].size() == 4) ref[lines[l][0]].push_back(test::ReferenceCellNumber(lines[l][3]));
  const Eigen::MatrixXd u = test::ReferenceSeriesColumns("svar", "svar_residuals.csv", 0, 3);
  const double n = static_cast<double>(u.rows());
  const Eigen::MatrixXd sigma = u.transpose() * u / n;
  Eigen::MatrixXi pattern(3, 3);
  pattern << 1, 0, 0, -1, 1, 0, 0, -1, 1;
  const StructuralModel model = StructuralModel::FromPattern(pattern);
  const std::vector<double>& b = ref.at("over_b");
  ASSERT_EQ(b.size(), 5U);
  // The unknowns by row: b1 (1,1), b2 (2,1), b3 (2,2), b4 (3,2), b5 (3,3).
  const int column[] = {0, 0, 1, 1, 2};
  for (int j = 0; j < 3; ++j) {
    for (const double c : {1e-6, 1e-3, 1e3, 1e6}) {
      SCOPED_TRACE("series " + std::to_string(j) + " times " + std::to_string(c));
      Eigen::Vector3d unit = Eigen::Vector3d::Ones();
      unit(j) = c;
      const Eigen::MatrixXd scaled = unit.asDiagonal() * sigma * unit.asDiagonal();
      const SvarSimplexSpecification spec{model, scaled, n, SvarFallbackStart(model, scaled)};
      const SvarMlEstimate e = EstimateSvarBySimplex(spec);
      if (!e.converged()) {
        EXPECT_NE(e.status, NumericStatus::Success) << "no convergence called a success";
        ADD_FAILURE() << "the maximum is not reached in these units: " << e.ending;
        continue;
      }
      EXPECT_CLOSE(e.logLikelihood, ref.at("over_lnl").at(0) - n * std::log(c), Rel(1e-10));
      for (int k = 0; k < 5; ++k)
        EXPECT_CLOSE(e.b(k), b[static_cast<size_t>(k)] / unit(column[k]), Rel(1e-6)) << "b" << k + 1;
    }
  }
}

}  // namespace
}  // namespace tav
