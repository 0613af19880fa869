// The nonparametric cointegration test on three quarterly macro series
// against the numpy/scipy re-implementation in tests/reference/cointegration/
// (weighted sums, lambda-min statistics, ghat, the standardized vectors, the
// restriction statistics), its decisions, its refusals of degenerate input,
// and the critical-value tables against their text and the committed
// simulation that checked them.
#include <gtest/gtest.h>

#include <Eigen/Core>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "num/unitroot/cointegration_tables.h"
#include "num/unitroot/nonparametric_cointegration.h"
#include "tests/support/danish_money_series.h"
#include "tests/support/reference_tables.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

using test::Rel;
using test::RelAbs;

const char* const kCointegrationFamily = "cointegration";

// name -> (i, j) -> value, as statistics.py wrote them.
double NpcReference(const std::string& name, int i, int j = 0) {
  static const auto table = [] {
    std::map<std::tuple<std::string, int, int>, double> values;
    const auto cells = test::ReferenceCells(kCointegrationFamily, "statistics.csv");
    for (size_t r = 1; r < cells.size(); ++r)
      values[{cells[r][0], std::stoi(cells[r][1]), std::stoi(cells[r][2])}] = test::ReferenceCellNumber(cells[r][3]);
    return values;
  }();
  const auto it = table.find({name, i, j});
  if (it == table.end()) {
    ADD_FAILURE() << "no reference " << name << " " << i << " " << j;
    return 0;
  }
  return it->second;
}

WeightedSums MacroSums(bool standardize = false) {
  Eigen::MatrixXd z = test::DanishMoneySeries();
  if (standardize) {
    StandardizedSeries s = StandardizeSeries(z);
    EXPECT_EQ(s.issue.failure, NonparametricFailure::None);
    z = s.z;
  }
  WeightedSumsResult sums = CosineWeightedSums(z);
  EXPECT_EQ(sums.issue.failure, NonparametricFailure::None);
  return sums.sums;
}

// Generalized eigenvalues of these data span five orders of magnitude; ten
// digits of each.
const test::Tolerance kTenDigits = Rel(1e-10);

TEST(NonparametricCointegration, WeightedSumsAndStandardizationMatchTheReference) {
  const WeightedSums sums = MacroSums();
  EXPECT_EQ(sums.series, 3);
  EXPECT_EQ(sums.differences, 54);
  const WeightedSums standardized = MacroSums(true);
  for (int j = 0; j < kWeightFunctions; ++j) {
    for (int i = 0; i < 3; ++i) {
      EXPECT_CLOSE(sums.level(j, i), NpcReference("level_sum", j, i), RelAbs(1e-11, 1e-13)) << j << "," << i;
      EXPECT_CLOSE(sums.difference(j, i), NpcReference("difference_sum", j, i), RelAbs(1e-11, 1e-13));
      EXPECT_CLOSE(standardized.level(j, i), NpcReference("std_level_sum", j, i), RelAbs(1e-11, 1e-13));
    }
  }
  const StandardizedSeries s = StandardizeSeries(test::DanishMoneySeries());
  for (int i = 0; i < 3; ++i) EXPECT_CLOSE(s.scale[static_cast<size_t>(i)], NpcReference("std_scale", i), Rel(1e-13));
}

