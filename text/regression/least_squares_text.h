#pragma once
// The results text of the least-squares program: the model equation, the
// parameter table with classical and heteroskedasticity-consistent t-values,
// the notes, the summary statistics, the overall F test, the Durbin-Watson,
// Jarque-Bera and Breusch-Pagan tests, the information criteria and the
// variance matrices; which blocks appear follows the user's feature
// switches and the model's shape. Also the lines the program appends to
// MODEL.TMP and the parameter labels of WALDT.TMP, which repeat the table.
//
// Numbers go through FormatNum and NumToText only, so the text has "." as
// its decimal mark whatever the locale. Lines end in CR LF.
#include <string>
#include <vector>

#include "num/regression/least_squares.h"

namespace tav {

// The feature switches of Global.var that shape the text (item N of the
// level switches), and the two check boxes of the model summary.
struct LeastSquaresTextOptions {
  int userLevel = 3;                         // item 1: 0 novice .. 3 research
  bool bivariateOnly = false;                // item 3: no variance matrices
  bool tValues = true;                       // item 4: t-values, notes, summary statistics, F test
  bool multivariate = true;                  // item 6: without it no variance matrices
  bool durbinWatson = true;                  // item 8
  bool heteroskedasticityConsistent = true;  // item 10: H.C. columns, note and matrix
  bool breuschPagan = true;                  // item 11
  bool jarqueBera = true;                    // item 12
  bool floatingPoint = false;                // "Display the estimation results in floating point notation"
  bool hideVarianceMatrices = true;          // "Do not display variance matrices in output" (set at start)
};

struct [[nodiscard]] LeastSquaresText {
  std::string text;                          // appended to the text box, from its first line break on
  std::vector<std::string> modelLines;       // appended to MODEL.TMP, one line each
  std::vector<std::string> parameterLabels;  // the first table line of each parameter: WALDT.TMP's labels
};

// For a successful estimation (result.status Success); the inputs
// give the data's kind (timeSeries) and the largest lag of y.
LeastSquaresText WriteLeastSquaresResults(const LeastSquaresSpecification& spec, const LeastSquaresResult& result,
                                          const LeastSquaresTextOptions& options);

// The three lines of the model equation for k regressors, each ending in
// CR LF: "Y = b(1)X(1) + b(2)X(2)  + U," and so on.
std::string ModelEquationText(int k);

// What the program appends to the model summary when the estimation failed
// with a singular moment matrix, and when the smallest eigenvalue of X'X/n
// lies below 0.00001 (before the results).
std::string MulticollinearityText();
// The sums of squares beyond the numbers the program works in: the values
// of Y (inY) or of the X variables are too large, whatever their relations.
std::string SumsOverflowText(bool inY);
// The model form's title over each of those two texts.
std::string MulticollinearityTitle();
std::string SumsOverflowTitle();
std::string NearMulticollinearityText();
// The smallest eigenvalue below which NearMulticollinearityText is shown.
inline constexpr double kNearMulticollinearityBound = 0.00001;

}  // namespace tav
