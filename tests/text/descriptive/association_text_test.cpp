// The session text of the moment, variance and correlation matrices: the
// number forms of both notations, the standardized eigenvectors and the
// blocks written instead of the matrices that cannot be computed.
#include "text/descriptive/association_text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tav {
namespace {

TEST(AssociationText, NumbersInBothNotations) {
  struct Case {
    double value;
    bool fixed;
    std::string text;
  };
  // The scientific form always has eight decimals here, even for 1. The fixed form drops trailing
  // zeros and the point of a whole number, and cuts 2/3 to ten rounded decimals.
  const std::vector<Case> cases = {
      {1, false, "1.00000000E+00"}, {-0.0123, false, "-1.23000000E-02"}, {3, true, "3"},
      {1.5, true, "1.5"},           {2.0 / 3, true, "0.6666666667"},     {-1234.25, true, "-1234.25"}};
  for (const Case& c : cases) EXPECT_EQ(MatrixNumberText(c.value, c.fixed), c.text) << c.value;
}

// Each column is divided by the magnitude of its largest element, not by the element itself. For
// the column (0.6, -0.8) that gives (0.75, -1); dividing by -0.8 would turn it into (-0.75, 1).
TEST(AssociationText, StandardizedEigenvectorsKeepTheirSigns) {
  Eigen::MatrixXd v(2, 2);
  v << 0.6, -0.8, -0.8, 0.6;
  Eigen::MatrixXd s(2, 2);
  s << 0.75, -1, -1, 0.75;  // the largest element of each column is -0.8: it becomes -1
  // The tolerance allows for 0.6 / 0.8 missing 0.75 by a rounding error.
  EXPECT_TRUE(StandardizedEigenvectors(v).isApprox(s, 1e-15));
}

// The second column is twice the first, so the variance matrix is (1, 2; 2, 4) and both
// correlations are 1. The other tests start from this input and replace parts of it.
AssociationInput ProportionalPair() {
  Eigen::MatrixXd x(3, 2);
  x << 1, 2, 2, 4, 3, 6;
  AssociationInput in;
  in.names = {"x", "y"};
  in.rangeLines = {"First chosen observation: t = 1 ", "Last chosen observation: t = 3 "};
  in.matrices = ComputeMomentMatrices(x);
  // The order is fixed: moments, variance, correlation. The test of extreme scale fills the same
  // places by index.
  in.eigen = {SymmetricEigen(in.matrices.moments), SymmetricEigen(in.matrices.variance),
              SymmetricEigen(in.matrices.correlation)};
  return in;
}

TEST(AssociationText, ProportionalPairInFixedNotation) {
  AssociationInput in = ProportionalPair();
  in.fixedNotation = true;
  const std::string text = AssociationText(in);
  const std::string head =
      "Variables:\r\nX(1)=x\r\nX(2)=y\r\nFirst chosen observation: t = 1 \r\nLast chosen observation: t = 3 \r\n"
      "\r\nVariable  Sample mean Sample standard error\r\n"
      "X(1)        2.0000000             1.0000000\r\n"
      "X(2)        4.0000000             2.0000000\r\n\r\n";
  EXPECT_EQ(text.substr(0, head.size()), head);
  // Deviations are -1, 0, 1 and -2, 0, 2. With the divisor n - 1 = 2 the variances are 2/2 = 1 and
  // 8/2 = 4, and the covariance is 4/2 = 2.
  EXPECT_NE(text.find("\r\nSample variance matrix\r\n1 2 \r\n2 4 \r\n"), std::string::npos) << text;
  // Correlations of 1: eigenvalues 2 and 0, largest first.
  EXPECT_NE(text.find("Sample correlation matrix\r\n1 1 \r\n1 1 \r\nEigenvalues:\r\n2 0 \r\n"), std::string::npos)
      << text;
  EXPECT_EQ(text.find("Remark:"), std::string::npos);
}

TEST(AssociationText, ConstantVariableAndTooFewObservations) {
  Eigen::MatrixXd x(3, 2);
  x << 1, 5, 2, 5, 3, 5;
  AssociationInput in = ProportionalPair();
  // Only the matrices change. The eigen results remain those of the proportional pair, so the
  // checks below look at headings and messages, not at eigenvalues.
  in.matrices = ComputeMomentMatrices(x);
  const std::string text = AssociationText(in);
  EXPECT_NE(text.find("Sample variance matrix"), std::string::npos);
  EXPECT_EQ(text.find("Sample correlation matrix"), std::string::npos);
  EXPECT_NE(
      text.find("\r\n\r\n\r\nCorrelation matrix can not be computed \r\ndue to presence of a constant variable!\r\n"),
      std::string::npos)
      << text;

  // One row leaves n - 1 = 0 as the divisor of the variance.
  in.matrices = ComputeMomentMatrices(x.topRows(1));
  const std::string one = AssociationText(in);
  EXPECT_NE(one.find("Fewer than two complete observations (n = 1): the matrices cannot be computed."),
            std::string::npos);
  // The message itself says "matrices", which does not contain "matrix", so this search finds only
  // a leftover matrix heading.
  EXPECT_EQ(one.find("matrix"), std::string::npos);
}

// A variable times 2^664 (about 1e200): the correlation block reads as that
// of the plain data, and the matrices the doubles cannot hold are said to be
// too large instead of an identity and empty eigenvalues.
TEST(AssociationText, AVariableOfExtremeScaleKeepsItsCorrelationBlock) {
  Eigen::MatrixXd x(4, 2);
  x << 1, 2, 2, 1, 3, 5, 4, 3;
  const auto textOf = [](const Eigen::MatrixXd& data) {
    AssociationInput in = ProportionalPair();
    in.matrices = ComputeMomentMatrices(data);
    // A matrix out of range is not decomposed; its place keeps the pair's result, which the text
    // must not show.
    if (in.matrices.momentsInRange) in.eigen[0] = SymmetricEigen(in.matrices.moments);
    if (in.matrices.varianceInRange) in.eigen[1] = SymmetricEigen(in.matrices.variance);
    in.eigen[2] = SymmetricEigen(in.matrices.correlation);
    return AssociationText(in);
  };
  const std::string plain = textOf(x);
  // A power of two changes only the exponent, so no digit of the data is rounded. Squares grow by
  // 2^1328, past the largest double near 2^1024, while the correlation divides the scale out
  // again.
  x.col(0) = x.col(0).unaryExpr([](double v) { return std::ldexp(v, 664); });
  const std::string extreme = textOf(x);
  const std::size_t at = plain.find("Sample correlation matrix"), extremeAt = extreme.find("Sample correlation matrix");
  ASSERT_NE(at, std::string::npos);
  ASSERT_NE(extremeAt, std::string::npos) << extreme;
  // Both substrings run to the end of the text, so the eigenvalues and all that follows the
  // heading must match too.
  EXPECT_EQ(extreme.substr(extremeAt), plain.substr(at));
  const std::string tooLarge =
      "\r\nThe values are too large: elements of this matrix exceed 1.7E+308,\r\n"
      "the largest number that can be computed with.\r\n\r\n";
  EXPECT_NE(extreme.find("\r\nSample second moments matrix (X'X/n)" + tooLarge), std::string::npos) << extreme;
  EXPECT_NE(extreme.find("\r\nSample variance matrix" + tooLarge), std::string::npos) << extreme;
  EXPECT_EQ(extreme.find("Inf"), std::string::npos);
}

}  // namespace
}  // namespace tav
