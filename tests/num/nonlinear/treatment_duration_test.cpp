// The treatment-duration probability against its definition: the box
// probability P(s1 < T_s <= s2, c1 < T_c <= c2) from the joint tail, with
// the tail of the treated computed here by Gauss-Kronrod quadrature (Boost)
// and summed over the four corners directly, where the routine cuts the box
// along the diagonal into pieces and integrates on its grid.
#include <gtest/gtest.h>

#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <cmath>
#include <vector>

#include "num/nonlinear/treatment_duration.h"

namespace tav {
namespace {

struct Model {
  double x1 = 0.8, x2 = 0.5, x3 = 1.3, a = 1.7, L1 = 1.0, L2 = 1.5;

  double G(double u, double v) const { return std::pow(1 + x1 * std::pow(u, L1) + x2 * std::pow(v, L2), -a); }
  double H(double u, double v) const {
    if (u >= v) return G(u, v);
    const double r = L2 / L1, d = (x2 * std::pow(v, L2) + 1) / x1, e = (x3 - x2) / x1;
    const double B = std::pow(v, L1);
    auto f = [&](double x) { return a * std::pow(d + x + e * (std::pow(B, r) - std::pow(x, r)), -a - 1); };
    const double I = boost::math::quadrature::gauss_kronrod<double, 61>::integrate(f, std::pow(u, L1), B, 15, 1e-14);
    return std::pow(x1, -a) * I + G(v, v);
  }
  // The box from its four corners; an interval open to the right has no upper corner.
  template <class Tail>
  double Box(const Tail& S, double s1, double s2, double c1, double c2) const {
    const bool fs = s2 <= s1, fc = c2 <= c1;
    double p = S(s1, c1);
    if (!fs) p -= S(s2, c1);
    if (!fc) p -= S(s1, c2);
    if (!fs && !fc) p += S(s2, c2);
    return p;
  }
  TreatmentDurationArguments Args(double s1, double s2, double c1, double c2, double W) const {
    return {s1, s2, c1, c2, x1, x2, x3, a, L1, L2, W};
  }
};

struct Interval {
  double s1, s2, c1, c2;
};

// One box for every way the box can lie against the diagonal.
const std::vector<Interval>& Boxes() {
  static const std::vector<Interval> boxes = {// both open
                                              {1, 0, 2, 0},
                                              {2, 0, 2, 0},
                                              {3, 0, 2, 0},
                                              // T_c open
                                              {1, 2, 3, 0},
                                              {1, 3, 2, 0},
                                              {2, 3, 2, 0},
                                              {2.5, 3, 2, 0},
                                              // T_s open
                                              {3, 0, 1, 2},
                                              {1, 0, 2, 3},
                                              {2, 0, 2, 3},
                                              {2.5, 0, 2, 3},
                                              // both closed: apart, crossing, ending together, reaching beyond
                                              {1, 2, 3, 4},
                                              {3, 4, 1, 2},
                                              {1, 3, 2, 4},
                                              {2, 3, 2, 4},
                                              {2.5, 3, 2, 4},
                                              {1, 4, 2, 4},
                                              {2, 4, 2, 4},
                                              {3, 4, 2, 4},
                                              {1, 5, 2, 4},
                                              {2, 5, 2, 4},
                                              {3, 5, 2, 4}};
  return boxes;
}

TEST(TreatmentDuration, TreatedBoxAgreesWithTheTailAtItsCorners) {
  const Model m;
  auto H = [&](double u, double v) { return m.H(u, v); };
  for (const Interval& b : Boxes()) {
    const double expected = m.Box(H, b.s1, b.s2, b.c1, b.c2);
    const double got = TreatmentDurationProbability(m.Args(b.s1, b.s2, b.c1, b.c2, 1), 20000);
    // The routine's midpoint rule on 20000 points of a smooth integrand
    // (r = 1.5) is good to far better than this; the corners' sum loses
    // nothing comparable.
    EXPECT_NEAR(got, std::max(expected, 1e-10), 1e-8) << b.s1 << " " << b.s2 << " " << b.c1 << " " << b.c2;
    // Rounding W to the nearest whole number.
    EXPECT_EQ(TreatmentDurationProbability(m.Args(b.s1, b.s2, b.c1, b.c2, 0.9), 20000), got);
  }
}

TEST(TreatmentDuration, UntreatedBoxAndTheTreatedWithoutTreatmentEffect) {
  Model m;
  m.x3 = m.x2;  // e = 0: H is G everywhere
  auto G = [&](double u, double v) { return m.G(u, v); };
  for (const Interval& b : Boxes()) {
    const double untreated = TreatmentDurationProbability(m.Args(b.s1, b.s2, b.c1, b.c2, 0), 500);
    EXPECT_NEAR(untreated, std::max(m.Box(G, b.s1, b.s2, b.c1, b.c2), 1e-10), 1e-15);
    EXPECT_NEAR(TreatmentDurationProbability(m.Args(b.s1, b.s2, b.c1, b.c2, 1), 500), untreated, 1e-12)
        << b.s1 << " " << b.s2 << " " << b.c1 << " " << b.c2;
  }
}

TEST(TreatmentDuration, OpenIntervalsAndTheBoundsOfAProbability) {
  const Model m;
  // Both open: the tail itself.
  EXPECT_DOUBLE_EQ(TreatmentDurationProbability(m.Args(1, 1, 2, 0, 0), 500), m.G(1, 2));
  EXPECT_NEAR(TreatmentDurationProbability(m.Args(1, 1, 2, 0, 1), 20000), m.H(1, 2), 1e-8);
  // Nothing known: probability 1, kept below it.
  EXPECT_EQ(TreatmentDurationProbability(m.Args(0, 0, 0, 0, 0), 500), 0.9999999999);
  // An empty box: kept above 0.
  EXPECT_EQ(TreatmentDurationProbability(m.Args(1e12, 2e12, 1e12, 2e12, 0), 500), 1e-10);
  // Through the evaluator's argument order.
  const double v[11] = {1, 2, 3, 4, m.x1, m.x2, m.x3, m.a, m.L1, m.L2, 0};
  EXPECT_EQ(TreatmentDurationProbability(std::span<const double, 11>(v), 500),
            TreatmentDurationProbability(m.Args(1, 2, 3, 4, 0), 500));
}

}  // namespace
}  // namespace tav
