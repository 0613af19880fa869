/*
 * Writes the texts of a Johansen analysis: the model with its numbered explanations, the rank test
 * tables, the cointegrating vectors and the estimates. Where the model's constant or trend is
 * restricted, it moves out of the deterministic terms and into b, which then has one row more than
 * there are series; the equation, the numbering and the error correction terms all follow from
 * that. VecmEstimatesReport depends on the parameters lying in theta equation by equation, in the
 * order in which it makes their labels.
 */
#include "text/vecm/vecm_text.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "num/distributions/distributions.h"
#include "text/core/numtext.h"
#include "text/core/output_text.h"
#include "text/core/text_cells.h"

namespace tav {
namespace {

constexpr const char* kEnd = "\r\n";
std::string I(int v) { return std::to_string(v); }

// "(=label)" behind an observation's number when its label says more.
std::string Dated(const VecmTextData& d, int t) {
  // Without a label function the number is its own label and is shown once. Observation 12
  // labelled 1990.4 gives "12(=1990.4)".
  const std::string label = d.label ? Trimmed(d.label(t)) : I(t);
  return label == I(t) ? I(t) : I(t) + "(=" + label + ")";
}

// For the unrestricted model: seasonals or a trend need a vector d(t), while a constant alone is
// written as c.
std::string DeterministicTerm(const VecmTextModel& m) {
  if (m.seasonal || m.trend) return " + C.d(t)";
  return " + c ";
}

// An order p in levels leaves p - 1 lagged differences, so p = 1 has none and p = 4 ends in
// A(3)(Y(t-3)-Y(t-4)). An order of zero or less means not chosen yet and gives the general form
// with the letter p.
std::string EquationLine(const VecmTextModel& m) {
  const int p = m.p;
  std::string s;
  if (p == 1)
    s = "Y(t)-Y(t-1) =";
  else if (p == 2)
    s = "Y(t)-Y(t-1) = A(Y(t-1)-Y(t-2)) +";
  else if (p == 3)
    s = "Y(t)-Y(t-1) = A(1)(Y(t-1)-Y(t-2)) + A(2)(Y(t-2)-Y(t-3)) +";
  else if (p >= 4)
    s = "Y(t)-Y(t-1) = A(1)(Y(t-1)-Y(t-2)) + .... + A(" + I(p - 1) + ")(Y(t-" + I(p - 1) + ")-Y(t-" + I(p) + ")) +";
  else
    s = "Y(t)-Y(t-1) = A(1)(Y(t-1)-Y(t-2)) + .... + A(p)(Y(t-p+1)-Y(t-p)) +";
  const std::string P = p > 0 ? I(p) : "p";
  // A restricted constant or trend is written inside b'(...)', beside the lagged levels. With a
  // restricted trend the constant c stays outside, unrestricted.
  if (!m.restricted)
    s += " a.b'Y(t-" + P + ")" + DeterministicTerm(m);
  else if (!m.trend)
    s += " a.b'(Y(t-" + P + ")',1)'" + std::string(m.seasonal ? " + C.d(t)" : "");
  else
    s += " a.b'(Y(t-" + P + ")',t-" + P + ")' + c";
  return s + " + U(t),";
}

// The vectors as the model text shows them: each value in the columns of
// the plain matrix writer.
std::string BetaLines(const Eigen::MatrixXd& b) {
  return MatrixText(b, static_cast<int>(b.rows()), static_cast<int>(b.cols()), "");
}

}  // namespace

// An order or rank of zero or less stands for one still open, and the letters p and r take its
// place. The list d.names must hold at least k names.
std::string VecmModelText(const VecmTextModel& m, const VecmTextData& d) {
  const int k = d.k();
  // The extra row of b for the restricted constant or trend: 3 series then give a b with 4 rows.
  const int R = m.restricted ? 1 : 0;
  std::string s = (m.p <= 0 && m.r <= 0) ? "General form of a VECM" : "VECM";
  s += m.p <= 0 ? "(p)" : "(" + I(m.p) + "):";
  s += kEnd;
  if (m.restricted)
    s += std::string("(Cointegrating restrictions on ") +
         (m.trend ? "the trend parameters imposed)" : "the intercept parameters imposed)") + kEnd;
  else if (m.trend)
    s += std::string("(No cointegrating restrictions on the trend parameters imposed, ") + kEnd +
         "but they are assumed to hold anyway)" + kEnd;
  else
    s += std::string("(No cointegrating restrictions on the intercept parameters imposed)") + kEnd;
  s += kEnd;
  s += EquationLine(m) + kEnd;
  s += std::string("where:") + kEnd + kEnd;
  s += "1: Y(t) is a " + I(k) + "-vector with components:" + kEnd;
  for (int i = 1; i <= k; ++i) s += "   Y(" + I(i) + ",t) = " + d.names[static_cast<size_t>(i - 1)] + "(t)" + kEnd;
  s += kEnd;
  const std::string P = m.p > 0 ? I(m.p) : "p";
  // The brackets opened here are closed in the branches below, which add the restricted term; both
  // must be changed together, and in step with EquationLine.
  s += m.restricted ? "2: b'(Y(t-" : "2: b'Y(t-";
  s += P;
  if (!m.restricted)
    s += ") = e(t-" + P + "), say, is the ";
  else if (m.trend)
    s += ")',t-" + P + ")' = e(t-" + P + "), say, is the ";
  else
    s += ")',1)' = e(t-" + P + "), say, is the ";
  s += (m.r > 0 ? I(m.r) + "-" : std::string("r-")) + "vector of error correction" + kEnd;
  s += "terms, with b the " + I(k + R) + "x";
  // The matrix is printed in its own size, so m.beta has to be k + R by r to agree with the size
  // just stated.
  if (m.r > 0)
    s += I(m.r) + " matrix of cointegrating vectors: b =" + kEnd + BetaLines(m.beta);
  else
    s += std::string("r matrix of cointegrating vectors,") + kEnd;
  s += kEnd;
  // D is none with a restricted intercept alone: item 3 is left out.
  const bool noD = m.restricted && !m.trend && !m.seasonal;
  // Item 3 takes one of three forms: nothing when noD holds, the constants c when neither
  // seasonals nor an unrestricted trend are present, and the vector d(t) otherwise.
  const bool dOfT = m.seasonal || (m.trend && !m.restricted);
  if (noD) {
    s += kEnd;
  } else if (!dOfT) {
    // Without a known number of terms, d(t) is named but its components are not listed.
    s += "3: c is a " + I(k) + "-vector of constants," + kEnd + kEnd;
  } else if (m.deterministicCount < 1) {
    s += std::string("3: d(t) is a vector of deterministic variables.") + kEnd + kEnd;
  } else {
    // The count includes the restricted term, which sits in b and not in d(t), so R is taken off.
    // A restricted intercept with quarterly dummies has a count of 4 and a d(t) of 3 components.
    s +=
        "3: d(t) is the " + I(m.deterministicCount - R) + "-vector of deterministic variables, with components:" + kEnd;
    const int q = d.periodsPerYear;
    if (!m.restricted) {
      s += std::string("   d(t,1) = 1") + kEnd;
      if (m.trend) s += std::string("   d(t,2) = t") + kEnd;
      // One season fewer than the year has, as all of them together with the constant would be
      // collinear: quarterly data have dummies 1 to 3.
      if (m.seasonal)
        for (int j = 1; j <= q - 1; ++j) s += "   d(t," + I(j + 1) + ") = centred seasonal dummy " + I(j) + kEnd;
    } else {
      // A restricted model gets here only with seasonals, as dOfT would be false without them, so
      // no test of m.seasonal is needed. There is no constant in d(t), and the dummies start at
      // component 1.
      for (int j = 1; j <= q - 1; ++j) s += "   d(t," + I(j) + ") = centred seasonal dummy " + I(j) + kEnd;
    }
    // The dummies are centred in the estimates, which moves the intercepts
    // away from those of 0/1 dummies: the text says which they are.
    if (m.seasonal) s += std::string("   (the 0/1 dummy of the season less its mean over the range of t)") + kEnd;
    s += std::string(kEnd) + kEnd;
  }
  // When item 3 is left out, the numbers of the later items move down by one, so the list has no
  // gap.
  const int f = noD ? 1 : 0;
  s += I(4 - f) + ": U(t) is the " + I(k) + "-vector of error terms." + kEnd + kEnd;
  s += I(5 - f) + ":";
  if (m.p == 1)
    s += " a is a conformable parameter matrix,";
  else if (m.p == 2)
    s += " a and A are conformable parameter matrices,";
  else
    s += " a and the A(.)'s are conformable parameter matrices,";
  s += std::string(kEnd) + kEnd;
  // The first p observations serve as lags: with d.first = 1 and p = 2 the range starts at t = 3.
  if (m.p > 0)
    s += I(6 - f) + ": t = " + Dated(d, d.first + m.p) + ",...," + Dated(d, d.last) + "." + kEnd;
  else
    s += I(6 - f) + ": t = " + Dated(d, d.first) + " + p,...," + Dated(d, d.last) + "." + kEnd;
  return s;
}

// Continues the list of VecmModelText. Its number 7 is fixed because an unrestricted model always
// has item 3 there and so ends with item 6; a restricted model gets an empty text.
std::string VecmDeterministicPartText(const VecmTextModel& m, const VecmTextData& d) {
  if (m.restricted) return {};
  const int q = d.periodsPerYear;
  std::string s = kEnd;
  if (m.seasonal)
    s += std::string("7: C =(c,D), where c is the vector of intercepts and ") + kEnd + "D is the " + I(d.k()) + "x" +
         I(q - 1) + " matrix of coefficients of the centred seasonal dummies." + kEnd;
  else
    s += kEnd;
  s += std::string("Cointegrating restrictions on the deterministic variables") + kEnd;
  // With c = a.z the constant can be drawn into the error correction term, since a.b'Y + a.z =
  // a(b'Y + z).
  s += std::string("imply that c = a.z, where z is an r-vector.") + kEnd;
  s += std::string("No cointegrating restrictions have been imposed.") + kEnd;
  return s;
}

std::string VecmReferencesText() {
  std::string s = std::string("About the methods:") + kEnd;
  for (const char* ref :
       {"  The Johansen analysis estimates a vector error-correction model of a Gaussian vector autoregression by "
        "maximum likelihood: a reduced-rank regression of the differences on the lagged levels, both corrected for "
        "the lagged differences and the deterministic terms.",
        "  The cointegrating vectors are the eigenvectors of the largest eigenvalues of that regression, and the "
        "lambda-max and trace tests of their number are likelihood-ratio tests on the eigenvalues.",
        "  The critical values of the two tests are quantiles of their asymptotic null distributions, tabulated by "
        "simulation for each choice of the deterministic terms."})
    s += std::string(ref) + kEnd;
  // The paragraphs are joined as long lines first and wrapped together in place, so the sentences
  // above can be edited without minding line lengths.
  WrapText(s, 70);
  return s;
}

// One layout serves both tests; kind selects the opening sentence and the list of rows. The number
// k appears just in the trace test, whose alternative is the full number of vectors.
std::string RankTestTableText(const JohansenRankTests& tests, JohansenTest kind, int k) {
  const bool lambdaMax = kind == JohansenTest::LambdaMax;
  std::string s = kEnd;
  if (lambdaMax)
    s += std::string("LR test (Lambda-max test) of the null hypothesis that there are r ") + kEnd +
         "cointegrated vectors against the alternative that there are r + 1 " + kEnd + "cointegrated vectors" + kEnd;
  else
    s += std::string("LR test (trace test) of the null hypothesis that there are at most r ") + kEnd +
         "cointegrated vectors against the alternative that there are" + NumToText(k) + " " + kEnd +
         "cointegrated vectors" + kEnd;
  const std::string head = "Table " + I(tests.table) + ": ";
  // The table number tells which deterministic restriction was used: 1 for none, 3 for the
  // intercept, and anything else is taken as the trend. The same split picks the table named in
  // the line on critical values.
  const char* what = tests.table == 1   ? "No restriction on intercept parameters. "
                     : tests.table == 3 ? "Restrictions on the intercept parameters imposed. "
                                        : "Restriction on the trend parameters imposed. ";
  s += head + what + kEnd;
  s += std::string(head.size(), ' ') + "Critical values: asymptotic table " +
       (tests.table == 1   ? "1"
        : tests.table == 3 ? "1*"
                           : "2*") +
       kEnd;
  s += std::string("                      critical values     conclusions:") + kEnd;
  s += std::string("   r test statistic    20%  10%   5%      20%    10%     5%") + kEnd;
  bool missing = false;
  // The widths are 4 and 15 for r and the statistic, 7, 5 and 5 for the critical values, 2 blanks,
  // then 7 for each conclusion. They match the heading above, so a change to one needs the other.
  for (const JohansenTestRow& row : lambdaMax ? tests.lambdaMax : tests.trace) {
    s += PadLeft(NumToText(row.r), 4);
    // The statistic is optional. A row without one shows a dash and its critical values but no
    // conclusions, and sets the flag for the note below.
    if (!row.statistic) {
      missing = true;
      s += PadLeft("-", 15);
    } else {
      s += PadLeft(FormatNum(*row.statistic, "###########0.0"), 15);
    }
    s += PadLeft(FormatNum(row.critical[0], "#0.0"), 7) + PadLeft(FormatNum(row.critical[1], "#0.0"), 5) +
         PadLeft(FormatNum(row.critical[2], "#0.0"), 5) + "  ";
    // The conclusions follow the order of the critical values, 20%, 10% and 5%, so row.reject must
    // be stored in that order too.
    if (row.statistic)
      for (const bool reject : row.reject) s += reject ? " reject" : " accept";
    s += kEnd;
  }
  // The note comes once below the table, however many rows lack a statistic.
  if (missing) s += std::string(kEigenvalueAtOneNote) + kEnd;
  return s;
}

// Formats all elements first to find the widest, then prints them in one common width with the
// row's name behind. The list rowNames needs an entry for each row of b.
std::string CointVectorsText(const std::vector<std::string>& rowNames, const Eigen::Ref<const Eigen::MatrixXd>& b) {
  std::vector<std::string> cells;
  size_t w = 0;
  for (Eigen::Index i = 0; i < b.rows(); ++i)
    for (Eigen::Index j = 0; j < b.cols(); ++j) {
      std::string c = Trimmed(FormatNum(b(i, j), "#################0.#######"));
      // The optional decimals can leave a bare point on a whole number: "1." becomes "1".
      if (!c.empty() && c.back() == '.') c.pop_back();
      w = std::max(w, c.size());
      cells.push_back(std::move(c));
    }
  std::string s;
  // Runs through the cells in the order in which they were stored, row by row; both double loops
  // must keep the same nesting.
  size_t at = 0;
  for (Eigen::Index i = 0; i < b.rows(); ++i) {
    for (Eigen::Index j = 0; j < b.cols(); ++j) s += PadLeft(cells[at++], w) + " ";
    s += " " + rowNames[static_cast<size_t>(i)] + kEnd;
  }
  return s;
}

namespace {

// Rows below k are the series at lag p, for instance "income(-2)" for p = 2. The row after them
// exists in a restricted model alone and is the trend "t-2" or the constant "1".
std::string LevelName(const VecmTextData& d, const VecmTextModel& m, int row) {
  if (row < d.k()) return d.names[static_cast<size_t>(row)] + "(-" + I(m.p) + ")";
  return m.trend ? "t-" + I(m.p) : "1";
}

// Writes each column of b as a sum: the element normalized to 1 leads on the line with the
// caption, and the others follow on lines indented to the caption's length.
std::string ErrorCorrectionTerms(const VecmTextData& d, const VecmTextModel& m, const Eigen::MatrixXd& b) {
  std::string s;
  const int r = static_cast<int>(b.cols());
  for (int j = 0; j < r; ++j) {
    const std::string prefix =
        (r == 1 ? std::string("Error correction term") : "Error correction term" + NumToText(j + 1)) + " = ";
    int c = -1;
    // The tolerance is far below the spacing of doubles near 1, so this amounts to a test for
    // exactly 1. With several such elements the last one leads, and the earlier ones are listed as
    // ordinary terms.
    for (int row = 0; row < b.rows(); ++row)
      if (std::abs(b(row, j) - 1) < 1e-30) c = row;
    if (c >= 0) s += prefix + LevelName(d, m, c) + kEnd;
    for (int row = 0; row < b.rows(); ++row) {
      if (row == c) continue;
      const double v = b(row, j);
      // A zero element leaves an empty line in its place, so the following terms keep their
      // distance from the first line.
      if (v == 0) {
        s += kEnd;
        continue;
      }
      const bool series = row < d.k();
      const std::string name = LevelName(d, m, row);
      // The size and the sign are written apart, so that a term reads as added or subtracted.
      const std::string number = Trimmed(FormatNum(std::abs(v), "#0.000000"));
      const std::string sign = v > 0 ? " +" : " -";
      // A coefficient of 1 in size shows no number; the time trend's name
      // stands in brackets behind one.
      std::string term = sign;
      // With p = 2, a trend coefficient of -1 gives " - (t-2)": without the brackets the minus
      // would seem to apply to t alone. For +1 they are not needed, and the text is " + t-2".
      if (std::abs(v) == 1) {
        if (series || name == "1" || v > 0)
          term += " " + name;
        else
          term += " (" + name + ")";
      } else {
        term += number;
        // A constant has no factor behind its number, so 3.5 shows as " +3.500000"; a series gives
        // "*income(-2)" and the trend "*(t-2)".
        if (series)
          term += "*" + name;
        else if (name != "1")
          term += "*(" + name + ")";
      }
      s += std::string(prefix.size(), ' ');
      s += term;
      s += kEnd;
    }
  }
  return s;
}

}  // namespace

VecmEstimatesText VecmEstimatesReport(const VecmEstimate& e, const VecmTextData& d, const VecmTextModel& m,
                                      bool withVariance) {
  const int k = d.k();
  const int p = m.p;
  const int r = static_cast<int>(e.alpha.cols());
  const int nd = static_cast<int>(e.deterministic.cols());
  const int h = e.regressors;
  std::string s = kEnd;
  s += std::string("ML estimation results for the VECM:") + kEnd + "Parameter names:" + kEnd;
  if (p == 2) s += std::string("Elements of the matrix A: A(i,j)") + kEnd;
  if (p == 3) s += std::string("Elements of the matrix A(k): A(i,j,k), k=1,2") + kEnd;
  if (p > 3) s += "Elements of the matrix A(k): A(i,j,k), k=1,..," + I(p - 1) + kEnd;
  s += r < 2 ? "Components of the vector a: a(i)" : "Elements of the matrix a: a(i,j)";
  s += kEnd;
  if (nd > 0) s += nd < 2 ? "Components of the vector c: c(i)" : "Elements of the matrix C: c(i,j)";
  s += std::string(kEnd) + kEnd;

  // The cells of every parameter, equation by equation in the order of theta.
  std::vector<std::array<std::string, 3>> cells;
  // The variance is that of sqrt(n) times the estimates, so each t-value takes this factor.
  const double rootN = std::sqrt(static_cast<double>(e.n));
  for (int i = 1; i <= k; ++i) {
    std::vector<std::string> labels;
    // The labels run by lag, then by series within the lag, then through a and the deterministic
    // terms. This order has to stay that of theta, or names would stand beside the wrong
    // estimates. For p = 1 the loop adds nothing.
    for (int lag = 1; lag <= p - 1; ++lag)
      for (int j = 1; j <= k; ++j)
        labels.push_back(p == 2 ? "A(" + I(i) + "," + I(j) + ")" : "A(" + I(i) + "," + I(j) + "," + I(lag) + ")");
    for (int j = 1; j <= r; ++j) labels.push_back(r == 1 ? "a(" + I(i) + ")" : "a(" + I(i) + "," + I(j) + ")");
    for (int j = 1; j <= nd; ++j) labels.push_back(nd == 1 ? "c(" + I(i) + ")" : "c(" + I(i) + "," + I(j) + ")");
    for (const std::string& label : labels) {
      // The number of cells made so far is the parameter's index in theta, which holds as long as
      // each label adds exactly one entry.
      const auto at = static_cast<Eigen::Index>(cells.size());
      const double est = e.theta(at);
      std::array<std::string, 3> c{label, Trimmed(FormatNumFourSignificant(est, "############0.000000")), ""};
      if (withVariance) {
        const double v = e.variance(at, at);
        // Without a positive variance no t-value exists, and a dash is shown. Otherwise n = 100,
        // an estimate of 0.3 and a variance of 2.25 give 10 * 0.3 / 1.5 = 2.00.
        if (v > 0) {
          const double t = rootN * est / std::sqrt(v);
          c[2] =
              Trimmed(FormatNum(t, "########0.00")) + " [" + FormatNum(NormalTwoSidedP(std::abs(t)), "0.00000") + "]";
        } else {
          c[2] = "-";
        }
      }
      cells.push_back(std::move(c));
    }
  }
  const std::array<std::string, 3> head{"Parameter", "ML estimate", "t-value [p-value]"};
  // The widths start from the headings and grow with the cells of all equations, so the columns
  // are the same in each equation's table.
  std::array<size_t, 3> w{head[0].size(), head[1].size(), head[2].size()};
  for (const auto& c : cells)
    for (size_t j = 0; j < 3; ++j)
      if (j < 2 || withVariance) w[j] = std::max(w[j], c[j].size());
  // Refers to the widths w, so it is called after they are final. Trimming removes the blank left
  // at the end when there is no third column.
  const auto line = [&](const std::array<std::string, 3>& c) {
    std::string l = PadRight(c[0], w[0]) + " " + PadLeft(c[1], w[1]) + " " + (withVariance ? PadLeft(c[2], w[2]) : "");
    return Trimmed(l);
  };
  VecmEstimatesText out;
  for (const auto& c : cells) out.rowLines.push_back(line(c));
  const auto summary = [](const std::string& caption, const std::string& value) {
    return PadRight(caption, 11) + PadLeft(value, 11) + kEnd;
  };
  for (int i = 0; i < k; ++i) {
    s += kEnd;
    s += "Equation" + NumToText(i + 1) + ": DIF1[" + d.names[static_cast<size_t>(i)] + "]" + kEnd;
    s += line(head) + kEnd;
    for (int j = 0; j < h; ++j)
      s += out.rowLines[static_cast<size_t>(i) * static_cast<size_t>(h) + static_cast<size_t>(j)] + kEnd;
    s += kEnd;
    // The divisor is n less the regressors of one equation, so n must exceed h. The R-square below
    // likewise needs a total sum of squares above zero.
    s += summary("s.e.:", FormatNum(std::sqrt(e.ssr(i) / (e.n - h)), "0.00000E+00"));
    s += summary("R-Square:", FormatNum(1 - e.ssr(i) / e.tss(i), "0.0000"));
    s += summary("n:", FormatNum(e.n, "########0"));
  }
  // Both notes explain the t-values, so they are left out along with them.
  if (withVariance) {
    s += std::string(kEnd) + "[The p-values are two-sided and based on the normal approximation]" + kEnd;
    // Omega divides by n, and so the standard errors behind the t-values.
    s += "[The t-values' standard errors divide the residual sums of squares by n;" + std::string(kEnd) +
         " each s.e. above divides by n - " + Whole(h) + "]" + kEnd;
  }
  s += kEnd;
  s += MatrixText(e.omega, k, k, "ML estimate of the variance matrix of U(t):");
  s += kEnd;
  // Comes after the parameter tables to show what the coefficients in a multiply: each term is one
  // column of b applied to the lagged levels.
  s += ErrorCorrectionTerms(d, m, e.beta);
  s += kEnd;
  out.text = std::move(s);
  return out;
}

}  // namespace tav
