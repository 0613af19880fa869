// The cointegration texts against the lines they must hold: the equation
// line and items of the model text in each deterministic case, the note on
// an unrestricted deterministic part, the rank-test rows, the standardized
// vectors and the error-correction terms of the estimates.
#include "text/vecm/vecm_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "text/core/text_lines.h"

namespace tav {
namespace {

VecmTextData Quarterly(int k = 3) {
  VecmTextData d;
  const char* names[] = {"x", "y", "z", "u", "v"};
  for (int i = 0; i < k; ++i) d.names.emplace_back(names[i]);
  d.first = 1;
  d.last = 100;
  d.periodsPerYear = 4;
  d.label = [](int t) { return std::to_string(1960 + (t - 1) / 4) + "." + std::to_string((t - 1) % 4 + 1); };
  return d;
}

VecmTextModel M(bool restricted, int p, int r, int det, bool seasonal, bool trend, Eigen::MatrixXd beta = {}) {
  VecmTextModel m;
  m.restricted = restricted;
  m.p = p;
  m.r = r;
  m.deterministicCount = det;
  m.seasonal = seasonal;
  m.trend = trend;
  m.beta = std::move(beta);
  return m;
}

bool Holds(const std::string& text, const std::string& line) {
  const std::vector<std::string> lines = SplitResultLines(text);
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(VecmModelText, EquationLinesItemsAndRangeFollowTheModel) {
  struct Case {
    VecmTextModel model;
    std::vector<std::string> lines;
    std::vector<std::string> absent;
  };
  const std::vector<Case> cases = {
      {M(false, -1, -1, 0, false, false),
       {"General form of a VECM(p)", "(No cointegrating restrictions on the intercept parameters imposed)",
        "Y(t)-Y(t-1) = A(1)(Y(t-1)-Y(t-2)) + .... + A(p)(Y(t-p+1)-Y(t-p)) + a.b'Y(t-p) + c  + U(t),",
        "3: c is a 3-vector of constants,", "5: a and the A(.)'s are conformable parameter matrices,",
        "6: t = 1(=1960.1) + p,...,100(=1984.4)."},
       {}},
      {M(false, 1, -1, 1, false, false),
       {"VECM(1):", "Y(t)-Y(t-1) = a.b'Y(t-1) + c  + U(t),", "5: a is a conformable parameter matrix,"},
       {}},
      {M(true, 2, -1, 1, false, false),
       {"(Cointegrating restrictions on the intercept parameters imposed)",
        "Y(t)-Y(t-1) = A(Y(t-1)-Y(t-2)) + a.b'(Y(t-2)',1)' + U(t),",
        "2: b'(Y(t-2)',1)' = e(t-2), say, is the r-vector of error correction",
        "3: U(t) is the 3-vector of error terms.", "4: a and A are conformable parameter matrices,",
        "5: t = 3(=1960.3),...,100(=1984.4)."},
       {"3: c is a 3-vector of constants,"}},
      {M(true, 2, -1, 2, false, true),
       {"(Cointegrating restrictions on the trend parameters imposed)",
        "Y(t)-Y(t-1) = A(Y(t-1)-Y(t-2)) + a.b'(Y(t-2)',t-2)' + c + U(t),", "6: t = 3(=1960.3),...,100(=1984.4)."},
       {}},
      {M(false, 5, -1, 1, false, false),
       {"Y(t)-Y(t-1) = A(1)(Y(t-1)-Y(t-2)) + .... + A(4)(Y(t-4)-Y(t-5)) + a.b'Y(t-5) + c  + U(t),"},
       {}},
      {M(false, 2, -1, 4, true, false),
       {"3: d(t) is the 4-vector of deterministic variables, with components:", "   d(t,1) = 1",
        "   d(t,4) = centred seasonal dummy 3", "   (the 0/1 dummy of the season less its mean over the range of t)"},
       {}},
      {M(true, 2, -1, 4, true, false),
       {"3: d(t) is the 3-vector of deterministic variables, with components:", "   d(t,1) = centred seasonal dummy 1",
        "   d(t,3) = centred seasonal dummy 3", "Y(t)-Y(t-1) = A(Y(t-1)-Y(t-2)) + a.b'(Y(t-2)',1)' + C.d(t) + U(t),"},
       {}},
      {M(true, 2, 2, 2, false, true, Eigen::MatrixXd::Identity(4, 2)),
       {"terms, with b the 4x2 matrix of cointegrating vectors: b ="},
       {}},
      {M(false, 2, 1, 1, false, false, Eigen::MatrixXd::Ones(3, 1)),
       {"2: b'Y(t-2) = e(t-2), say, is the 1-vector of error correction"},
       {}},
  };
  for (const auto& c : cases) {
    const std::string text = VecmModelText(c.model, Quarterly());
    for (const std::string& line : c.lines) EXPECT_TRUE(Holds(text, line)) << line << "\n" << text;
    for (const std::string& line : c.absent) EXPECT_FALSE(Holds(text, line)) << line << "\n" << text;
  }
}

TEST(VecmModelText, UndatedObservationsHaveNoLabels) {
  VecmTextData d = Quarterly();
  d.label = [](int t) { return std::to_string(t); };
  EXPECT_TRUE(Holds(VecmModelText(M(false, 2, -1, 1, false, false), d), "6: t = 3,...,100."));
}

TEST(VecmDeterministicPartText, SaysWhatTheRestrictionsWouldImply) {
  VecmTextData monthly = Quarterly();
  monthly.periodsPerYear = 12;
  EXPECT_EQ(VecmDeterministicPartText(M(false, 2, -1, 12, true, false), monthly),
            "\r\n7: C =(c,D), where c is the vector of intercepts and \r\n"
            "D is the 3x11 matrix of coefficients of the centred seasonal dummies.\r\n"
            "Cointegrating restrictions on the deterministic variables\r\n"
            "imply that c = a.z, where z is an r-vector.\r\n"
            "No cointegrating restrictions have been imposed.\r\n");
  EXPECT_EQ(VecmDeterministicPartText(M(true, 2, -1, 1, false, false), monthly), "");
}

TEST(RankTestTableText, RowsCompareTenthsAndMissingStatisticsAreSaid) {
  JohansenRankTests t;
  t.table = 1;
  // 3.96 rounds to 4.0 tenths and is accepted at 5%; a missing statistic
  // shows no conclusions.
  t.lambdaMax = {{0, 14.1, {10.13, 12.1, 14.04}, {true, true, true}},
                 {1, 3.96, {1.7, 2.82, 3.96}, {true, true, false}}};
  t.trace = {{1, std::nullopt, {1.7, 2.82, 3.96}, {}}, {0, 20.0, {11.16, 13.34, 15.2}, {true, true, true}}};
  const std::string lm = RankTestTableText(t, JohansenTest::LambdaMax, 2);
  EXPECT_TRUE(Holds(lm, "   0           14.1   10.1 12.1 14.0   reject reject reject")) << lm;
  EXPECT_TRUE(Holds(lm, "   1            4.0    1.7  2.8  4.0   reject reject accept")) << lm;
  const std::string tr = RankTestTableText(t, JohansenTest::Trace, 2);
  EXPECT_TRUE(Holds(tr, "cointegrated vectors against the alternative that there are 2 ")) << tr;
  EXPECT_TRUE(Holds(tr, "   1              -    1.7  2.8  4.0  ")) << tr;
  EXPECT_TRUE(Holds(tr, kEigenvalueAtOneNote)) << tr;
}

TEST(CointVectorsText, WholeNumbersLoseTheirPointAndShareOneWidth) {
  Eigen::MatrixXd b(3, 1);
  b << 1, -0.5, 12.25;
  EXPECT_EQ(CointVectorsText({"x", "y", "1"}, b), "    1  x\r\n -0.5  y\r\n12.25  1\r\n");
}

TEST(VecmEstimatesReport, ErrorCorrectionTermsNameTheNormalisingRowFirst) {
  VecmEstimate e;
  e.n = 10;
  e.regressors = 4;  // A(i,1), A(i,2), a(i) and c(i) of p = 2
  e.alpha = Eigen::MatrixXd::Constant(2, 1, 0.5);
  e.beta.resize(3, 1);
  e.beta << 1, -0.5, 1.25;
  e.deterministic = Eigen::MatrixXd::Zero(2, 1);
  e.theta = Eigen::VectorXd::LinSpaced(8, 1, 8);
  e.omega = Eigen::MatrixXd::Identity(2, 2);
  e.ssr = Eigen::VectorXd::Constant(2, 1);
  e.tss = Eigen::VectorXd::Constant(2, 4);
  VecmTextData d = Quarterly(2);
  const VecmTextModel m = M(true, 2, 1, 1, false, false, e.beta);
  const std::string text = VecmEstimatesReport(e, d, m, false).text;
  const std::string pad(24, ' ');
  EXPECT_NE(text.find("Error correction term = x(-2)\r\n" + pad + " -0.500000*y(-2)\r\n" + pad + " +1.250000\r\n"),
            std::string::npos)
      << text;
  EXPECT_TRUE(Holds(text, "Equation 1: DIF1[x]")) << text;
  EXPECT_TRUE(Holds(text, "R-Square:       0.7500")) << text;
  EXPECT_FALSE(Holds(text, " each s.e. above divides by n - 4]")) << text;

  // With t-values the text names the divisor of their standard errors,
  // n, where the s.e. of each equation divides by n - h.
  e.variance = Eigen::MatrixXd::Identity(8, 8);
  const std::string withT = VecmEstimatesReport(e, d, m, true).text;
  EXPECT_TRUE(Holds(withT, "[The t-values' standard errors divide the residual sums of squares by n;")) << withT;
  EXPECT_TRUE(Holds(withT, " each s.e. above divides by n - 4]")) << withT;
}

}  // namespace
}  // namespace tav
