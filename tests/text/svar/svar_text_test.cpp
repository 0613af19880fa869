// The structural VAR's texts: the equations with their tests in the layout
// of each variance method, and the labels that carry the coefficients to the
// Wald tests.
#include "text/svar/svar_text.h"

#include <gtest/gtest.h>

#include <Eigen/LU>
#include <cmath>

namespace tav {
namespace {

// Two series; the second equation holds the first series' error.
Eigen::MatrixXi LowerPattern() {
  // Row by row, the pattern has ones on the diagonal, and each -1 marks a coefficient to estimate.
  // The 0 keeps the second series out of the first equation.
  Eigen::MatrixXi A(2, 2);
  A << 1, 0, -1, 1;
  return A;
}

StructuralVariance TwoEquationCoefficients() {
  StructuralVariance s;
  // One element of a for the single -1 in LowerPattern, and one element of c for each equation;
  // the sizes must match the pattern that the tests pass along with it. The t-values are chosen
  // for their p-values: 1.96 gives 0.05000, 10 gives 0.00000 and 0 gives 1.00000.
  s.coefficients.a = Eigen::VectorXd::Constant(1, -0.5);
  s.tA = Eigen::VectorXd::Constant(1, -1.96);
  s.coefficients.c = Eigen::Vector2d(2.0, 12345.678);
  s.tC = Eigen::Vector2d(10.0, 0.0);
  return s;
}

TEST(StructuralEquationsText, EachMethodLaysOutTheTestsOfItsCoefficients) {
  const std::string tail =
      "(t-values in parentheses)\r\n[p-values in square brackets (two-sided, based on the normal approximation)]\r\n";
  // The shared part stops after the t-value of the coefficient on GDP, because the methods differ
  // in the next line: Likelihood prints a p-value there and FromL does not. The coefficient
  // appears with the sign it has in a.
  const std::string body =
      "\r\nStructural model:\r\n\r\n"
      "\r\nGDP =\r\n"
      "             +2.0000 x Innovation\r\n"
      "           (10.0000)\r\n"
      "           [0.00000]\r\n\r\n"
      "\r\nCons =\r\n"
      "             -0.5000 x GDP\r\n"
      "           (-1.9600)\r\n";
  // Figures, t-values and p-values end in column 20, and a figure as wide as +12345.6780 still
  // fits in front of it.
  const std::string innovation2 =
      "         +12345.6780 x Innovation\r\n"
      "            (0.0000)\r\n"
      "           [1.00000]\r\n\r\n";
  const std::vector<std::string> names = {"GDP", "Cons"};
  EXPECT_EQ(
      StructuralEquationsText(names, LowerPattern(), TwoEquationCoefficients(), StructuralVarianceMethod::Likelihood),
      body + "           [0.05000]\r\n" + innovation2 + tail);
  // Under FromL the coefficient on GDP has no p-value, but those of the innovations stay, and a
  // note on how the tests were made follows the usual closing lines.
  EXPECT_EQ(StructuralEquationsText(names, LowerPattern(), TwoEquationCoefficients(), StructuralVarianceMethod::FromL),
            body + innovation2 + tail +
                "\r\nThe t-values and p-values have been calculated on the basis of the\r\n"
                " limiting normal distribution of the nonzero elements of the matrix\r\n"
                " L, ignoring overidentifying restrictions. \r\n");
}

TEST(StructuralEquationsText, SaysAVarianceNotAboveZeroInPlaceOfItsTValue) {
  StructuralVariance s = TwoEquationCoefficients();
  // NaN as the t-value is how a variance that is not above zero reaches the text. The expected
  // piece runs straight on to the next coefficient, so it also shows that no p-value line is left
  // behind.
  s.tA(0) = std::nan("");
  const std::string text =
      StructuralEquationsText({"GDP", "Cons"}, LowerPattern(), s, StructuralVarianceMethod::Likelihood);
  EXPECT_NE(text.find("-0.5000 x GDP\r\n     (variance <= 0)\r\n         +12345.6780"), std::string::npos) << text;
}

TEST(StructuralWaldLabels, NumberTheCoefficientsWithinEachEquationAndKeepTheNumberOfALongName) {
  Eigen::MatrixXi A(3, 3);
  // The free coefficients are taken row by row: the third series in equation 1, the first and
  // third in equation 2, the second in equation 3. The second number of a label counts within its
  // equation and is not the column, so the third series is x(1,1) in the first equation and x(2,2)
  // in the second.
  A << 1, 0, -1, -1, 1, -1, 0, -1, 1;
  const std::vector<std::string> names = {"GDP", "Cons", "A_very_long_series_name_indeed"};
  const std::vector<std::string> labels =
      StructuralWaldLabels(names, A, Eigen::Vector4d(0.25, -0.5, 1.0, 2.0), Eigen::Vector4d(1.5, -2.0, 3.0, 4.0));
  ASSERT_EQ(labels.size(), 4u);
  // The part up to the name's end has 30 characters: 7 for "x(1,1)=", then 21 of the name and two
  // dots. The name is shortened, not the number in front, and the columns behind it stay aligned.
  EXPECT_EQ(labels[0], "x(1,1)=A_very_long_series_na.. x              +0.2500             (1.5000)");
  EXPECT_EQ(labels[1], "x(2,1)=GDP                     x              -0.5000            (-2.0000)");
  EXPECT_EQ(labels[2].substr(0, 30), "x(2,2)=A_very_long_series_na..");
  EXPECT_EQ(labels[3].substr(0, 12), "x(3,1)=Cons ");
  // Equal lengths keep the values and t-values of all labels in the same columns.
  for (const std::string& label : labels) EXPECT_EQ(label.size(), 74u);
}

TEST(BInverseWaldLabel, CarriesElementAndTValueOnlyAfterTheMomentSolution) {
  // The name is padded to 31 characters before the element and its t-value follow. Under
  // Likelihood the same two numbers are passed but not shown, and the bare name has no padding.
  const std::string label = BInverseWaldLabel(2, 1, -0.5, 12.3456, StructuralVarianceMethod::FromL);
  EXPECT_EQ(label.size(), 61u);
  EXPECT_EQ(label.substr(0, 31), "B^-1(2,1)                      ");
  EXPECT_EQ(BInverseWaldLabel(2, 1, -0.5, 12.3456, StructuralVarianceMethod::Likelihood), "B^-1(2,1)");
}

TEST(VarianceMethodsText, RecommendsByTheUnusedRestrictions) {
  // The argument is the number of restrictions left over: with none the advice is method 1, with
  // two it is method 2.
  EXPECT_NE(VarianceMethodsText(0).find("Therefore method 1 is recommended."), std::string::npos);
  EXPECT_NE(VarianceMethodsText(2).find("over-identified, method 2 is recommended."), std::string::npos);
}

// The moments are printed in single precision, so with the digits a float
// holds, not fifteen of which the last are the noise of widening it.
TEST(SvarIdentificationText, MomentsShowTheDigitsOfTheirSinglePrecision) {
  const StructuralModel model = StructuralModel::FromPattern(LowerPattern());
  const Eigen::Matrix2d sigmaInverse{{1.897468, 0.25}, {0.25, 0.5}};
  // The check takes the variance matrix itself, hence the inverse of sigmaInverse, whose elements
  // then become the right-hand sides of the moment equations.
  const SvarIdentification check = CheckSvarIdentification(model, sigmaInverse.inverse());
  ASSERT_EQ(check.verdict, IdentificationVerdict::JustIdentified);
  EXPECT_EQ(MomentSystemText(check.system, sigmaInverse),
            "System of equations:\r\n"
            "b(1)b(1)+b(2)b(2) = 1.897468\r\n"
            "b(3)b(2) = .25\r\n"
            "b(3)b(3) = .5\r\n"
            "\r\n");
  // This text gets its numbers from the check, which started from the inverted matrix, while
  // MomentSystemText above was given sigmaInverse directly. Both have to show 1.897468.
  const std::string pattern = SvarPatternText(model, check);
  EXPECT_NE(pattern.find("\r\nb(1)b(1)+b(2)b(2) = 1.897468\r\n"), std::string::npos) << pattern;
}

// The two-series model whose second equation holds the first error, with
// Var(u)^-1 = [[2, 0.5], [0.5, 1]]: the names of B and B'B written out
// beside Var(u)^-1, then the solver's trace, each step followed by the
// system it leaves.
TEST(SvarIdentificationText, ShowsBAndItsMomentsAndEachStepOfTheSolve) {
  const StructuralModel model = StructuralModel::FromPattern(LowerPattern());
  const Eigen::Matrix2d sigmaInverse{{2.0, 0.5}, {0.5, 1.0}};
  const SvarIdentification check = CheckSvarIdentification(model, sigmaInverse.inverse());
  ASSERT_EQ(check.verdict, IdentificationVerdict::JustIdentified);
  const std::string pattern = SvarPatternText(model, check);
  // The free elements of B are numbered row by row, which gives rows (b(1), 0) and (b(2), b(3)).
  // Multiplying out B'B then gives b(1)b(1)+b(2)b(2) in the first corner, b(3)b(2) beside it and
  // b(3)b(3) in the last. Only the text before "This is a system" is compared.
  EXPECT_EQ(pattern.substr(0, pattern.find("This is a system")),
            "(C^-1)A = B is a matrix with elements\r\n"
            "  b(1)     0\r\n"
            "  b(2)  b(3)\r\n"
            "\r\n"
            "Identification of the structural model can be verified\r\n"
            "from the moment conditions: \r\n"
            "B'B =\r\n"
            " b(1)b(1)+b(2)b(2) b(3)b(2)\r\n"
            " b(3)b(2)          b(3)b(3)\r\n"
            "=\r\n"
            "    2.00000E+00    5.00000E-01\r\n"
            "    5.00000E-01    1.00000E+00\r\n"
            "= inverse of the variance matrix of u(t)\r\n"
            "\r\n");

  const MomentSolution solution = SolveMomentSystem(check.system, sigmaInverse, true, false);
  ASSERT_TRUE(solution.solved());
  const std::string trace = MomentTraceText(check.system, sigmaInverse, solution);
  // The solver starts with the equation in one unknown: b(3) = 1, taking the positive root. Then
  // b(2) = .5 / 1 = .5, its square .25 is subtracted from 2, and b(1) is the root of 1.75. Solved
  // elements move to the top of each new system, in the order they were found.
  EXPECT_EQ(trace,
            "System of equations:\r\n"
            "b(1)b(1)+b(2)b(2) = 2\r\n"
            "b(3)b(2) = .5\r\n"
            "b(3)b(3) = 1\r\n"
            "\r\n"
            "Solve b(3)b(3) = 1:\r\n"
            "New system:\r\n"
            "b(3) = 1\r\n"
            "b(1)b(1)+b(2)b(2) = 2\r\n"
            "b(3)b(2) = .5\r\n"
            "\r\n"
            "Solve b(2)\r\n"
            "New system:\r\n"
            "b(3) = 1\r\n"
            "b(2) = .5\r\n"
            "b(1)b(1)+b(2)b(2) = 2\r\n"
            "\r\n"
            "Substitute b(2).b(2) = .25 and solve the system\r\n"
            "New system:\r\n"
            "b(3) = 1\r\n"
            "b(2) = .5\r\n"
            "b(1)b(1) = 1.75\r\n"
            "\r\n"
            "Solve b(1)b(1) = 1.75:\r\n"
            "New system:\r\n"
            "b(3) = 1\r\n"
            "b(2) = .5\r\n"
            "b(1) = 1.3228756555323\r\n"
            "\r\n"
            "\r\n");
  EXPECT_EQ(MomentSolutionText(solution, trace).find("New system:"), std::string::npos)
      << "a solved system's trace stays off the account";
}

TEST(StructuralCoefficientVarianceText, ShowsTheVarianceOfAOnlyWhenAHasElements) {
  // Each number is followed by one blank and is not padded, so a minus sign shifts the columns.
  EXPECT_EQ(StructuralCoefficientVarianceText(Eigen::Matrix2d{{0.25, -1.5e-3}, {-1.5e-3, 12.0}}),
            "Asymptotic variance matrix of the structural parameters in A:\r\n"
            "2.50000E-01 -1.50000E-03 \r\n"
            "-1.50000E-03 1.20000E+01 \r\n");
  // A pattern without free elements in A has a 0 x 0 variance; the heading is then left out as
  // well.
  EXPECT_EQ(StructuralCoefficientVarianceText(Eigen::MatrixXd(0, 0)), "");
}

// Two digits before the point move the exponents; the line ends in a blank.
TEST(SvarSimplexProgressLine, ShowsTheIterationTheLikelihoodAndTheBestVertex) {
  // So -1234.5 becomes -12.345000E+002, 0.5 becomes 50.0000000E-002 and -0.025 becomes
  // -25.0000000E-003. A positive parameter has a blank in the place of the sign.
  const double b[] = {0.5, -0.025};
  EXPECT_EQ(SvarSimplexProgressLine(12, -1234.5, b),
            "Iteration 12 Log-Likelihood:-12.345000E+002 Parameters:  50.0000000E-002 -25.0000000E-003 ");
}

// A pattern that does not link u to e shows the names of B before saying so.
TEST(SvarIdentificationText, AnInvalidPatternShowsTheNamesOfB) {
  // With both off-diagonal elements free, B has no zero and its names run from b(1) to b(4).
  Eigen::MatrixXi A(2, 2);
  A << 1, -1, -1, 1;
  const StructuralModel model = StructuralModel::FromPattern(A);
  const SvarIdentification check = CheckSvarIdentification(model, Eigen::Matrix2d::Identity());
  ASSERT_EQ(check.verdict, IdentificationVerdict::PatternNotInvertible);
  // The 68 characters are the heading, the two rows and the empty line, with two for each line
  // end; the verdict that follows is not compared.
  EXPECT_EQ(SvarVerdictText(model, check).substr(0, 68),
            "Matrix B of structural coefficients:\r\n  b(1)  b(2)\r\n  b(3)  b(4)\r\n\r\n");
}

}  // namespace
}  // namespace tav
