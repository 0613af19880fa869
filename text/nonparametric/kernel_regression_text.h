#pragma once
// The texts of the kernel regression program: the summary of each X
// variable with its distribution type (a variable is discrete when every
// available value is whole and its range is at most 100), the summary that
// opens the bandwidth options, and the lines of a fit compared with least
// squares. Every line ends with CR LF.
#include <string>
#include <vector>

#include "num/nonparametric/kernel_fit.h"

namespace tav {

struct KernelXSummary {
  std::string name;
  double count = 0, minimum = 0, maximum = 0, mean = 0;
  bool discrete = false;
};

// The values of one X over the chosen observations; a value equal to a
// missing code other than 0 is left out.
KernelXSummary SummariseKernelX(const std::string& name, const std::vector<double>& values, double missingCode);

// The variables form's text: a block per X, "X = " with one X and "X(j) = "
// with two (then an empty line after every block); the distribution type
// only for more than one available value.
std::string KernelXSummaryText(const std::vector<KernelXSummary>& xs);
// The SMINK regression program's variant: a block for Y ("Y = ") before
// those of the X, over the complete observations only.
std::string KernelVariablesSummaryText(const KernelXSummary& y, const std::vector<KernelXSummary>& xs);

// The opening of the bandwidth options: Y, each X with its type and range
// over the complete observations, and the note on the method.
std::string KernelOptionsSummaryText(const std::string& yName, const std::vector<KernelXSummary>& xs);

// The range of c as the bandwidth options write it: one value, or an
// interval and the grid of c values (each value trimmed).
std::string KernelBandwidthChoiceText(double c1, double c2);
std::vector<std::string> KernelBandwidthGridTexts(double c1, double c2, int points);

// The fit lines: the nonparametric standard error and R-square, those of
// least squares, and the cross-validated c after a grid search. A figure
// that cannot be computed (n <= k + 1, a constant Y) is written "NaN".
std::string KernelFitText(const KernelFitFigures& fit);

}  // namespace tav
