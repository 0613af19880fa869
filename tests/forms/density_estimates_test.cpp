// The density programs' estimates: the kernel density of one variable and
// its normal comparison along the plot range, and the kernel density of two
// variables on the surface grid, against scipy's gaussian_kde with the same
// bandwidths and a direct numpy sum (tests/reference/nonparametric/
// kernel_density_scipy.py) on the houses data set; and the samples, grids
// and widths the estimates refuse, each with its own message.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "analysis/nonparametric/density/density_estimates.h"
#include "tests/support/reference_tables.h"
#include "tests/support/smooth_ends.h"

namespace tav::test {
namespace {

Eigen::MatrixXd HouseColumns(std::initializer_list<int> columns) {
  const auto rows = ReferenceNumberRows("editing", "observation_sort_input.csv");  // price, sqft, bedrms, baths
  Eigen::MatrixXd x(static_cast<Eigen::Index>(rows.size()), static_cast<Eigen::Index>(columns.size()));
  for (size_t t = 0; t < rows.size(); ++t) {
    Eigen::Index j = 0;
    for (const int c : columns) x(static_cast<Eigen::Index>(t), j++) = rows[t][static_cast<size_t>(c)];
  }
  return x;
}

double Ref(const std::string& name) {
  static const auto table = ReferenceValueTable("nonparametric", "kernel_density.csv");
  return table.at(name);
}

void ExpectDigits(const std::vector<double>& values, const std::string& tag, size_t count) {
  ASSERT_EQ(values.size(), count) << tag;
  for (size_t i = 0; i < count; ++i) {
    const double want = Ref(tag + "_" + std::to_string(i));
    EXPECT_NEAR(values[i], want, 1e-12 * std::abs(want)) << tag << " point " << i;
  }
}

TEST(DensityEstimates, KernelAndNormalCurvesMatchTheReference) {
  const Eigen::MatrixXd sqft = HouseColumns({1});
  const double lo = sqft.minCoeff(), hi = sqft.maxCoeff();
  const DensityCurve c1 = KernelDensityCurve(sqft, lo, hi, 100, 1.0);
  ASSERT_TRUE(c1.failure.empty()) << c1.failure;
  ExpectDigits(c1.values, "kernel_sqft_c1", 101);
  const DensityCurve c05 = KernelDensityCurve(sqft, 500, 3500, 100, 0.5);
  ExpectDigits(c05.values, "kernel_sqft_c0.5", 101);
  const DensityCurve normal = NormalDensityCurve(sqft, lo, hi, 100, 0);
  ExpectDigits(normal.values, "normal_sqft", 101);
  // The standard normal beside a variable of thousands is 0 on the range; none is all zero.
  EXPECT_EQ(LargestDensity({}, NormalDensityCurve(sqft, lo, hi, 100, 1)), 0.0);
  EXPECT_EQ(NormalDensityCurve(sqft, lo, hi, 100, -1).values, std::vector<double>(101, 0.0));
}

TEST(DensityEstimates, KernelSurfaceMatchesTheReference) {
  const Eigen::MatrixXd x = HouseColumns({1, 0});  // sqft, price
  const std::string names[2] = {"sqft", "price"};
  struct Case {
    double lower[2], upper[2];
    int m1, m2;
    double c;
    const char* tag;
  };
  const Case cases[] = {
      {{x.col(0).minCoeff(), x.col(1).minCoeff()},
       {x.col(0).maxCoeff(), x.col(1).maxCoeff()},
       29,
       29,
       1.0,
       "surface_sqft_price_c1"},
      {{1000, 150}, {3000, 550}, 20, 23, 1.5, "surface_sqft_price_c1.5"},
  };
  for (const Case& c : cases) {
    const DensitySurface s = KernelDensitySurface(x, names, c.lower, c.upper, c.m1, c.m2, c.c);
    ASSERT_TRUE(s.failure.empty()) << s.failure;
    EXPECT_EQ(s.grid.Mx, c.m1);
    EXPECT_EQ(s.grid.My, c.m2);
    EXPECT_EQ(s.grid.xAt(c.m1 - 1), c.upper[0]);
    ExpectDigits(s.grid.values, c.tag, static_cast<size_t>(c.m1 * c.m2));
  }
}

// FLEXDENS's curve and surface from the smallest to the largest value, whose
// ends are observations: every observation counted there as everywhere.
TEST(DensityEstimates, SminkCurveAndSurfaceTakeEveryObservationUpToTheirEnds) {
  const Eigen::MatrixXd sqft = HouseColumns({1});
  const Eigen::MatrixXd two = HouseColumns({1, 2});  // sqft, bedrms
  const auto ref = ReferenceValueTable("nonparametric", "smink_density.csv");
  const SminkSampleResult one = MakeSminkSample(sqft);
  ASSERT_EQ(one.failure, SminkFailure::None);
  const DensityCurve f = SminkDensityCurve(one.sample, sqft.minCoeff(), sqft.maxCoeff(), 100, 0.5);
  ASSERT_EQ(f.failure, "");
  ASSERT_EQ(f.values.size(), 101U);
  for (size_t l = 0; l < 101; ++l) {
    const double want = ref.at("curve_sqft_0.5_" + std::to_string(l));
    EXPECT_NEAR(f.values[l], want, 1e-12 * want) << l;
  }
  ExpectSmoothEnds(f.values, 0, 1, 101, "curve");
  const SminkSampleResult both = MakeSminkSample(two);
  ASSERT_EQ(both.failure, SminkFailure::None);
  const std::string names[2] = {"sqft", "bedrms"};
  const double lo[2] = {two.col(0).minCoeff(), two.col(1).minCoeff()};
  const double hi[2] = {two.col(0).maxCoeff(), two.col(1).maxCoeff()};
  const DensitySurface g = SminkDensitySurface(both.sample, names, lo, hi, 9, 7, 0.6);
  ASSERT_EQ(g.failure, "");
  ASSERT_EQ(g.grid.values.size(), 63U);
  for (size_t i = 0; i < 9; ++i) {
    for (size_t j = 0; j < 7; ++j) {
      const double want = ref.at("surface_sqft_bedrms_0.6_" + std::to_string(i) + "_" + std::to_string(j));
      EXPECT_NEAR(g.grid.values[7 * i + j], want, 1e-12 * want) << i << " " << j;
    }
  }
  // On the default grid of 29 x 29, along sqft at each end of bedrms and
  // along bedrms at each end of sqft.
  const DensitySurface fine = SminkDensitySurface(both.sample, names, lo, hi, 29, 29, 0.6);
  ASSERT_EQ(fine.failure, "");
  for (const size_t e : {size_t{0}, size_t{28}}) {
    ExpectSmoothEnds(fine.grid.values, e, 29, 29, "sqft at bedrms " + std::to_string(e));
    ExpectSmoothEnds(fine.grid.values, 29 * e, 1, 29, "bedrms at sqft " + std::to_string(e));
  }
}

// Data near 1E-150 or 1E+150 have the density of the data at scale 1,
// divided by the scale (once a variable), on the range times the scale: for
// one variable and for two, kernel and SMINK estimates alike; for two, det S
// (near 1E-600 or 1E+600) is beyond the doubles, and near 1E+150 the
// density of two variables near 1E-302 and its terms partly below the
// smallest double. A value below it comes out as its nearest double.
TEST(DensityEstimates, TinyAndHugeDataHaveTheDensityOfTheirScale) {
  const Eigen::MatrixXd sqft = HouseColumns({1});
  const Eigen::MatrixXd two = HouseColumns({1, 0});
  const std::string names[2] = {"a", "b"};
  const double lo[2] = {1000, 150}, hi[2] = {3100, 520};
  const DensityCurve one = KernelDensityCurve(sqft, 1000, 3100, 50, 1);
  const DensitySurface surface = KernelDensitySurface(two, names, lo, hi, 20, 20, 1);
  const SminkSampleResult sample = MakeSminkSample(sqft);
  ASSERT_EQ(sample.failure, SminkFailure::None);
  const DensityCurve smink = SminkDensityCurve(sample.sample, 1000, 3100, 50, 0.5);
  ASSERT_TRUE(one.failure.empty() && surface.failure.empty() && smink.failure.empty());
  for (const double s : {1e-150, 1e150}) {
    SCOPED_TRACE(s);
    const DensityCurve f = KernelDensityCurve(sqft * s, 1000 * s, 3100 * s, 50, 1);
    ASSERT_EQ(f.failure, "");
    const SminkSampleResult scaled = MakeSminkSample(sqft * s);
    ASSERT_EQ(scaled.failure, SminkFailure::None);
    const DensityCurve g = SminkDensityCurve(scaled.sample, 1000 * s, 3100 * s, 50, 0.5);
    ASSERT_EQ(g.failure, "");
    for (size_t i = 0; i < one.values.size(); ++i) {
      EXPECT_NEAR(f.values[i] * s, one.values[i], 1e-12 * one.values[i]) << i;
      EXPECT_NEAR(g.values[i] * s, smink.values[i], 1e-12 * smink.values[i]) << i;
    }
  }
  const Eigen::MatrixXd rooms = HouseColumns({1, 2});  // sqft, bedrms
  const double rlo[2] = {rooms.col(0).minCoeff(), 3}, rhi[2] = {rooms.col(0).maxCoeff(), 4};
  const SminkSampleResult pairs = MakeSminkSample(rooms);
  ASSERT_EQ(pairs.failure, SminkFailure::None);
  const DensitySurface kernelRooms = KernelDensitySurface(rooms, names, rlo, rhi, 20, 20, 1);
  const DensitySurface sminkRooms = SminkDensitySurface(pairs.sample, names, rlo, rhi, 20, 20, 0.6);
  ASSERT_TRUE(kernelRooms.failure.empty() && sminkRooms.failure.empty());
  // Each value in the units of the data within a part in 1E+12, or within
  // the spacing of the subnormals it falls among.
  const auto expectScaled = [](const DensitySurface& got, const DensitySurface& want, double s) {
    ASSERT_EQ(got.failure, "");
    ASSERT_EQ(got.grid.values.size(), want.grid.values.size());
    const double subnormalStep = 2 * std::numeric_limits<double>::denorm_min() * s * s;
    for (size_t i = 0; i < want.grid.values.size(); ++i)
      EXPECT_NEAR(got.grid.values[i] * s * s, want.grid.values[i], 1e-12 * want.grid.values[i] + subnormalStep) << i;
  };
  // Two clusters with a gap many bandwidths wide between them: near 1E+150
  // every term at the gap's grid points, divided by the normaliser, is
  // below the smallest double, while their sum is not; the density there
  // is the nearest double of its tiny value, not a bandwidth too small.
  Eigen::MatrixXd gap(40, 2);
  for (int i = 0; i < 40; ++i) gap.row(i) << (i < 20 ? 0.0 : 30.0) + 0.1 * (i % 20), 0.1 * (i % 7);
  const double glo[2] = {gap.col(0).minCoeff(), gap.col(1).minCoeff()},
               ghi[2] = {gap.col(0).maxCoeff(), gap.col(1).maxCoeff()};
  const DensitySurface gapped = KernelDensitySurface(gap, names, glo, ghi, 20, 20, 0.1);
  ASSERT_EQ(gapped.failure, "");
  for (const double s : {1e-150, 1e70, 1e80, 1e100, 1e150}) {
    SCOPED_TRACE(s);
    const double plo[2] = {glo[0] * s, glo[1] * s}, phi[2] = {ghi[0] * s, ghi[1] * s};
    expectScaled(KernelDensitySurface(Eigen::MatrixXd(gap * s), names, plo, phi, 20, 20, 0.1), gapped, s);
    const double slo[2] = {lo[0] * s, lo[1] * s}, shi[2] = {hi[0] * s, hi[1] * s};
    expectScaled(KernelDensitySurface(Eigen::MatrixXd(two * s), names, slo, shi, 20, 20, 1), surface, s);
    const double qlo[2] = {rlo[0] * s, rlo[1] * s}, qhi[2] = {rhi[0] * s, rhi[1] * s};
    const DensitySurface kernel = KernelDensitySurface(Eigen::MatrixXd(rooms * s), names, qlo, qhi, 20, 20, 1);
    expectScaled(kernel, kernelRooms, s);
    const SminkSampleResult scaled = MakeSminkSample(rooms * s);
    ASSERT_EQ(scaled.failure, SminkFailure::None);
    expectScaled(SminkDensitySurface(scaled.sample, names, qlo, qhi, 20, 20, 0.6), sminkRooms, s);
  }
}

TEST(DensityEstimates, RefusesWhatTheFormulasCannotTake) {
  const Eigen::MatrixXd sqft = HouseColumns({1});
  const Eigen::MatrixXd two = HouseColumns({1, 0});
  Eigen::MatrixXd collinear(3, 2);
  collinear << 1, 2, 2, 4, 3, 6;
  const std::string names[2] = {"a", "b"};
  const double lo[2] = {0, 0}, hi[2] = {1, 1}, reversed[2] = {1, -1};
  struct Case {
    const char* what;
    std::string failure;
    const char* says;
  };
  const Case cases[] = {
      {"n < 2", KernelDensityCurve(sqft.topRows(1), 0, 1, 100, 1).failure, "At least 2"},
      {"s = 0", KernelDensityCurve(Eigen::MatrixXd::Constant(5, 1, 3.0), 0, 1, 100, 1).failure, "no spread"},
      {"det S = 0", KernelDensitySurface(collinear, names, lo, hi, 20, 20, 1).failure, "no joint spread"},
      // Values of about 1E+300 square beyond the largest double: not a
      // spread of 0, but values too large.
      {"x 1E+300", KernelDensityCurve(sqft * 1e300, 0, 1, 100, 1).failure,
       "The values of the variable are too large for the computation"},
      // Each square below the largest double (9.0E+307 at most), their sum
      // beyond it: the sum is what overflows.
      {"x 1E+153", KernelDensityCurve(Eigen::VectorXd::LinSpaced(20, 1, 9.5) * 1e153, 0, 1, 100, 1).failure,
       "The values of the variable are too large for the computation: the sum of their squares passes the largest "
       "number the computer holds (1.7E+308)."},
      // Values near 1E-170: their squared differences underflow; too small,
      // not without spread. Near 1E-150 they are inside the range.
      {"x 1E-170", KernelDensityCurve(sqft * 1e-170, 0, 1, 100, 1).failure,
       "The values of the variable are too small for the computation"},
      {"X(2) x 1E-170",
       KernelDensitySurface(Eigen::MatrixXd(two.array().rowwise() * Eigen::Array2d(1, 1e-170).transpose()), names, lo,
                            hi, 20, 20, 1)
           .failure,
       "The values of X(2) are too small for the computation"},
      {"X(2) x 1E+300",
       KernelDensitySurface(Eigen::MatrixXd(two.array().rowwise() * Eigen::Array2d(1, 1e300).transpose()), names, lo,
                            hi, 20, 20, 1)
           .failure,
       "The values of X(2) are too large for the computation"},
      {"one grid point", KernelDensitySurface(two, names, lo, hi, 1, 20, 1).failure, "at least 2 grid points"},
      {"beyond 16 bits", KernelDensitySurface(two, names, lo, hi, 200, 200, 1).failure, "at most 32767"},
      {"bounds reversed", KernelDensitySurface(two, names, lo, reversed, 20, 20, 1).failure, "upper bound"},
  };
  for (const Case& c : cases) EXPECT_NE(c.failure.find(c.says), std::string::npos) << c.what << ": " << c.failure;

  const SminkSampleResult sample = MakeSminkSample(sqft);
  ASSERT_EQ(sample.failure, SminkFailure::None);
  EXPECT_NE(SminkDensityCurve(sample.sample, 500, 3500, 100, 1.5).failure.find("at most 1"), std::string::npos);
  // Far from the data every term of the kernel density is 0: nothing to scale a plot by.
  const DensityCurve far = KernelDensityCurve(sqft, 1e7, 2e7, 100, 1);
  EXPECT_EQ(LargestDensity(far, {}), 0.0);
}

TEST(DensityEstimates, SminkCurveAtUnitWidthIsTheNormalDensityOfTheSample) {
  const Eigen::MatrixXd sqft = HouseColumns({1});
  const SminkSampleResult sample = MakeSminkSample(sqft);
  const DensityCurve f = SminkDensityCurve(sample.sample, 500, 3500, 100, 1.0);
  const DensityCurve g = NormalDensityCurve(sqft, 500, 3500, 100, 0);
  ASSERT_EQ(f.values.size(), 101U);
  for (size_t i = 0; i < 101; ++i) EXPECT_NEAR(f.values[i], g.values[i], 1e-13 * g.values[i]) << i;
}

TEST(DensityEstimates, TextsOfThePlotAndTheSurface) {
  EXPECT_EQ(DensityArgumentText(-3, 3, 0.25), "-1.5");
  EXPECT_EQ(DensityArgumentText(0, 8, 0.25), "2");
  EXPECT_EQ(DensityArgumentText(0, 0.05, 0.123456), ".0062");
  EXPECT_EQ(DensityArgumentText(1e-150, 3e-150, 0.25), "1.5E-150");
  EXPECT_EQ(ProposedSminkGamma(100, 1, 0.5), 0.316228);
  EXPECT_EQ(ProposedSminkGamma(100, 2, 0.5), 0.562341);
  EXPECT_EQ(DensitySurfaceCaption(false, 1), "Bivariate kernel density estimator for c = 1.00000");
  EXPECT_EQ(DensitySurfaceCaption(true, 0.316228), "Bivariate SMINK density estimator for gamma = 0.31623");
  EXPECT_EQ(DensityCaptionLine2(false, 0, false, 1, 0),
            "with bandwidth h = c.n^(-1/5), where c = 1, compared with the corresponding normal density (dashed "
            "curve)");
  EXPECT_EQ(DensityCaptionLine2(true, 0.5, true, 1, -1), "with optimal 'gamma' = 0.50000");
}

}  // namespace
}  // namespace tav::test