// c = 1 and c = 2 on the raw series, and c = 1 on the standardized ones.
TEST(NonparametricCointegration, StatisticsMatchTheReference) {
  for (const auto& [prefix, c, standardize] :
       {std::tuple{"c1_", 1.0, false}, std::tuple{"c2_", 2.0, false}, std::tuple{"std_", 1.0, true}}) {
    SCOPED_TRACE(prefix);
    const std::string p = prefix;
    const NonparametricTestResult result = NonparametricCointegrationTest(MacroSums(standardize), c);
    ASSERT_EQ(result.issue.failure, NonparametricFailure::None);
    ASSERT_TRUE(result.internalError.empty());
    for (int i = 0; i < 3; ++i) {
      for (const LambdaMinLine& line : result.seriesTests[static_cast<size_t>(i)]) {
        EXPECT_EQ(line.m, 1);
        EXPECT_CLOSE(line.statistic, NpcReference(p + "single", i), kTenDigits);
      }
    }
    // Every m of the tests of r: 3 at 20 %, 4 at 10 and 5 % for r0 = 0.
    ASSERT_EQ(result.matrices.size(), 2u);
    for (const LambdaMinMatrices& m : result.matrices) {
      const std::string name = p + "lambda_m" + std::to_string(m.m);
      for (int k = 0; k < 3; ++k) EXPECT_CLOSE(m.lambda(k), NpcReference(name, k), kTenDigits) << name << k;
    }
    for (int r0 = 0; r0 < 3; ++r0) {
      const LambdaMinLines& lines = result.rankTests[static_cast<size_t>(r0)];
      for (const LambdaMinLine& line : lines) {
        const std::string name = p + "lambda_m" + std::to_string(line.m);
        EXPECT_CLOSE(line.statistic, NpcReference(name, 2 - r0), kTenDigits);
      }
    }
    const std::string ghat = p + "ghat_m" + std::to_string(result.mStar);
    ASSERT_EQ(result.ghat.size(), 4u);
    for (int r = 0; r <= 3; ++r) EXPECT_CLOSE(result.ghat[static_cast<size_t>(r)], NpcReference(ghat, r), kTenDigits);

    const CointegratingVectorsResult vectors = EstimateCointegratingVectors(MacroSums(standardize), c);
    ASSERT_EQ(vectors.issue.failure, NonparametricFailure::None);
    EXPECT_EQ(vectors.m, 6);
    for (int k = 0; k < 3; ++k) {
      EXPECT_CLOSE(vectors.lambda(k), NpcReference(p + "vector_lambda", k), kTenDigits);
      for (int i = 0; i < 3; ++i)
        EXPECT_CLOSE(vectors.E(i, k), NpcReference(p + "vector", i, k), RelAbs(1e-9, 1e-10)) << i << "," << k;
    }
  }
}

// The decisions on these data: the series alone are each rejected at 20 %,
// the income series at every level (hence the warning); at 10 and 5 % r = 2
// is the first hypothesis accepted, ghat is smallest at 2, so 2 is proposed.
TEST(NonparametricCointegration, DecisionsOnTheMacroSeries) {
  const NonparametricTestResult result = NonparametricCointegrationTest(MacroSums(), 1);
  ASSERT_EQ(result.issue.failure, NonparametricFailure::None);
  EXPECT_EQ(result.seriesTests[0][0].critical, 0.10927);
  EXPECT_FALSE(result.seriesTests[0][0].accepted);
  EXPECT_TRUE(result.seriesTests[0][1].accepted);
  EXPECT_FALSE(result.seriesTests[1][2].accepted);
  EXPECT_TRUE(result.trendStationaryWarning);
  EXPECT_EQ(result.rankTests[2][0].critical, 0.34138);
  EXPECT_FALSE(result.rankTests[2][0].accepted);  // 0.33772 at 20 %
  EXPECT_TRUE(result.rankTests[2][1].accepted);
  EXPECT_EQ(result.r10, 2);
  EXPECT_EQ(result.r5, 2);
  EXPECT_EQ(result.mStar, 3);
  EXPECT_EQ(result.rHat, 2);
  EXPECT_EQ(result.proposal, 2);
}

