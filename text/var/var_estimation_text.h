#pragma once
// The report of one step of a VAR estimation, laid out for a fixed-pitch
// font: per equation its coefficients with t- and p-values, its standard
// error, R-square and n; the error variance and its factor L; after the
// maximum likelihood step the elements of L with their t- and p-values and
// the log-likelihood. Lines end in CR LF. A coefficient's result line is
// also its label in WALDT.TMP, so the Wald tests list what the report shows.
#include <Eigen/Core>
#include <string>
#include <vector>

#include "num/var/var_estimation.h"

namespace tav {

struct VarReportNames {
  std::vector<std::string> series;                   // m
  std::vector<std::vector<std::string>> regressors;  // per equation, k_i
};

enum class VarStepKind { Ols, Sur };

// The 66-character result line of every coefficient, in system order:
// "x(i,k) = name" in 41 characters (a name that would make it longer than
// 40 is cut to 38 characters and ".. "), the estimate in 15, the t-value in 10.
std::vector<std::string> VarCoefficientLines(const VarReportNames& names, const VarEstimate& e, double n);

// The report of a least-squares step, or of SUR step round (1 for the
// first): the model text, a title, the equations and the error variance,
// then the factor L. The text of the step before is not part of it.
std::string VarEstimatesText(const std::string& modelText, const VarReportNames& names, const VarEstimate& e, double n,
                             VarStepKind kind, int round);
// The same with the step's VarCoefficientLines, which the step also hands
// over as the Wald labels, made once.
std::string VarEstimatesText(const std::string& modelText, const VarReportNames& names, const VarEstimate& e, double n,
                             VarStepKind kind, int round, const std::vector<std::string>& lines);
// "= LL', where L =" and L row by row.
std::string VarFactorText(const Eigen::MatrixXd& L);
// How much L changed in the last SUR step.
std::string VarConvergenceText(double change);

// The label of element L(i, j) (from 1) in WALDT.TMP after the maximum
// likelihood step: "L(i,j)" in 41 characters, the element in 15, its t-value in 10.
std::string VarFactorElementLabel(int i, int j, double element, double tValue);
std::vector<std::string> VarFactorElementLabels(const VarFimlVariance& f, double n);
// The elements of L with their t- and p-values, and the log-likelihood.
std::string VarFimlText(const VarFimlVariance& f, double n, int m);

}  // namespace tav
