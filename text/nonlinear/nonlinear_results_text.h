#pragma once
// The result texts of the three nonlinear estimations (maximum likelihood,
// nonlinear least squares, GMM) and the texts that explain why one could not
// be completed. Lines end in CR LF; sentences are wrapped at 75 characters.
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

// The sentence on the simplex method for the mode ("OPTLIK", "TREATMENT",
// "CURVFIT", "CURVMOM") and the citation of the algorithm, wrapped; the
// citation's last line has no line end.
std::string SimplexMethodNote(std::string_view mode, int width);

// "b(i)".
std::string ParameterLabel(int i);

// One cell: its two lines.
using TableCell = std::array<std::string, 2>;
// Rows of cells (row 0 the header) laid out: two lines a row.
std::vector<std::string> LayOutResultTable(const std::vector<std::vector<TableCell>>& rows);

struct NonlinearResultText {
  bool ok = true;
  std::string text;                     // the results text (ok)
  std::vector<std::string> modelLines;  // the table's lines, for MODEL.TMP
  std::vector<std::string> labels;      // WALDT.TMP: first table line of each parameter
  std::string failure;                  // not ok: what explains the failure
};

struct LikelihoodTextInputs {
  std::string mode = "OPTLIK";
  Eigen::VectorXd b;
  Eigen::MatrixXd V;  // variance matrix of sqrt(n)(b - b0)
  double n = 0;
  double logLikelihood = 0;
  bool floatingPoint = false;
  bool showVariance = false;
};
NonlinearResultText WriteMaximumLikelihoodResults(const LikelihoodTextInputs& in);
// The block of the three criteria, four lines.
std::string InformationCriteriaText(double logLikelihood, double n, double k, bool floatingPoint);

struct LeastSquaresTextInputs {
  Eigen::VectorXd b;
  Eigen::MatrixXd V, H;  // standard and heteroskedasticity-consistent
  Eigen::MatrixXd A;     // the average outer product, shown when a t-value fails
  double n = 0;
  double rss = 0;
  double tss = 0;
  double s2 = 0;
  bool timeSeries = false;
  bool floatingPoint = false;
  bool showVariance = false;
};
NonlinearResultText WriteNonlinearLeastSquaresResults(const LeastSquaresTextInputs& in);

struct GmmTextInputs {
  Eigen::VectorXd b;
  Eigen::MatrixXd V;
  double n = 0;
  double objective = 0;  // Q as the solution shows it
  int moments = 0;       // m
  bool floatingPoint = false;
  bool showVariance = false;
};
NonlinearResultText WriteGmmResults(const GmmTextInputs& in);

// The explanations of a failed variance matrix: the average outer product M
// of the derivatives cannot be inverted; or its inverse has a diagonal entry
// at `position` (from 1) not above 0 ("based on" when the matrix shown is
// built from the inverse rather than being it).
std::string SingularOuterProductText(const Eigen::MatrixXd& M);
std::string NonPositiveVarianceText(const Eigen::MatrixXd& inverse, int position, const Eigen::MatrixXd& M);
// GMM: the outer product A of the moments cannot be inverted.
std::string SingularMomentProductText(const Eigen::MatrixXd& A);

}  // namespace tav
