// The results texts of the estimators on their reference data as given and in
// other units (the series times 0.0001, 0.001 and 1000): every figure they
// print in the data's units (estimates, standard errors, sums of squares,
// variances, variance matrices, LAD/n) keeps at least four significant
// digits, as a series kept in other units needs them; a fixed number of
// decimals that shows "0" or "0.00000001" hides the statistic.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "num/quantile/quantile_regression.h"
#include "num/regression/least_squares.h"
#include "num/regression/two_stage_least_squares.h"
#include "tests/num/regression/reference_models.h"
#include "tests/num/selection/selection_reference.h"
#include "text/core/text_lines.h"
#include "text/quantile/quantile_text.h"
#include "text/regression/least_squares_text.h"
#include "text/regression/two_stage_least_squares_text.h"
#include "text/selection/selection_text.h"

namespace tav {
namespace {

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  std::string w;
  while (in >> w) words.push_back(w);
  return words;
}

std::string Unbracketed(std::string w) {
  while (!w.empty() && (w.front() == '(' || w.front() == '[')) w.erase(w.begin());
  while (!w.empty() && (w.back() == ')' || w.back() == ']')) w.pop_back();
  return w;
}

// The last word of the line that starts with label.
std::string After(const std::vector<std::string>& lines, const std::string& label) {
  for (const std::string& l : lines)
    if (l.rfind(label, 0) == 0) {
      const std::vector<std::string> w = Words(l.substr(label.size()));
      return w.empty() ? "" : w.back();
    }
  ADD_FAILURE() << "no line " << label;
  return "";
}

// Every word of the lines after the one that starts with `header`, up to
// the first empty line (after the first line of numbers).
std::vector<std::string> Block(const std::vector<std::string>& lines, const std::string& header) {
  std::vector<std::string> words;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind(header, 0) != 0) continue;
    for (size_t j = i + 1; j < lines.size(); ++j) {
      if (Words(lines[j]).empty()) {
        if (words.empty()) continue;
        return words;
      }
      for (const std::string& w : Words(lines[j])) words.push_back(w);
    }
    return words;
  }
  ADD_FAILURE() << "no block " << header;
  return words;
}

// The significant digits a figure shows: those from its first digit other
// than 0 to its last, in the mantissa; 0 for a zero.
int SignificantDigits(const std::string& figure) {
  int digits = 0;
  bool lead = false;
  for (const char c : figure) {
    if (c == 'E' || c == 'e') break;
    if (c < '0' || c > '9') continue;
    lead = lead || c != '0';
    digits += lead ? 1 : 0;
  }
  return digits;
}

// What one program prints in the data's units, at one scale.
struct PrintedFigures {
  std::string text;
  std::vector<std::string> figures;
};

PrintedFigures Linfit(double scale) {
  const LeastSquaresSpecification spec = test::LeastSquaresCrossSectionModel(scale);
  const LeastSquaresResult e = EstimateLeastSquares(spec);
  EXPECT_EQ(e.status, NumericStatus::Success);
  LeastSquaresTextOptions o;
  o.hideVarianceMatrices = false;
  PrintedFigures p{WriteLeastSquaresResults(spec, e, o).text, {}};
  const std::vector<std::string> lines = SplitResultLines(p.text);
  for (const char* label : {"Variance of the residuals:", "Standard error of the residuals (SER):",
                            "Residual sum of squares (RSS):", "Total sum of squares (TSS):"})
    p.figures.push_back(After(lines, label));
  // The table: each parameter's estimate, and the line of its two standard
  // errors in parentheses.
  for (const std::string& l : lines) {
    const std::vector<std::string> w = Words(l);
    if (w.size() == 4 && w[0].rfind("b(", 0) == 0) p.figures.push_back(w[1]);
    if (w.size() == 2 && w[0].front() == '(' && w[0] != "(S.E.)") {
      p.figures.push_back(Unbracketed(w[0]));
      p.figures.push_back(Unbracketed(w[1]));
    }
  }
  for (const std::string& figure : Block(lines, "variance matrix:")) p.figures.push_back(figure);
  return p;
}

