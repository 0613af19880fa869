#pragma once
// The texts of the co-trending program: the description of the test, the
// rank test's results, the co-trending vectors and common-trend
// decompositions for the chosen rank, the report of a restriction test, the
// trend relations, and the legends of the plots. Every line ends in CR LF.
// Columns that a number outgrows are widened, never cut, so a statistic of
// 1E+08 or a long negative coefficient is shown whole.
#include <Eigen/Core>
#include <string>
#include <vector>

#include "num/cotrending/cotrending.h"

namespace tav {

// The explanation shown before the test: the references, the selection's
// description, the matrices and the sample size n.
std::string CotrendingDescriptionText(const std::string& selectionText, int n);
inline constexpr const char* kCotrendingSampleTooSmall = "Sample size is too small to conduct the test!";
// "Chosen options: alpha = .5 (m = 7) and x(t) is the demeaned vector z(t)."
std::string CotrendingOptionsLine(double alpha, int m, bool detrended);
// The matrices, eigenvalues, eigenvectors, tests and the conclusion (the
// last line without its line end).
std::string CotrendingResultsText(const CotrendingAnalysis& a, const std::vector<std::string>& names);
// Why the analysis stopped, for a failed one.
std::string CotrendingFailureText(const CotrendingAnalysis& a, const std::vector<std::string>& names);

// Appended to the results for the chosen r: the conclusion, and for
// 0 < r < k the standardized co-trending vectors and both decompositions.
std::string ChosenRankText(const CotrendingAnalysis& a, int r, const std::vector<std::string>& names);

// The restriction form: the estimated vectors with the names (and the same
// numbers alone, as the box the user edits into H), and the hypothesis.
struct RestrictionFormTexts {
  std::string vectors;   // with the names and the null hypothesis
  std::string editable;  // the numbers alone, a line a series
};
RestrictionFormTexts RestrictionFormText(const CotrendingAnalysis& a, int r, const std::vector<std::string>& names);

// The text the user typed, read as H: k lines of s numbers each (blank
// lines and blanks around numbers do not count). The message is empty when H
// was read.
struct CotrendingRestrictionReading {
  Eigen::MatrixXd H;
  std::string message;
};
CotrendingRestrictionReading ReadCotrendingRestriction(const std::string& text, int k, int r);
// "H:" and its rows.
std::string RestrictionMatrixText(const Eigen::MatrixXd& H);
// The report a completed test adds to the results text (starting with a
// line end), and the lines shown under H on the form.
std::string RestrictionReportText(const Eigen::MatrixXd& H, const RestrictionTest& t);
std::string RestrictionDecisionText(const RestrictionTest& t);
std::string RestrictionFailureText(const RestrictionTest& t);

// The relation form: the vectors and what the user is to pick.
struct RelationFormTexts {
  std::string text;
  std::string instruction;
};
RelationFormTexts RelationFormText(const CotrendingAnalysis& a, int r, const std::vector<std::string>& names);
inline constexpr const char* kRelationSingular = "This selection is not possible, due to singularity. ";
std::string RelationsText(const TrendRelations& rel, const std::vector<std::string>& names);
// The right-hand side of relation j for the plot legend: "0.5000xB-1.2500xC".
std::string RelationLegend(const TrendRelations& rel, int j, const std::vector<std::string>& names);
// The common-trend part of series s for the plot legend.
std::string CommonTrendLegend(const Eigen::MatrixXd& vectorsM2, int r, int s);

// A name as the plots show it: trimmed, and beyond 50 characters its first
// 48 and "..".
std::string PlotSeriesName(const std::string& name);
// The axis number of the plots: four decimals at most, no zero before the point.
std::string PlotAxisNumber(double v);

}  // namespace tav