TEST(NonparametricCointegration, RuleOfMAndSinglePrecisionDecision) {
  using L = CointegrationLevel;
  // n, r0, the m at 20, 10 and 5 %.
  const int cases[][5] = {{1, 0, 1, 1, 1}, {2, 0, 2, 2, 3},     {6, 0, 7, 7, 7},
                          {7, 0, 8, 8, 9}, {10, 0, 11, 12, 12}, {10, 1, 10, 10, 10}};
  for (const auto& c : cases) {
    EXPECT_EQ(ChooseM(c[0], c[1], L::Twenty), c[2]) << c[0] << "," << c[1];
    EXPECT_EQ(ChooseM(c[0], c[1], L::Ten), c[3]) << c[0] << "," << c[1];
    EXPECT_EQ(ChooseM(c[0], c[1], L::Five), c[4]) << c[0] << "," << c[1];
  }
  EXPECT_EQ(ChooseM(11, 0, L::Ten), 0);
  // Equal after rounding to single precision: rejected.
  EXPECT_FALSE(LambdaMinAccepts(0.024900000001, 0.02490));
  EXPECT_TRUE(LambdaMinAccepts(0.02491, 0.02490));
  // Ghat(0) is the reciprocal of the product, Ghat(n) does not divide.
  const Eigen::Vector3d lambda(0.5, 0.2, 0.1);
  EXPECT_DOUBLE_EQ(Ghat(0, lambda, 10), 1 / (0.5 * 0.2 * 0.1));
  EXPECT_DOUBLE_EQ(Ghat(1, lambda, 10), 0.1 * 100 / (0.5 * 0.2));
  EXPECT_DOUBLE_EQ(Ghat(3, lambda, 10), 1e6 * 0.5 * 0.2 * 0.1);
}

TEST(NonparametricCointegration, VectorsOfTheSmallestEigenvaluesComeFirst) {
  const CointegratingVectorsResult vectors = EstimateCointegratingVectors(MacroSums(), 1);
  ASSERT_EQ(vectors.issue.failure, NonparametricFailure::None);
  const Eigen::MatrixXd V = vectors.Vectors(2);
  ASSERT_EQ(V.cols(), 2);
  EXPECT_EQ(V.col(0), vectors.E.col(2));
  EXPECT_EQ(V.col(1), vectors.E.col(1));
  for (Eigen::Index k = 0; k < 3; ++k) EXPECT_EQ(vectors.E.col(k).cwiseAbs().maxCoeff(), 1.0);
}

TEST(NonparametricCointegration, RestrictionStatisticsMatchTheReference) {
  const WeightedSums sums = MacroSums();
  const CointegratingVectorsResult vectors = EstimateCointegratingVectors(sums, 1);
  ASSERT_EQ(vectors.issue.failure, NonparametricFailure::None);
  // The vector of the smallest eigenvalue alone: s = 1, so both statistics
  // agree; their critical values come from the two tables.
  const RestrictionTestResult one = RestrictionTest(sums, 1, 2, vectors.Vectors(1));
  ASSERT_EQ(one.failure, RestrictionFailure::None);
  EXPECT_CLOSE(one.lambdaMax, NpcReference("h1_lambda_max", 0), kTenDigits);
  EXPECT_CLOSE(one.trace, NpcReference("h1_trace", 0), kTenDigits);
  EXPECT_EQ(one.lambdaMaxCritical[0], 1.45);
  EXPECT_EQ(one.traceCritical[2], 2.35);
  EXPECT_FALSE(one.lambdaMaxRejects[0]);

  Eigen::MatrixXd H(3, 2);
  H << 1, 0, -1, 0, 0, 1;
  const RestrictionTestResult two = RestrictionTest(sums, 1, 2, H);
  ASSERT_EQ(two.failure, RestrictionFailure::None);
  EXPECT_CLOSE(two.lambdaMax, NpcReference("h2_lambda_max", 0), kTenDigits);
  EXPECT_CLOSE(two.trace, NpcReference("h2_trace", 0), kTenDigits);
  EXPECT_EQ(two.traceCritical[1], 4.11);
  EXPECT_EQ(two.lambdaMaxCritical[1], 3.11);
}

