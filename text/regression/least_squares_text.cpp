#include "text/regression/least_squares_text.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "num/distributions/distributions.h"
#include "text/core/numtext.h"
#include "text/core/output_text.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"
#include "text/distributions/test_conclusion.h"

namespace tav {
namespace {

constexpr const char* kFloating = "0.0000000000E+00";

// Collects the text and the lines that also go to MODEL.TMP.
class Writer {
 public:
  void Line(const std::string& line = {}) { text_ += line + kCrLf; }
  void Both(const std::string& line = {}) {
    Line(line);
    model_.push_back(line);
  }
  // Wrapped at 72 characters, then one more line break: every wrapped text
  // is followed by an empty line.
  void Wrapped(std::string text) {
    WrapText(text, 72);
    text_ += text + kCrLf;
  }
  void Raw(const std::string& text) { text_ += text; }
  void Model(const std::string& line) { model_.push_back(line); }

  std::string& text() { return text_; }
  std::vector<std::string>& model() { return model_; }

 private:
  std::string text_;
  std::vector<std::string> model_;
};

void TestLines(Writer& w, const TestConclusionLines& lines) {
  w.Line(lines.pLine);
  w.Line(lines.levelLine);
  w.Line(lines.criticalLine);
  w.Line(lines.conclusionLine);
}

// The parameter table: rows 0..k, three lines a row, four columns.
struct Table {
  using Row = std::array<std::array<std::string, 3>, 4>;  // [column][line]
  std::vector<Row> rows;
};

Table ParameterTable(const LeastSquaresResult& r, bool floating) {
  Table t;
  t.rows.push_back({{{"Parameters", "", ""},
                     {"Estimate", "", ""},
                     {"t-value", "(S.E.)", "[p-value]"},
                     {"H.C. t-value", "(H.C. S.E.)", "[H.C. p-value]"}}});
  const ParameterInference classical = r.classical(), robust = r.robust();
  auto tColumn = [&](int i, const ParameterInference& p) -> std::array<std::string, 3> {
    return {Trimmed(FormatNum(p.tValue(i), "#######0.000")),
            "(" + Trimmed(FormatNumFourSignificant(p.standardError(i), "#################0.00000")) + ")",
            "[" + FormatNum(p.pValue(i), "0.00000") + "]"};
  };
  for (int i = 0; i < r.k; ++i) {
    Table::Row row;
    row[0] = {"b(" + Whole(i + 1) + ")", "", ""};
    row[1] = {Trimmed((floating ? FormatNum(r.b(i), kFloating)
                                : FormatNumFourSignificant(r.b(i), "#################0.0000000"))),
              "", ""};
    row[2] = tColumn(i, classical);
    row[3] = tColumn(i, robust);
    t.rows.push_back(row);
  }
  return t;
}

// Column 1 left-aligned, the others right-aligned behind two blanks; each
// width the longest cell of the column over all rows and lines.
std::vector<std::string> TableLines(const Table& t, const LeastSquaresTextOptions& o,
                                    std::vector<std::string>& firstLines) {
  std::array<size_t, 4> width{};
  for (const Table::Row& row : t.rows)
    for (size_t c = 0; c < 4; ++c)
      for (const std::string& cell : row[c]) width[c] = std::max(width[c], cell.size());
  auto cell = [&](const Table::Row& row, size_t c, size_t line) {
    return c == 0 ? PadRight(row[0][line], width[0]) : "  " + PadLeft(row[c][line], width[c]);
  };
  std::vector<std::string> lines;
  for (const Table::Row& row : t.rows) {
    std::string first = cell(row, 0, 0) + cell(row, 1, 0);
    if (o.tValues) first += cell(row, 2, 0);
    if (o.heteroskedasticityConsistent) first += cell(row, 3, 0);
    lines.push_back(first);
    firstLines.push_back(first);
    if (o.tValues) {
      for (size_t line = 1; line < 3; ++line) {
        std::string l = cell(row, 0, line) + cell(row, 1, line) + cell(row, 2, line);
        if (o.heteroskedasticityConsistent) l += cell(row, 3, line);
        lines.push_back(l);
      }
    }
  }
  firstLines.erase(firstLines.begin());  // the heading is no parameter
  return lines;
}

void Notes(Writer& w, const LeastSquaresTextOptions& o) {
  int number = 0;
  auto next = [&] { return Whole(++number) + ": "; };
  if (o.tValues) {
    w.Both("Notes:");
    w.Both(next() + "S.E. = Standard error");
  }
  if (o.heteroskedasticityConsistent) {
    w.Both(next() + "H.C. = Heteroskedasticity Consistent. These t-values and");
    w.Both("   standard errors are based on White's heteroskedasticity");
    w.Both("   consistent variance matrix.");
    // Textbooks print both forms: say which one these are.
    w.Both("   Its middle matrix is divided by n - k, not n (HC1).");
  }
  if (o.tValues) w.Both(next() + "The two-sided p-values are based on the normal approximation.");
  if (number > 0) w.Both();
}

// A value of the summary without trailing zeros and then without a trailing
// point, unless printed in exponent form.
std::string Stripped(const std::string& s) {
  std::string r = s;
  if (r.find('.') == std::string::npos) return r;
  while (!r.empty() && r.back() == '0') r.pop_back();
  if (!r.empty() && r.back() == '.') r.pop_back();
  return r;
}

void Summary(Writer& w, const LeastSquaresResult& r, const LeastSquaresTextOptions& o) {
  const char* pattern = o.floatingPoint ? kFloating : "##############0.00000000";
  // Sums of squares and variances take the squared units of Y: small ones
  // keep four significant digits, in exponent form where the decimals
  // would not show them.
  auto value = [&](double x) {
    if (o.floatingPoint) return Trimmed(FormatNum(x, pattern));
    const std::string s = Trimmed(FormatNumFourSignificant(x, pattern));
    return s.find('E') != std::string::npos ? s : Stripped(s);
  };
  // Without an intercept the fit is measured against zero: the centred
  // R-square of such a model means nothing and may be negative.
  const bool uncentred = !r.hasIntercept();
  const std::array<std::string, 7> values = {
      Trimmed(FormatNum(r.n, "##############0")),
      value(r.s2()),
      value(r.ser()),
      value(r.rss),
      value(uncentred ? r.uncentredTss : r.tss),
      Trimmed(FormatNum(uncentred ? r.uncentredR2() : r.r2(), "0.0000")),
      Trimmed(FormatNum(uncentred ? r.adjustedUncentredR2() : r.adjustedR2(), "0.0000"))};
  size_t width = 1;
  for (const std::string& v : values) width = std::max(width, v.size());
  auto line = [&](const char* label, size_t i) { w.Line(PadRight(label, 44) + " " + PadLeft(values[i], width)); };
  line("Effective sample size (n):", 0);
  line("Variance of the residuals:", 1);
  line("Standard error of the residuals (SER):", 2);
  line("Residual sum of squares (RSS):", 3);
  w.Line("(Also called SSR = Sum of Squared Residuals)");
  if (uncentred) {
    line("Uncentred total sum of squares (TSS):", 4);
    line("Uncentred R-square:", 5);
    line("Adjusted uncentred R-square:", 6);
  } else {
    line("Total sum of squares (TSS):", 4);
    line("R-square:", 5);
    line("Adjusted R-square:", 6);
  }

  w.Line();
  if (uncentred)
    w.Wrapped(
        "The model has no intercept, so R-square is uncentred: 1 - RSS/TSS with TSS the sum of the squares of Y "
        "itself, not of its deviations from the mean.");
  if (r.hasIntercept() && r.k > 1) {
    const double f = r.overallF();
    w.Line("Overall F test: F(" + Whole(r.k - 1) + "," + Whole(r.n - r.k) + ") = " +
           Trimmed((o.floatingPoint ? FormatNum(f, kFloating) : FormatNumSignificant(f, "################0.00"))));
    TestLines(w, WriteFTestConclusion(f, r.k - 1, r.n - r.k));
  } else {
    w.Wrapped(
        "The overall F test requires an intercept and at least one other X variable, and is therefore not "
        "reported.");
  }
}

void DurbinWatson(Writer& w, const LeastSquaresSpecification& spec, const LeastSquaresResult& r,
                  const LeastSquaresTextOptions& o) {
  if (!o.durbinWatson || !spec.timeSeries) return;
  if (r.k > 1) {
    w.Line();
    if (r.hasIntercept()) {
      w.Line("Test for first-order autocorrelation:");
      w.Line("Durbin-Watson test = " + Trimmed(FormatNum(r.dw, "###########0.000000")));
      if (spec.largestYLag >= 1)
        w.Wrapped(
            "WARNING: Because the model contains a lagged dependent variable, the Durbin-Watson test is NOT "
            "valid!");
    } else {
      w.Wrapped("The Durbin-Watson test requires an intercept and is therefore not reported.");
    }
    if (o.userLevel > 0)
      w.Wrapped(
          "REMARK: A better way of testing for autocorrelation is to specify AR errors and then test the null "
          "hypothesis that the AR parameters are zero.");
    w.Line();
  } else if (r.hasIntercept()) {
    w.Line();
    w.Wrapped(
        "The Durbin-Watson test requires an intercept and at least one other X variable, and is therefore not "
        "reported.");
  }
}

void JarqueBera(Writer& w, const LeastSquaresResult& r, const LeastSquaresTextOptions& o) {
  if (!o.jarqueBera) return;
  w.Line();
  w.Line("Jarque-Bera/Kiefer-Salmon test = " + Trimmed(FormatNum(r.jb, "###############0.000000")));
  w.Line("Null hypothesis:   The errors are normally distributed");
  w.Line("Null distribution: Chi-square(2)");
  TestLines(w, WriteTestConclusion(r.jb, 2));
}

void BreuschPagan(Writer& w, const LeastSquaresResult& r, const LeastSquaresTextOptions& o) {
  if (!o.breuschPagan) return;
  w.Line();
  if (r.hasIntercept() && r.k > 1) {
    w.Line("Breusch-Pagan test = " + Trimmed(FormatNum(r.bp, "##########0.000000")));
    // The studentised form gives another number on the same data; which
    // one this is decides how far to trust it when the errors are not normal.
    w.Line("Form: the original one, half the explained sum of squares of the");
    w.Line("regression of u^2/(RSS/n) on the X variables; it assumes normally");
    w.Line("distributed errors. The studentised form, n times the R-square of the");
    w.Line("regression of u^2 on the X variables, does not.");
    w.Line("Null hypothesis:   The errors are homoskedastic");
    w.Line("Null distribution: Chi-square(" + Whole(r.k - 1) + ")");
    TestLines(w, WriteTestConclusion(r.bp, r.k - 1));
  } else if (r.hasIntercept()) {
    w.Wrapped(
        "The Breusch-Pagan test requires an intercept and at least one other X variable. The latter is absent "
        "in your model. Therefore, the Breusch-Pagan test is not reported.");
  } else {
    w.Wrapped(
        "To conduct the Breusch-Pagan test Tavolin requires an intercept, which is absent in your model. "
        "Therefore, the Breusch-Pagan test is not reported.");
  }
}

void InformationCriteria(Writer& w, const LeastSquaresResult& r, const LeastSquaresTextOptions& o) {
  if (o.userLevel <= 1 || r.k <= 0) return;
  w.Line();
  w.Line("Information criteria:");
  const std::array<std::pair<const char*, InformationCriterionKind>, 3> criteria = {
      {{"Akaike:", InformationCriterionKind::Akaike},
       {"Hannan-Quinn:", InformationCriterionKind::HannanQuinn},
       {"Schwarz:", InformationCriterionKind::Schwarz}}};
  std::array<std::string, 3> values;
  size_t width = 0;
  for (size_t j = 0; j < 3; ++j) {
    const double v = InformationCriterion(criteria[j].second, r.n, r.k, r.rss);
    values[j] = Trimmed(FormatNum(v, o.floatingPoint ? kFloating : "######################0.000000000"));
    width = std::max(width, values[j].size());
  }
  for (size_t j = 0; j < 3; ++j) w.Line(PadRight(criteria[j].first, 14) + PadLeft(values[j], width));
}

// Every element in exponent form, trimmed, right-aligned in the width of
// the longest and followed by a blank.
void MatrixLines(Writer& w, const Eigen::MatrixXd& m) {
  std::vector<std::string> cells;
  size_t width = 0;
  for (Eigen::Index i = 0; i < m.rows(); ++i)
    for (Eigen::Index j = 0; j < m.cols(); ++j) {
      cells.push_back(Trimmed(FormatNum(m(i, j), "0.00000000E+00")));
      width = std::max(width, cells.back().size());
    }
  size_t at = 0;
  for (Eigen::Index i = 0; i < m.rows(); ++i) {
    std::string line;
    for (Eigen::Index j = 0; j < m.cols(); ++j) line += PadLeft(cells[at++], width) + " ";
    w.Line(line);
  }
}

void VarianceMatrices(Writer& w, const LeastSquaresSpecification& spec, const LeastSquaresResult& r,
                      const LeastSquaresTextOptions& o) {
  if (!o.multivariate || o.bivariateOnly || r.k == 1 || o.hideVarianceMatrices) return;
  w.Line();
  std::string sentence =
      "If the model is correctly specified, in the sense that the conditional "
      "expectation of the model error U relative to the X variables ";
  sentence +=
      spec.timeSeries ? "and all lagged dependent (Y) variables and lagged X variables equals zero, " : "equals zero, ";
  sentence += "then the OLS parameter estimators b(1),";
  sentence += r.k == 2 ? "b(2)," : "..,b(" + Whole(r.k) + "),";
  sentence +=
      " minus their true values, times the square root of the sample size n, are (asymptotically) jointly normally "
      "distributed with zero mean vector and variance matrix:";
  w.Wrapped(sentence);
  MatrixLines(w, r.V);
  w.Line();
  if (o.heteroskedasticityConsistent) {
    w.Line();
    w.Line("provided that the conditional variance of the model error U is constant");
    w.Line("(U is homoskedastic), or");
    w.Line();
    MatrixLines(w, r.W);
    w.Line();
    w.Line("if the conditional variance of the model error U is not constant");
    w.Line("(U is heteroskedastic).");
  }
}

}  // namespace

std::string ModelEquationText(int k) {
  std::string line1 = "Y = b(1)X(1) ";
  std::string line3 = "E[U|X(1)";
  if (k > 3) {
    line1 += "+.....+ b(" + Whole(k) + ")X(" + Whole(k) + ") ";
    line3 += ",...,X(" + Whole(k) + ")";
  } else {
    for (int i = 2; i <= k; ++i) {
      line1 += "+ b(" + Whole(i) + ")X(" + Whole(i) + ") ";
      line3 += ",X(" + Whole(i) + ")";
    }
  }
  line1 += " + U,";
  line3 += "] = 0.";
  return line1 + kCrLf + "where U is the error term, satisfying" + kCrLf + line3 + kCrLf;
}

LeastSquaresText WriteLeastSquaresResults(const LeastSquaresSpecification& spec, const LeastSquaresResult& r,
                                          const LeastSquaresTextOptions& o) {
  Writer w;
  const std::string equation = ModelEquationText(r.k);
  std::vector<std::string> equationLines;
  for (size_t at = 0; at < equation.size();) {
    const size_t end = equation.find(kCrLf, at);
    equationLines.push_back(equation.substr(at, end - at));
    at = end + 2;
  }

  // MODEL.TMP: the equation between empty lines.
  w.Model("");
  w.Model("Model:");
  for (const std::string& l : equationLines) w.Model(l);
  w.Model("");
  w.Model("");

  w.Raw(kCrLf);
  w.Line("Model:");
  w.Raw(equation);
  w.Line();
  w.Line();
  w.Line("OLS estimation results");

  LeastSquaresText out;
  for (const std::string& line : TableLines(ParameterTable(r, o.floatingPoint), o, out.parameterLabels)) w.Both(line);

  w.Line();
  Notes(w, o);
  if (o.tValues)
    Summary(w, r, o);
  else
    w.Line("Effective sample size (n) = " + Trimmed(FormatNum(r.n, "##############0")));
  DurbinWatson(w, spec, r, o);
  JarqueBera(w, r, o);
  BreuschPagan(w, r, o);
  InformationCriteria(w, r, o);
  VarianceMatrices(w, spec, r, o);

  out.text = std::move(w.text());
  out.modelLines = std::move(w.model());
  return out;
}

std::string MulticollinearityText() {
  return kCrLf + "OOPS:" + kCrLf + "The X variables are multicollinear, i.e., there exists a" + kCrLf +
         "(near-)exact linear relationship among the X variables." + kCrLf + "Respecify your model!";
}

std::string MulticollinearityTitle() { return " Attempt to invert a singular matrix!"; }
std::string SumsOverflowTitle() { return " The sums of squares exceed the range of the numbers!"; }

std::string SumsOverflowText(bool inY) {
  if (inY)
    return kCrLf + "OOPS:" + kCrLf + "The sums of squares cannot be computed: the values of Y are" + kCrLf +
           "too large for the numbers the program works in (their squares" + kCrLf +
           "exceed 1E+308). The X variables are not multicollinear." + kCrLf +
           "Divide Y by a power of ten and estimate again!";
  return kCrLf + "OOPS:" + kCrLf + "The sums of squares cannot be computed: the values of the X" + kCrLf +
         "variables are too large for the numbers the program works in" + kCrLf + "(their squares exceed 1E+308)." +
         kCrLf + "Divide the large X variables by a power of ten and estimate again!";
}

std::string NearMulticollinearityText() {
  return kCrLf + "WARNING:" + kCrLf + "The X variables are near-multicollinear (because the smallest" + kCrLf +
         "eigenvalue of the matrix (1/n)X'X is positive but < 0.00001)." + kCrLf +
         "This means that there exists an almost exact linear relationship" + kCrLf +
         "among the X variables. Therefore, the estimation results below" + kCrLf + "may be unreliable. " + kCrLf;
}

}  // namespace tav
