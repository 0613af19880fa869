/*
 * Turns the finished results of the nonparametric cointegration analysis into report text,
 * computing no statistics itself. The public functions give successive parts of a session: the
 * introduction, the test report, the cointegrating vectors, then the hypothesis and report of a
 * test of restrictions. They build on the helpers in the unnamed namespace, so a vector or a test
 * line looks the same wherever it appears. Decisions to accept or reject are taken from the result
 * structures and not worked out again from rounded numbers. Names are matched to series by
 * position, so their order must be that of the analysis.
 */
#include "text/unitroot/nplink_text.h"

#include "text/core/output_text.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"

namespace tav {

// The prefix has to stand at the very start of the trimmed name: with 4 periods a year "MA4[x]"
// passes, while "LN[MA4[x]]" does not. A single series that fails makes the whole answer false,
// and an empty list gives true.
bool NamesAreYearAverages(const std::vector<std::string>& names, int dataType, int periodsPerYear) {
  if (dataType < 2) return true;
  const std::string prefix = "MA" + Whole(periodsPerYear) + "[";
  for (const std::string& name : names)
    if (Trimmed(name).rfind(prefix, 0) != 0) return false;
  return true;
}

// An entry of the two arrays is one output line, and the loops add the line end. The commas
// between entries matter: without one the compiler joins the neighbouring literals into one long
// line and reports nothing.
std::string NplinkIntroductionText(const std::string& selectionSummary, bool seasonalAdvice) {
  static const char* const kMethod[] = {"The Vanter cointegration test is based on the generalized ",
                                        "eigenvalues of a pair of matrices A and [B+c(A^-1)/n^2], ",
                                        "where A and B are computed as sums of outerproducts of weighted means ",
                                        "of z(t) and z(t)-z(t-1), and 'c' is a positive constant. ",
                                        "The default value of 'c' is 1 (which has been used in the paper). ",
                                        "A smaller value of 'c' may enhance the power of the test, but too ",
                                        "small a 'c' will cause size distortion. It is therefore recommended ",
                                        "not to change 'c'.",
                                        "If not all of the components of z(t) are in logs, the test is not",
                                        "scale invariant. If so, one may consider to standardize the variables ",
                                        "involved, by dividing each component of z(t) by the sample standard ",
                                        "error of the corresponding component of z(t)-z(t-1). Note that this ",
                                        "will have an implicit effect on the constant 'c', as then effectively ",
                                        "the test will be based on the generalized eigenvalues of the matrices ",
                                        "A and [B+cS(A^-1)S/n^2], where S is the diagonal matrix of standard ",
                                        "errors. Thus standardization may affect the actual size of the test. ",
                                        "Consequently, a much better advice is to transform all the variables ",
                                        "into logs. "};
  static const char* const kSeasonal[] = {"Furthermore, since the time series involved are seasonal time series, ",
                                          "it is advisable to transform the variables into seasonal moving averages ",
                                          "before conducting the test, because seasonal drift may destroy the power ",
                                          "of the test. "};
  std::string t = "Vanter's nonparametric cointegration test:" + kCrLf + kCrLf;
  t += "Selected time series:" + kCrLf + selectionSummary + kCrLf + kCrLf;
  for (const char* line : kMethod) t += line + kCrLf;
  // The seasonal lines begin with "Furthermore", so they only read well directly behind the method
  // text.
  if (seasonalAdvice)
    for (const char* line : kSeasonal) t += line + kCrLf;
  return t;
}

namespace {

// Copies through the raw data pointer, which works because a VectorXd stores its elements
// contiguously. A row or block of a matrix can have a stride and could not be read this way.
std::vector<double> NplinkValues(const Eigen::VectorXd& v) { return {v.data(), v.data() + v.size()}; }

// The critical region runs from 0 up to the critical value, so it is small statistics that reject.
// The verdict comes from line.accepted, hence it stays right when statistic and critical value
// look equal after rounding to five and three decimals. Padding the statistic to 15 keeps the
// regions of successive lines in one column.
std::string LambdaMinTestLine(const LambdaMinLine& line) {
  return "Test stat. = " + LeftAligned(LeftTrimmed(FormatNum(line.statistic, "######0.00000")), 15) + "  " +
         RightAligned(FormatNum(LevelPercent(line.level), "#0"), 2) + "% Crit.reg.: (0," +
         FormatNum(line.critical, "0.000") + (line.accepted ? ") -> Accept H0" : ") -> Reject H0") + kCrLf;
}

// At c equal to 1 the factor is dropped from the formula; any other c is written in front of the
// inverse. The comparison is exact, so a c that differs from 1 in its last digit takes the second
// form.
std::string WeightMatrixTitle(double c) {
  return c == 1 ? std::string("B(m) + (A(m)^-1)/n^2 =") : "B(m) +" + NumToText(c) + "(A(m)^-1)/n^2 =";
}

// The order n is read from A alone and then used for the other matrices and as the inclusive range
// 0 to n - 1 of the eigenvalues. B, Bstar and the eigenvector matrices must therefore be n by n
// too, and the eigenvalue vectors must hold n values.
std::string MatricesBlock(const LambdaMinMatrices& mm, double c) {
  const int n = static_cast<int>(mm.A.rows());
  // Built once and used for the matrix and for both generalized headings, so that these refer to
  // the matrix by exactly the title it was printed under.
  const std::string tB = WeightMatrixTitle(c);
  std::string t = "m =" + NumToText(mm.m) + kCrLf;
  t += RightAlignedMatrixText(mm.A, n, n, "A(m) =");
  t += VectorText(NplinkValues(mm.eigenA), 0, n - 1, true, "Eigenvalues of A(m) =");
  t += RightAlignedMatrixText(mm.vectorsA, n, n, "Corresponding Eigenvectors of A(m) =");
  t += RightAlignedMatrixText(mm.B, n, n, "B(m) =");
  t += VectorText(NplinkValues(mm.eigenB), 0, n - 1, true, "Eigenvalues of B(m) =");
  t += RightAlignedMatrixText(mm.vectorsB, n, n, "Corresponding Eigenvectors of B(m) =");
  t += RightAlignedMatrixText(mm.Bstar, n, n, tB);
  t += VectorText(NplinkValues(mm.lambda), 0, n - 1, true, "Generalized Eigenvalues of A(m) w.r.t. " + tB);
  t += RightAlignedMatrixText(mm.vectors, n, n, "Corresponding generalized Eigenvectors of A(m) w.r.t. " + tB);
  return t + kCrLf;
}

// The standardized vectors, one line a series with its name, and the
// note on their order when there are several.
std::string VectorsBlock(const Eigen::MatrixXd& V, const std::vector<std::string>& names, double c) {
  // V has a row for a series and a column for a vector, so r is the number of columns. It decides
  // between singular and plural and whether the note on the order is needed.
  const auto r = static_cast<int>(V.cols());
  std::string t = "The space of cointegrating vectors is spanned by the following" + kCrLf +
                  (r > 1 ? "standardized vectors (*):" : "standardized vector:") + kCrLf;
  for (Eigen::Index i = 0; i < V.rows(); ++i) {
    // Seven decimals in a width of 11: -1.2345678 takes 10 characters and leaves one blank before
    // it.
    for (int j = 0; j < r; ++j) t += RightAligned(FormatNum(V(i, j), "0.0000000"), 11);
    // Reads names by the row index without a check, so there must be at least as many names as
    // rows of V.
    t += " -> " + Trimmed(names[static_cast<size_t>(i)]) + kCrLf;
  }
  if (r > 1)
    t += kCrLf + "(*) The order of the cointegrating vectors corresponds to the increasing" + kCrLf + "order of the " +
         Whole(r) + " smallest generalized Eigenvalues of A w.r.t." + kCrLf +
         (c == 1 ? std::string("(A+[A^-1]/n^2)^-1.") : "(A+" + Whole(c) + "[A^-1]/n^2)^-1.") + kCrLf;
  return t;
}

// The arrays critical and rejects run parallel to kCointegrationLevels: entry l of the three
// belongs to the same level. Reordering the levels without the results would print verdicts beside
// the wrong percentages.
std::string RestrictionBlock(const char* label, double statistic, const std::array<double, 3>& critical,
                             const std::array<bool, 3>& rejects) {
  std::string t = label + LeftTrimmed(FormatNum(statistic, "#################0.00")) + kCrLf;
  for (size_t l = 0; l < 3; ++l)
    t += RightAligned(FormatNum(LevelPercent(kCointegrationLevels[l]), "#0"), 2) +
         "% Critical value: " + FormatNum(critical[l], "0.000") + (rejects[l] ? ") -> Reject H0" : ") -> Accept H0") +
         kCrLf;
  return t;
}

}  // namespace

// The parts follow the order of the argument: the series alone, the matrices, the tests of r that
// rest on them, and last the estimate of r. Empty result lists leave their headings standing with
// nothing below.
std::string NplinkTestText(const NonparametricTestResult& result, const std::vector<std::string>& names,
                           bool standardized) {
  const int n = result.n;
  std::string t;
  if (standardized) t += "N.B.: The variables involved have been standardized!" + kCrLf;
  t += kCrLf + "   The cointegration test is based on the generalized Eigenvalues of the" + kCrLf +
       "matrices A and B+c[(A^-1)/n^2], where c =" + NumToText(result.c) + " and A and B are defined" + kCrLf +
       "in the paper. The cointegrating vectors will be estimated on the basis of" + kCrLf +
       "the generalized Eigenvectors of the matrices A and [A + c[(A^-1)/n^2]]^-1." + kCrLf;
  t += kCrLf + "Tests of the unit root with drift hypothesis against linear trend" + kCrLf +
       "stationarity, by conducting the nonparametric cointegration test" + kCrLf +
       "to each univariate series:" + kCrLf;
  // Test i belongs to names[i], so names must cover the series tested.
  for (size_t i = 0; i < result.seriesTests.size(); ++i) {
    t += "Variable: " + Trimmed(names[i]) + kCrLf;
    for (const LambdaMinLine& line : result.seriesTests[i]) t += LambdaMinTestLine(line);
  }
  // With one series there is no system to include it in, so the warning is held back even if the
  // flag is set.
  if (result.trendStationaryWarning && n > 1)
    t += "WARNING: Including (trend) stationary processes in a cointegrated system " + kCrLf +
         "         is BAD econometrics!" + kCrLf;
  t += kCrLf + "The test results below are based on the matrices A(m) and B(m):" + kCrLf;
  for (const LambdaMinMatrices& mm : result.matrices) t += MatricesBlock(mm, result.c);
  t += "r is the number of cointegrating vectors:" + kCrLf;
  // The position in rankTests is the rank under the null: entry 0 tests r = 0 against r = 1, entry
  // 1 tests r = 1 against r = 2.
  for (size_t r0 = 0; r0 < result.rankTests.size(); ++r0) {
    t += "Tests of H0: r =" + NumToText(static_cast<double>(r0)) +
         " against H1: r =" + NumToText(static_cast<double>(r0 + 1)) + ":" + kCrLf;
    // The lines of one hypothesis carry their own m, which is therefore written before the test
    // line.
    for (const LambdaMinLine& line : result.rankTests[r0])
      t += "m =" + NumToText(line.m) + " " + LambdaMinTestLine(line);
  }
  t += kCrLf + "Estimation result for m =" + NumToText(result.mStar) + kCrLf +
       "r              ghat(r)          Eigenvalue" + kCrLf;
  // ghat starts at r = 0 but lambdaStar at r = 1, so row r pairs ghat[r] with lambdaStar(r - 1):
  // row 2 shows ghat[2] and lambdaStar(1). Row 0 has no eigenvalue and leaves the column empty.
  // lambdaStar needs at least one element less than ghat.
  for (size_t r = 0; r < result.ghat.size(); ++r) {
    t += Whole(static_cast<double>(r)) + RightAligned(FormatNum(result.ghat[r], "00.00000000E+000"), 20);
    if (r > 0)
      t += RightAligned(FormatNum(result.lambdaStar(static_cast<Eigen::Index>(r) - 1), "00.00000000E+000"), 20);
    t += kCrLf;
  }
  t += "Estimation result: r =" + NumToText(result.rHat) + kCrLf;
  return t;
}

// Prints the full matrix of eigenvectors first and then, through Vectors(r), the standardized ones
// for the chosen r. The note between them tells the reader which columns of the matrix span the
// space.
std::string NplinkVectorsText(const CointegratingVectorsResult& vectors, int r, const std::vector<std::string>& names,
                              double c) {
  const auto n = static_cast<int>(vectors.E.rows());
  std::string t = kCrLf + "Calculation of the cointegrating vector" + (r > 1 ? "s" : "") + ":" + kCrLf;
  t += RightAlignedMatrixText(vectors.E, n, n,
                              "Generalized Eigenvectors of A w.r.t.(A+c[A^-1]/n^2)^-1 for m =" + NumToText(vectors.m) +
                                  " and c =" + NumToText(c));
  t += (r != 1 ? "N.B.: The last" + NumToText(r) + " Eigenvectors span the space of cointegrating vectors"
               : std::string("N.B.: The last Eigenvector spans the space of cointegrating vectors")) +
       kCrLf + kCrLf;
  t += VectorsBlock(vectors.Vectors(r), names, c);
  return t + kCrLf;
}

// Both dimensions come from the matrix. For 3 series and 2 vectors H is described as a 3 x s
// matrix with s <= 2; with a single vector s could only be 1, so H is described as a nonzero 3 x 1
// vector.
std::string RestrictionIntroductionText(const Eigen::MatrixXd& vectors, const std::vector<std::string>& names,
                                        double c) {
  const auto n = static_cast<int>(vectors.rows());
  const auto r = static_cast<int>(vectors.cols());
  std::string t = "Calculation of the cointegrating vectors:" + kCrLf + VectorsBlock(vectors, names, c) + kCrLf;
  t += "Null hypothesis: There exists a cointegrating vector x satisfying" + kCrLf + "x = Hy," + kCrLf;
  t += (r > 1 ? "where H is a" + NumToText(n) + " x s matrix of full column rank s <=" + NumToText(r) + " and y is an"
              : "where H is a nonzero" + NumToText(n) + " x 1 vector and y is an") +
       kCrLf;
  t +=
      "arbitrary conformable vector. " + kCrLf + "In other words, H spans a subspace of cointegrating vectors." + kCrLf;
  return t;
}

// Uses the number format of VectorsBlock but leaves out the names and the note, so the text holds
// nothing but numbers. Values are rounded to seven decimals: 1/3 becomes 0.3333333, so the text
// does not carry the vectors exactly.
std::string RestrictionMatrixEntry(const Eigen::MatrixXd& vectors) {
  std::string t;
  for (Eigen::Index i = 0; i < vectors.rows(); ++i) {
    for (Eigen::Index j = 0; j < vectors.cols(); ++j) t += RightAligned(FormatNum(vectors(i, j), "0.0000000"), 11);
    t += kCrLf;
  }
  return t;
}

// H is printed with its own dimensions, so one column or several need no separate case. The labels
// end in a blank because RestrictionBlock strips the padding on the left of the statistic.
std::string RestrictionReportText(const RestrictionTestResult& result, const Eigen::MatrixXd& H) {
  std::string t = "Null hypothesis: There exists a cointegrating vector x satisfying" + kCrLf + "x = Hy," + kCrLf +
                  "where y an arbitrary conformable vector." + kCrLf +
                  "In other words, H spans a subspace of cointegrating vectors." + kCrLf;
  t += MatrixText(H, static_cast<int>(H.rows()), static_cast<int>(H.cols()), "H =") + kCrLf;
  t += RestrictionBlock("Lambda Max test: Test statistic = ", result.lambdaMax, result.lambdaMaxCritical,
                        result.lambdaMaxRejects);
  t += RestrictionBlock("Trace test: Test statistic = ", result.trace, result.traceCritical, result.traceRejects);
  return t;
}

}  // namespace tav