TEST(NonparametricCointegration, RestrictionMatricesThatAreRefused) {
  const WeightedSums sums = MacroSums();
  Eigen::MatrixXd twoRows(2, 1);
  twoRows << 1, 1;
  Eigen::MatrixXd threeColumns = Eigen::MatrixXd::Identity(3, 3);
  Eigen::MatrixXd equalColumns(3, 2);
  equalColumns << 1, 1, 2, 2, 3, 3;
  Eigen::MatrixXd tinyColumn(3, 2);
  tinyColumn << 1, 1e-6, 0, 0, 0, 0;
  tinyColumn(1, 0) = 1;
  const std::tuple<const char*, Eigen::MatrixXd, RestrictionFailure> cases[] = {
      {"rows other than n", twoRows, RestrictionFailure::Incorrect},
      {"more columns than r", threeColumns, RestrictionFailure::Incorrect},
      {"no column", Eigen::MatrixXd(3, 0), RestrictionFailure::Incorrect},
      {"equal columns", equalColumns, RestrictionFailure::NotFullRank},
      {"a column of size 1e-6", tinyColumn, RestrictionFailure::NotFullRank},
  };
  for (const auto& [what, H, failure] : cases) {
    const RestrictionTestResult result = RestrictionTest(sums, 1, 2, H);
    EXPECT_EQ(result.failure, failure) << what;
  }
  EXPECT_EQ(RestrictionFailureMessage(RestrictionFailure::Incorrect), "Matrix H below is incorrect. Try again");
  EXPECT_EQ(RestrictionFailureMessage(RestrictionFailure::NotFullRank),
            "Matrix H is not of full column rank! Try again.");
}

TEST(NonparametricCointegration, DegenerateSeriesAreRefusedWithTheirName) {
  const Eigen::MatrixXd macro = test::DanishMoneySeries();
  const std::vector<std::string> names{"LRM", "LRY", "IBO"};
  Eigen::MatrixXd linear = macro;
  for (Eigen::Index t = 0; t < linear.rows(); ++t) linear(t, 1) = 0.1 * static_cast<double>(t);
  const StandardizedSeries standardized = StandardizeSeries(linear);
  EXPECT_EQ(standardized.issue.failure, NonparametricFailure::ConstantDifferences);
  EXPECT_EQ(standardized.issue.series, 1);
  EXPECT_NE(NonparametricIssueMessage(standardized.issue, names).find("LRY"), std::string::npos);
  EXPECT_EQ(StandardizeSeries(macro.topRows(2)).issue.failure, NonparametricFailure::TooFewToStandardize);

  Eigen::MatrixXd constant = macro;
  constant.col(2).setConstant(0.25);
  EXPECT_EQ(CosineWeightedSums(constant).issue.failure, NonparametricFailure::ZeroLevelSums);
  EXPECT_EQ(CosineWeightedSums(constant).issue.series, 2);

  Eigen::MatrixXd collinear = macro;
  collinear.col(2) = macro.col(0) - 2 * macro.col(1);
  const WeightedSumsResult sums = CosineWeightedSums(collinear);
  ASSERT_EQ(sums.issue.failure, NonparametricFailure::None);
  const NonparametricTestResult test = NonparametricCointegrationTest(sums.sums, 1);
  EXPECT_EQ(test.issue.failure, NonparametricFailure::SingularLevelMatrix);
  EXPECT_FALSE(NonparametricIssueMessage(test.issue, names).empty());
  EXPECT_EQ(EstimateCointegratingVectors(sums.sums, 1).issue.failure, NonparametricFailure::SingularLevelMatrix);
  Eigen::MatrixXd H(3, 1);
  H << 1, 0, 0;
  EXPECT_EQ(RestrictionTest(sums.sums, 1, 2, H).failure, RestrictionFailure::SingularProblem);

  Eigen::MatrixXd nan = macro;
  nan(3, 0) = std::nan("");
  EXPECT_EQ(CosineWeightedSums(nan).issue.failure, NonparametricFailure::BadInput);
  EXPECT_EQ(NonparametricCointegrationTest(MacroSums(), 0).issue.failure, NonparametricFailure::BadInput);
}