PrintedFigures Ivfit(double scale) {
  TwoStageLeastSquaresSpecification s = test::TwoStageReferenceModel();
  s.y *= scale;
  s.X.leftCols(s.X.cols() - 1) *= scale;
  s.Z.leftCols(s.Z.cols() - 1) *= scale;
  const TwoStageLeastSquaresResult e = EstimateTwoStageLeastSquares(s);
  EXPECT_EQ(e.status, NumericStatus::Success);
  const TwoStageLeastSquaresText t = WriteTwoStageLeastSquaresResults(s, e);
  PrintedFigures p{t.table + t.rest, {}};
  const std::vector<std::string> lines = SplitResultLines(p.text);
  for (const char* label :
       {"Standard error of the residuals =", "Residual sum of squares (RSS) =", "Total sum of squares (TSS) ="})
    p.figures.push_back(After(lines, label));
  for (const std::string& figure : Block(lines, "and variance matrix:")) p.figures.push_back(figure);
  // The estimates: the second word of the table's odd lines.
  for (const std::string& l : SplitResultLines(t.table))
    if (const std::vector<std::string> w = Words(l); w.size() == 3 && w[0] != "Variables") p.figures.push_back(w[1]);
  return p;
}

PrintedFigures Quantile(double scale) {
  const QuantileRegressionResult e = EstimateQuantileRegression(test::QuantileReferenceModel(scale));
  EXPECT_EQ(e.status, NumericStatus::Success);
  QuantileTextInputs in;
  in.regressorNames = {"x1", "x2", "x3", "1"};
  in.showVarianceMatrix = true;
  PrintedFigures p{WriteQuantileResults(e, in).text, {}};
  const std::vector<std::string> lines = SplitResultLines(p.text);
  p.figures.push_back(After(lines, "LAD/n ="));
  for (const std::string& figure : Block(lines, "of the estimated and true b:")) p.figures.push_back(figure);
  for (const std::string& l : lines)
    if (const size_t at = l.find(") = "); l.rfind("X(", 0) == 0 && at != std::string::npos) {
      const size_t b = l.find(" = ", l.find("b("));
      p.figures.push_back(Words(l.substr(b + 3)).at(0));
    }
  return p;
}

// The outcome's coefficients and s take its units; the selection's and r
// do not.
PrintedFigures Selfit(double scale) {
  const test::SelectionReferenceMaximum m = test::SelectionAtTheReferenceMaximum(scale);
  EXPECT_EQ(m.information.status, NumericStatus::Success);
  FimlResultsInputs in;
  in.names = SelectionParameterNames(2, 3);
  in.theta = m.theta;
  in.V = m.information.V;
  in.n = static_cast<double>(m.data.n());
  in.bounds.assign(7, BoundSide::Interior);
  PrintedFigures p{WriteFimlResults(in).text, {}};
  for (const std::string& l : SplitResultLines(p.text))
    if (const std::vector<std::string> w = Words(l); w.size() == 4 && (w[0].rfind("b(", 0) == 0 || w[0] == "s"))
      p.figures.push_back(w[1]);
  return p;
}

TEST(ScaledUnits, PrintedFiguresInTheDataUnitsKeepFourDigits) {
  const struct {
    const char* program;
    std::function<PrintedFigures(double)> run;
    size_t figures;  // how many each text prints
  } programs[] = {
      {"LINFIT", Linfit, 32},
      {"IVFIT", Ivfit, 15},
      {"QUANTILE", Quantile, 21},
      {"SELFIT", Selfit, 3},
  };
  for (const auto& program : programs) {
    SCOPED_TRACE(program.program);
    for (const double scale : {0.0001, 0.001, 1.0, 1000.0}) {
      SCOPED_TRACE(scale);
      const PrintedFigures p = program.run(scale);
      EXPECT_EQ(p.figures.size(), program.figures) << p.text;
      for (const std::string& figure : p.figures) EXPECT_GE(SignificantDigits(figure), 4) << figure << "\n" << p.text;
    }
  }
}

}  // namespace
}  // namespace tav
