#pragma once
// The texts of NPLINK, the nonparametric cointegration analysis of two to
// ten series: the introduction with its advice, and the session text of the
// test, the cointegrating vectors and the tests of restrictions on them.
#include <Eigen/Core>
#include <string>
#include <vector>

#include "num/unitroot/nonparametric_cointegration.h"

namespace tav {

// Whether every series is a moving average over one year, as the variable
// transformations name it (MA4[ for quarterly data, MA12[ for monthly):
// seasonal drift would otherwise take the test's power. Data without
// seasons (cross-section, annual) need no such average.
bool NamesAreYearAverages(const std::vector<std::string>& names, int dataType, int periodsPerYear);

// The introduction of the options form: the method, the selected series
// (the selection's summary), the role of c and of the standardization, and,
// where the series are seasonal, the advice to average them over the year.
std::string NplinkIntroductionText(const std::string& selectionSummary, bool seasonalAdvice);

// The text of the test below the session text: the standardization note,
// the heading, the tests of each series alone with the warning, the
// matrices of every m the tests use, the tests of r and the estimate of r.
std::string NplinkTestText(const NonparametricTestResult& result, const std::vector<std::string>& names,
                           bool standardized);

// The cointegrating vectors for r (1 to n - 1), after the conclusion line:
// all generalized eigenvectors, then the standardized vectors of the r
// smallest eigenvalues, one line a series.
std::string NplinkVectorsText(const CointegratingVectorsResult& vectors, int r, const std::vector<std::string>& names,
                              double c);

// The report box of a test of restrictions before H is given: the vectors,
// their note and the null hypothesis.
std::string RestrictionIntroductionText(const Eigen::MatrixXd& vectors, const std::vector<std::string>& names,
                                        double c);
// The vectors as the box for H shows them: one line a series, r numbers.
std::string RestrictionMatrixEntry(const Eigen::MatrixXd& vectors);
// The report of a test of H: the hypothesis, H and the lambda-max and
// trace tests at 20, 10 and 5 %.
std::string RestrictionReportText(const RestrictionTestResult& result, const Eigen::MatrixXd& H);

}  // namespace tav