TEST(CointegrationTables, EntriesAsPrinted) {
  using L = CointegrationLevel;
  EXPECT_EQ(LambdaMinCritical(1, 0, L::Twenty).value, 0.10927);
  EXPECT_EQ(LambdaMinCritical(1, 0, L::Ten).value, 0.02490);
  EXPECT_EQ(LambdaMinCritical(1, 0, L::Five).value, 0.00598);
  EXPECT_EQ(LambdaMinCritical(10, 9, L::Five).value, 0.33316);
  EXPECT_EQ(LambdaMinCritical(10, 9, L::Twenty).value, 0.57481);
  EXPECT_EQ(LambdaMinCritical(7, 0, L::Five).value, 0.00682);
  EXPECT_EQ(RestrictionLambdaMaxCritical(2, 1, 1, L::Five).value, 4.70);
  EXPECT_EQ(RestrictionTraceCritical(2, 1, 1, L::Twenty).value, 1.91);
  EXPECT_EQ(RestrictionLambdaMaxCritical(3, 2, 2, L::Ten).value, 3.11);
  EXPECT_EQ(RestrictionTraceCritical(3, 2, 2, L::Ten).value, 4.11);
  EXPECT_EQ(RestrictionLambdaMaxCritical(10, 9, 9, L::Five).value, 3.36);
  EXPECT_EQ(RestrictionTraceCritical(10, 9, 9, L::Five).value, 11.35);
  EXPECT_EQ(BreitungCointegrationCritical(1, false, 10).value, 67.89);
  EXPECT_EQ(BreitungCointegrationCritical(8, true, 5).value, 9388);
  EXPECT_EQ(LevelPercent(L::Five), 5);
}

TEST(CointegrationTables, KeysOutsideTheTablesAreInternalErrors) {
  using L = CointegrationLevel;
  const CriticalLookup lookups[] = {
      LambdaMinCritical(2, 2, L::Twenty),
      LambdaMinCritical(11, 0, L::Twenty),
      LambdaMinCritical(3, 0, static_cast<L>(4)),
      RestrictionLambdaMaxCritical(4, 2, 3, L::Ten),
      RestrictionTraceCritical(3, 3, 1, L::Ten),
      RestrictionTraceCritical(1, 0, 0, L::Ten),
      RestrictionLambdaMaxCritical(11, 1, 1, L::Ten),
      RestrictionTraceCritical(3, 1, 1, static_cast<L>(0)),
      BreitungCointegrationCritical(9, false, 10),
      BreitungCointegrationCritical(2, true, 1),
  };
  for (const CriticalLookup& lookup : lookups) {
    EXPECT_FALSE(lookup.Found());
    EXPECT_EQ(lookup.internalError.rfind("Internal error: ", 0), 0u) << lookup.internalError;
  }
  EXPECT_NE(RestrictionTraceCritical(3, 3, 1, L::Ten).internalError.find("n = 3, r = 3, s = 1"), std::string::npos);
}

// Every cell of the tables is the value the committed simulation kept or
// put in its place (table_check.csv, column used): the three lambda-min
// cells it corrected among them. Breitung's values are checked there too.
TEST(CointegrationTables, EveryCellIsTheCheckedValue) {
  const auto cells = test::ReferenceCells(kCointegrationFamily, "table_check.csv");
  ASSERT_EQ(cells.size(), 1u + 165 + 2 * 165 * 3 + 2 * 8 * 2);
  int corrected = 0;
  for (size_t r = 1; r < cells.size(); ++r) {
    const auto& c = cells[r];
    const int percent = std::stoi(c[1]);
    const auto level = percent == 20 ? CointegrationLevel::Twenty
                                     : (percent == 10 ? CointegrationLevel::Ten : CointegrationLevel::Five);
    const int n = std::stoi(c[2]);
    const double used = test::ReferenceCellNumber(c[10]);
    if (used != test::ReferenceCellNumber(c[5])) ++corrected;
    CriticalLookup lookup;
    if (c[0] == "lambda-min") {
      lookup = LambdaMinCritical(n, std::stoi(c[3]), level);
    } else if (c[0] == "lambda-max") {
      lookup = RestrictionLambdaMaxCritical(n, std::stoi(c[3]), std::stoi(c[4]), level);
    } else if (c[0] == "trace") {
      lookup = RestrictionTraceCritical(n, std::stoi(c[3]), std::stoi(c[4]), level);
    } else {
      lookup = BreitungCointegrationCritical(n, c[0] == "breitung-drift", percent);
    }
    ASSERT_TRUE(lookup.Found()) << lookup.internalError;
    EXPECT_EQ(lookup.value, used) << c[0] << " " << percent << "% n=" << n << " r=" << c[3] << " s=" << c[4];
  }
  EXPECT_EQ(corrected, 3);
  EXPECT_LT(LambdaMinCritical(8, 1, CointegrationLevel::Five).value, 0.002);
}

}  // namespace
}  // namespace tav
