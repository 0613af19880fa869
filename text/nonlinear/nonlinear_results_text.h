#pragma once
// The result texts of the three nonlinear estimations (maximum likelihood,
// nonlinear least squares, GMM), their progress, and the texts that explain
// why one could not be completed. Lines end in CR LF; sentences are wrapped at 75 characters.
//
// A results table has a header row and one row per parameter, each of two
// lines; the first column is left-aligned, the others right-aligned, one
// blank between columns, every column as wide as its widest cell. Its lines
// go into the session text and MODEL.TMP; the first line of each parameter's
// row is that parameter's label in WALDT.TMP (it begins with "b(i)").
#include <Eigen/Core>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "num/nonlinear/nonlinear_estimate.h"

namespace tav {

// Appends the text in lines of at most width characters, broken at the last
// blank that fits (inside a word when none does); each full line gets CR LF,
// the last piece none. Blanks around the pieces are dropped; CR and LF count
// as ordinary characters.
void AppendWrappedText(std::string& box, std::string_view text, int width);

// What the rows of a matrix stand for, in the note on rows that are zero.
enum class MatrixRowSubject { Parameters, Moments };

// The note on the rows of M that are entirely zero, between two pairs of
// line ends, wrapped at 70; empty when no row is zero. Parameter rows are
// named b(i); moment rows by their number.
std::string ZeroRowNote(const Eigen::MatrixXd& M, MatrixRowSubject subject);

// The sentence on the simplex method for the objective (the log-likelihood
// maximised, RSS or the GMM objective minimised) and the citation of the
// algorithm, wrapped; the citation's last line has no line end.
std::string SimplexMethodNote(ObjectiveMode mode, int width);

// "b(i)".
std::string ParameterLabel(int i);

// One cell: its two lines.
using TableCell = std::array<std::string, 2>;
// Rows of cells (row 0 the header) laid out: two lines a row.
std::vector<std::string> LayOutResultTable(const std::vector<std::vector<TableCell>>& rows);

struct NonlinearResultText {
  std::string text;                     // the results text
  std::vector<std::string> modelLines;  // the table's lines, for MODEL.TMP
  std::vector<std::string> labels;      // WALDT.TMP: first table line of each parameter
};

struct NonlinearTextOptions {
  bool floatingPoint = false;  // estimates and criteria in exponent form
  bool showVariance = false;   // the variance matrices and the sentence on them
  bool timeSeries = false;     // least squares: the wording of that sentence
};

// The results text of a successful estimate, by its mode. An estimate on a
// bound shows "lower bound" or "upper bound" in place of its t-values and
// p-values, and a sequence that did not converge, or that ended on a bound,
// is said to have done so above the table.
NonlinearResultText WriteNonlinearResults(const NonlinearEstimate& r, const NonlinearTextOptions& options);
NonlinearResultText WriteMaximumLikelihoodResults(const NonlinearEstimate& r, const NonlinearTextOptions& options);
NonlinearResultText WriteNonlinearLeastSquaresResults(const NonlinearEstimate& r, const NonlinearTextOptions& options);
NonlinearResultText WriteGmmResults(const NonlinearEstimate& r, const NonlinearTextOptions& options);
// The block of the three criteria, four lines.
std::string InformationCriteriaText(double logLikelihood, double n, double k, bool floatingPoint);

// The title of the results: " SIMPLEX procedure successfully completed"
// for a converged sequence whose estimates are all interior; otherwise a
// warning that says why the solution is not an optimum.
std::string EstimateEndingTitle(const NonlinearEstimate& r);
// The estimates on a bound of their intervals: "b(2)", "b(2) and b(4)",
// "b(1), b(2) and b(4)"; empty when all are interior.
std::string BoundParameterNames(const NonlinearEstimate& r);
// The parameters of the indices (from 0) named so.
std::string ParameterNames(const std::vector<size_t>& indices);
// The paragraph above the results table that says the same; empty for a
// converged interior estimate.
std::string EstimateEndingNote(const NonlinearEstimate& r);
// The same with the estimates on a bound named as given, and what the user
// can do about them in place of widening the bounds.
std::string EstimateEndingNote(const NonlinearEstimate& r, const std::string& boundNames,
                               const std::string& boundAdvice);

// What the estimation adds to the progress box, step by step, up to
// "Making output: " (or the step that failed, with the explanation of the
// failure). A failure of the model's evaluation replaces the box's text.
// seriesFile: the hand-over file named when the series do not fit.
struct NonlinearProgressText {
  std::string text;
  bool replaces = false;
};
// With `singularHereOnly` a singular outer product is the solution's, not
// the model's (SimplexSequenceResult::singularHereOnly): the text says so
// instead of asking for another model.
NonlinearProgressText WriteNonlinearProgress(const NonlinearEstimate& r, std::string_view seriesFile,
                                             bool singularHereOnly = false);
// The progress after a hand-over file of the model's series could not be read.
std::string SeriesFailureText(std::string_view file);

// The explanations of a failed variance matrix: the average outer product M
// of the derivatives cannot be inverted; or its inverse has a diagonal entry
// at `position` (from 1) not above 0 ("based on" when the matrix shown is
// built from the inverse rather than being it).
std::string SingularOuterProductText(const Eigen::MatrixXd& M, bool singularHereOnly = false);
std::string NonPositiveVarianceText(const Eigen::MatrixXd& inverse, int position, const Eigen::MatrixXd& M);
// GMM: the outer product A of the moments cannot be inverted.
std::string SingularMomentProductText(const Eigen::MatrixXd& A);

}  // namespace tav
