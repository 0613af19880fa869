/*
 * Writes the numbers of a co-trending analysis and of its follow-up tests as text, and reads back
 * the matrix H that the user types. Small helpers build lines and rows of numbers, and the
 * functions after them join these with fixed sentences. The chosen r runs through the texts: the
 * first r eigenvector columns of M1 are shown as the co-trending vectors, and columns r to k - 1
 * give the common trends. The functions keep no state and look names up by series index, so names
 * must hold one for each series.
 */
#include "text/cotrending/cotrending_text.h"

#include <cmath>

#include "text/core/numtext.h"
#include "text/core/restriction_matrix_reading.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"

namespace tav {
namespace {

std::string Line(const std::string& s) { return s + kCrLf; }

// Each number followed by a blank, then the name of the row's series.
std::string MatrixRows(const Eigen::MatrixXd& M, const char* pattern, const std::vector<std::string>* names,
                       Eigen::Index columns) {
  // The caller may ask for fewer columns than M has: ChosenRankText passes r to print the first r
  // vectors. A null names leaves out the arrow and the name.
  std::string out;
  for (Eigen::Index i = 0; i < M.rows(); ++i) {
    for (Eigen::Index j = 0; j < columns; ++j) out += FormatNum(M(i, j), pattern) + " ";
    if (names) out += "<- " + (*names)[static_cast<size_t>(i)];
    out += kCrLf;
  }
  return out;
}

std::string ValuesRow(const Eigen::VectorXd& v) {
  std::string out;
  for (Eigen::Index i = 0; i < v.size(); ++i) out += FormatNum(v(i), "0.0000000E+000") + " ";
  return Line(out);
}

std::string Sign(double c) { return c < 0 ? "-" : "+"; }

// The phrases in which the decompositions for M1 and M2 differ, so that one routine writes both.
// ChosenRankText fills them by position, so the order of the fields matters.
struct DecompositionWords {
  const char *heading, *secondHeading, *trendTitle, *equals, *component, *seriesTitle, *common;
};

// Writes the same coefficients twice, by trend and then by series. This follows F = Q2Q2'F: the
// trends are Q2'F, and Q2 times them gives F back, so E(i, r + j) is both the weight of series i
// in trend j and that of trend j in series i. It needs r below k, which ChosenRankText checks.
std::string Decomposition(const Eigen::MatrixXd& E, int r, const std::vector<std::string>& names,
                          const DecompositionWords& w) {
  const int k = static_cast<int>(E.rows()), s = k - r;
  std::string out = kCrLf;
  if (s > 1) out += Line(w.heading + NumToText(s)) + Line(w.secondHeading);
  auto label = [s](int j) { return s == 1 ? std::string() : std::to_string(j + 1); };
  for (int j = 0; j < s; ++j) {
    out += Line(w.trendTitle + label(j) + w.equals);
    for (int i = 0; i < k; ++i) {
      const double c = E(i, r + j);
      out +=
          Line("     " + Sign(c) + FormatNum(std::fabs(c), "0.0000000") + w.component + names[static_cast<size_t>(i)]);
    }
  }
  out += kCrLf;
  for (int i = 0; i < k; ++i) {
    out += Line(w.seriesTitle + names[static_cast<size_t>(i)] + " =");
    for (int j = 0; j < s; ++j) {
      const double c = E(i, r + j);
      out += Line("     " + Sign(c) + FormatNum(std::fabs(c), "0.0000000") + w.common + label(j));
    }
  }
  return out;
}

std::string VectorRows(const Eigen::MatrixXd& V, int r, const std::vector<std::string>* names) {
  std::string out;
  for (Eigen::Index i = 0; i < V.rows(); ++i) {
    for (int j = 0; j < r; ++j) out += PadLeft(FormatNum(V(i, j), "0.0000"), 8);
    if (names) out += " -> " + (*names)[static_cast<size_t>(i)];
    out += kCrLf;
  }
  return out;
}

// The verdict is handed in and not worked out from c, which is shown rounded to three decimals.
std::string CriticalLine(int level, double c, bool reject) {
  return Line(RightAligned(FormatNum(level, "#0"), 2) + "% Critical value: " + FormatNum(c, "0.000") +
              (reject ? " -> Reject H0" : " -> Accept H0"));
}

}  // namespace

std::string CotrendingDescriptionText(const std::string& selectionText, int n) {
  std::string t;
  t += Line("Vanter's nonparametric analysis of common nonlinear trends.");
  t += kCrLf;
  t += Line("Selected time series:");
  t += selectionText;
  t += Line("The test of the number of co-trending vectors is based on the generalized ");
  t += Line("eigenvalues of the matrices M1 and M2, where");
  t += Line("M1 = (1/n)[F(1/n)F(1/n)' + ... + F(1)F(1)']");
  t += Line("M2 = (1/n)[dF(m/n)dF(m/n)' + ... + dF(1)dF(1)']");
  t += Line("with ");
  t += Line("F(t/n) = (1/n)[x(1)+...+x(t)], dF(t/n) = [F(t/n)-F(t/n - m/n)]/(m/n),");
  // NumToText keeps a blank for the sign, so the text before it ends without one: "n =" and 120
  // give "n = 120".
  t += Line("where x(t) is the detrended or demeaned z(t), and m = [n^alpha] with n =" + NumToText(n) + ".");
  t += Line("Remark: If the series have a clear trending pattern, it is advisable to ");
  t += Line("detrend the data. If the series are, for example, growth rates, then it ");
  t += Line("suffices to take them in deviation of their sample means.");
  return t;
}

std::string CotrendingOptionsLine(double alpha, int m, bool detrended) {
  return Line("Chosen options: alpha =" + NumToText(alpha) + " (m =" + NumToText(m) + ") and " +
              (detrended ? "x(t) is the detrended vector z(t)." : "x(t) is the demeaned vector z(t)."));
}

// Takes for granted that the analysis succeeded: statistic, critical, reject10 and reject5 need an
// entry for each r from 1 to k, with r = 1 at index 0. CotrendingFailureText serves the other
// case.
std::string CotrendingResultsText(const CotrendingAnalysis& a, const std::vector<std::string>& names) {
  const Eigen::Index k = a.k;
  std::string t;
  t += Line("Matrix M1:") + MatrixRows(a.M1, "00.0000000E+000", nullptr, k);
  t += Line("Eigenvalues of M1:") + ValuesRow(a.eigenM1);
  t += Line("Corresponding standardized eigenvectors:") + MatrixRows(a.standardizedM1, "0.0000000", &names, k);
  t += Line("Matrix M2:") + MatrixRows(a.M2, "00.0000000E+000", nullptr, k);
  t += Line("Eigenvalues of M2:") + ValuesRow(a.eigenM2);
  t += Line("Corresponding standardized eigenvectors:") + MatrixRows(a.standardizedM2, "0.0000000", &names, k);
  t += Line("Generalized eigenvalues of M1 w.r.t. M2:") + ValuesRow(a.lambda);
  t += Line("Corresponding standardized generalized eigenvectors:") +
       MatrixRows(a.generalizedVectors, "0.0000000", &names, k);
  t += Line("Tests of the null hypothesis that there are r co-trending vectors");
  t += Line("against the alternative that there are r-1 co-trending vectors.");
  t += Line("r  test statistic 10% critical region (concl.) 5% critical region (concl.)");
  for (int r = 1; r <= a.k; ++r) {
    const auto i = static_cast<size_t>(r - 1);
    t += Whole(r) + "  " + PadLeft(FormatNum(a.statistic(r - 1), "########.00000"), 14) + " ";
    // The ">" is joined to the number before padding, so that the two stay together at the right
    // of the column.
    t += PadLeft(">" + FormatNum(a.critical[i].c10, "0.00000"), 19) + " " + (a.reject10[i] ? "(reject) " : "(accept) ");
    t += PadLeft(">" + FormatNum(a.critical[i].c5, "0.00000"), 18) + " " + (a.reject5[i] ? "(reject) " : "(accept) ");
    t += kCrLf;
  }
  // The two levels can lead to different r, and then both are told. No line end follows the
  // conclusion; ChosenRankText begins with one.
  if (a.r5 != a.r10)
    t += "Test result: r =" + NumToText(a.r5) + " at the 5% level, r =" + NumToText(a.r10) + " at the 10% level" +
         kCrLf + "(The latter result is recommended as conclusion)";
  else
    t += "Test result: r =" + NumToText(a.r10);
  return t;
}

std::string CotrendingFailureText(const CotrendingAnalysis& a, const std::vector<std::string>& names) {
  // An index outside names, such as a negative one, gives "a series" instead of reading past the
  // vector.
  auto named = [&](int j) {
    return j >= 0 && j < static_cast<int>(names.size()) ? names[static_cast<size_t>(j)] : std::string("a series");
  };
  switch (a.failure) {
    case CotrendingFailure::SampleTooSmall:
      return Line(kCotrendingSampleTooSmall);
    case CotrendingFailure::ConstantSeries:
      return Line("The series " + named(a.failedSeries) +
                  " is constant over the chosen sample: nothing is left of it after demeaning, so the test cannot "
                  "be conducted.");
    case CotrendingFailure::TrendOnly:
      return Line("The series " + named(a.failedSeries) +
                  " is a straight line in time over the chosen sample: nothing is left of it after detrending, so "
                  "the test cannot be conducted.");
    case CotrendingFailure::SingularM2:
      return Line(
          "The matrix M2 is singular (for example, two series move together exactly), so the generalized "
          "eigenvalues are not defined and the test cannot be conducted.");
    case CotrendingFailure::NoConvergence:
      return Line("The Jacobi eigenvalue routine did not converge within 50 sweeps, so no test results are given.");
    case CotrendingFailure::TooFewSeries:
    // None shares the last message, so the text only makes sense for an analysis that failed.
    case CotrendingFailure::None:
      break;
  }
  return Line("The test needs two to five series with finite values.");
}

// With k = 3 and r = 1, column 0 of standardizedM1 is printed as the co-trending vector, and
// columns 1 and 2 of vectorsM1 and of vectorsM2 give two common trends each.
std::string ChosenRankText(const CotrendingAnalysis& a, int r, const std::vector<std::string>& names) {
  std::string t = kCrLf;
  t += Line("Conclusion: r =" + NumToText(r));
  if (r == a.k)
    t += Line(std::string(" (this implies that all the series are ") + (a.detrended ? "linear trend " : "") +
              "stationary)");
  // At r = k no column is left for a common trend, and at r = 0 there is no co-trending vector to
  // print, so the text ends with the conclusion.
  if (r <= 0 || r >= a.k) return t;
  t += kCrLf;
  t += Line("Standardized co-trending vectors:");
  t += MatrixRows(a.standardizedM1, "0.0000000", &names, r);
  t += kCrLf;
  t += Line("The following decompositions are based in the fact that we can write");
  t += Line("F(x) = Q2Q2'F(x), where Q2 is the matrix of orthogonal eigenvectors of M1");
  t += Line("corresponding to the positive eigenvalues. The vector Q2'F(x) can be");
  t += Line("interpreted as the vector of common cumulative nonlinear trends.");
  t += Line("Similarly, F'(x) = Q2Q2'F'(x), where Q2 is the matrix of orthogonal");
  t += Line("eigenvectors of M2 corresponding to the positive eigenvalues. The vector");
  t += Line("Q2'F'(x) can be interpreted as the vector of common nonlinear trends. ");
  t += Line("These decompositions are not included in the paper, because estimation");
  t += Line("of the nonlinear trends falls outside the scope of the paper.");
  // The decompositions use vectorsM1 and vectorsM2, not the standardized vectors, since rescaled
  // columns would no longer satisfy F = Q2Q2'F.
  t += Decomposition(a.vectorsM1, r, names,
                     {"Decomposition of the cumulative nonlinear trends into",
                      "orthogonal common cumulative nonlinear trends:", "Common cumulative nonlinear trend ", " =",
                      " x Component of F(t/n) corresponding to ", "Cumulative nonlinear trend in ",
                      " x Common cumulative nonlinear trend "});
  t += Decomposition(
      a.vectorsM2, r, names,
      {"Decomposition of the nonlinear trends into", "orthogonal common nonlinear trends:", "Common nonlinear trend ",
       " = ", " x Component of F'(t/n) corresponding to ", "Nonlinear trend in ", " x Common nonlinear trend "});
  return t;
}

// Both texts come from the same columns, so the box starts with the estimated vectors as a k x r
// matrix. The names are left out of editable because ReadRestrictionMatrix would take them for
// words that are no numbers.
RestrictionFormTexts RestrictionFormText(const CotrendingAnalysis& a, int r, const std::vector<std::string>& names) {
  RestrictionFormTexts f;
  f.vectors = Line("The space of co-trending vectors is spanned by the following");
  f.vectors += Line(r <= 1 ? "standardized vector:" : "standardized vectors:");
  f.vectors += VectorRows(a.standardizedM1, r, &names);
  f.editable = VectorRows(a.standardizedM1, r, nullptr);
  f.vectors += Line("Null hypothesis: There exists a co-trending vector x satisfying x = Hy,");
  if (r >= 2)
    f.vectors += Line("where H is a" + NumToText(a.k) + " x s matrix of full column rank s <=" + NumToText(r) +
                      " and y is an arbitrary conformable vector. ");
  else
    f.vectors += Line("where H is a nonzero" + NumToText(a.k) + " x 1 vector and y is an arbitrary constant. ");
  f.vectors += Line("In other words, H spans a subspace of co-trending vectors.");
  return f;
}

// The first step knows only k, the second also holds the columns to r. With k = 5 and r = 3, a
// matrix of 4 columns parses but gets a message. H stays empty whenever there is a message, so
// look at that first.
CotrendingRestrictionReading ReadCotrendingRestriction(const std::string& text, int k, int r) {
  CotrendingRestrictionReading out;
  const RestrictionMatrixReading h = ReadRestrictionMatrix(text, k);
  out.message = RestrictionReadingProblem(h, k, r);
  if (out.message.empty()) out.H = h.H;
  return out;
}

std::string RestrictionMatrixText(const Eigen::MatrixXd& H) {
  std::string t;
  for (Eigen::Index i = 0; i < H.rows(); ++i) {
    for (Eigen::Index j = 0; j < H.cols(); ++j) t += PadLeft(FormatNum(H(i, j), "#0.0000"), 8);
    t += kCrLf;
  }
  return t;
}

std::string RestrictionDecisionText(const RestrictionTest& t) {
  return Line("Lambda Max test: Test statistic = " + LeftTrimmed(FormatNum(t.statistic, "#################0.00"))) +
         CriticalLine(10, t.critical.c10, t.reject10) + CriticalLine(5, t.critical.c5, t.reject5);
}

// The opening line end sets the report off from the text it is added to.
std::string RestrictionReportText(const Eigen::MatrixXd& H, const RestrictionTest& t) {
  std::string r = kCrLf;
  r += Line("Null hypothesis: There exists a co-trending vector x satisfying ");
  r += Line("x = Hy, ");
  r += Line("where y an arbitrary conformable vector.");
  r += Line("In other words, H spans a subspace of co-trending vectors.");
  r += Line("H =");
  r += RestrictionMatrixText(H);
  r += RestrictionDecisionText(t);
  return r;
}

// WrongShape and None share the last message, so call this only for a test that failed.
std::string RestrictionFailureText(const RestrictionTest& t) {
  switch (t.failure) {
    case RestrictionFailure::NotFullColumnRank:
      return Line("Matrix H is not of full column rank! Try again.");
    case RestrictionFailure::Singular:
      return Line("The matrix H'M2H is not positive definite, so the test is not defined for this H. Try again.");
    case RestrictionFailure::NoConvergence:
      return Line("The Jacobi eigenvalue routine did not converge within 50 sweeps; no test result. Try again.");
    case RestrictionFailure::WrongShape:
    case RestrictionFailure::None:
      break;
  }
  return Line("Matrix H below is incorrect. Try again");
}

// The trends of r variables are expressed through those of the other s = k - r, and the user picks
// these s. With k = 4 and r = 1 the instruction asks for 3 variables; with s = 1 the wording turns
// singular.
RelationFormTexts RelationFormText(const CotrendingAnalysis& a, int r, const std::vector<std::string>& names) {
  RelationFormTexts f;
  const int s = a.k - r;
  f.text = Line("The space of co-trending vectors is spanned by the following");
  f.text += Line("standardized vectors:");
  f.text += VectorRows(a.standardizedM1, r, &names);
  f.text +=
      Line(r == 1 ? std::string("Therefore, it is possible to express the nonlinear trends in one variable ")
                  : "Therefore, it is possible to express the nonlinear trends in" + NumToText(r) + " variables ");
  if (s == 1) {
    f.text += Line("as constants times the nonlinear trend in the remaining variable.");
    f.instruction = "Double click the remaining variable involved. The selected variable is indicated by '*'.";
  } else {
    f.text += Line("as linear functions of nonlinear trends of the remaining" + NumToText(s) + " variables.");
    f.instruction = "Double click the remaining" + NumToText(s) +
                    " variables involved. The selected variables are indicated by '*'.";
  }
  return f;
}

std::string RelationsText(const TrendRelations& rel, const std::vector<std::string>& names) {
  std::string t;
  const auto r = static_cast<int>(rel.C.rows());
  // The order maps places to series: places 0 to r - 1 are left-hand sides, and those from r on
  // belong to the columns of C. With order {2, 0, 1} and one row in C, the trend of names[2] is
  // written in terms of names[0] and names[1].
  auto name = [&](int p) { return names[static_cast<size_t>(rel.order[static_cast<size_t>(p)])]; };
  for (int i = 0; i < r; ++i) {
    t += Line("Nonlinear trend in " + name(i) + " =");
    for (int j = 0; j < rel.C.cols(); ++j) {
      const double c = rel.C(i, j);
      std::string v = FormatNum(c, "#######0.000000");
      // A later term that is not negative gets a "+" right before its digits; a negative one
      // brings its own sign. Padding comes last, so the width of 20 counts the sign.
      if (j > 0 && c >= 0) v = "+" + LeftTrimmed(v);
      t += Line(PadLeft(v, 20) + " x nonlinear trend in " + name(r + j));
    }
  }
  return t;
}

// Writes row j of C on one line without its zero terms. Coefficients 0.5, 0 and -1.25 for A, B and
// C give "0.5000xA-1.2500xC", and a row of zeros gives an empty text.
std::string RelationLegend(const TrendRelations& rel, int j, const std::vector<std::string>& names) {
  std::string t;
  const auto r = static_cast<int>(rel.C.rows());
  for (int i = 0; i < rel.C.cols(); ++i) {
    const double c = rel.C(j, i);
    if (c == 0) continue;
    if (c < 0)
      t += "-";
    else if (!t.empty())
      t += "+";
    // A coefficient of exactly 1 is left out, while -1 is written as "-1.0000x", because the
    // comparison looks at c with its sign.
    if (c != 1) t += LeftTrimmed(FormatNum(std::fabs(c), "###########0.0000")) + "x";
    t += PlotSeriesName(names[static_cast<size_t>(rel.order[static_cast<size_t>(r) + static_cast<size_t>(i)])]);
  }
  return t;
}

// Here s is the row of a series, not the count of trends as in Decomposition. With k = 4 and r =
// 2, columns 2 and 3 become "Common trend 1" and "Common trend 2".
std::string CommonTrendLegend(const Eigen::MatrixXd& vectorsM2, int r, int s) {
  const auto k = static_cast<int>(vectorsM2.rows());
  if (k == r + 1) return FormatNum(vectorsM2(s, k - 1), "0.00000") + " x Common trend";
  std::string t;
  for (int j = 1; j <= k - r; ++j) {
    const double c = vectorsM2(s, r + j - 1);
    t += c < 0 ? " -" : (j > 1 ? " +" : "");
    t += FormatNum(std::fabs(c), "0.00000") + " x Common trend" + NumToText(j);
  }
  return LeftTrimmed(t);
}

// Trims twice, since blanks may stand outside the quotes and inside them. A name of size 50 stays
// whole; one of size 60 is cut to 48 plus "..", which makes 50.
std::string PlotSeriesName(const std::string& name) {
  std::string n = Trimmed(name);
  while (!n.empty() && n.front() == '"') n.erase(0, 1);
  while (!n.empty() && n.back() == '"') n.pop_back();
  n = Trimmed(n);
  return n.size() > 50 ? n.substr(0, 48) + ".." : n;
}

// Trimming drops any blanks around the digits, so the label is no wider than its number.
std::string PlotAxisNumber(double v) { return Trimmed(FormatNum(v, "################.####")); }

}  // namespace tav
