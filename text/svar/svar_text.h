#pragma once
// The texts of the structural VAR A u = C e, laid out for a fixed-pitch
// font, lines ending in CR LF: the structural equations with their t- and
// p-values, the labels its Wald hand-over files carry, the check of B'B
// against Var(u)^-1, the offer of the two variance methods and the report
// of a simplex run.
#include <Eigen/Core>
#include <span>
#include <string>
#include <vector>

#include "num/svar/structural_estimation.h"

namespace tav {

// Where the variances of the structural parameters come from: the
// distribution of L (the moment solution, which ignores overidentifying
// restrictions) or the likelihood at the simplex estimate.
enum class StructuralVarianceMethod { FromL, Likelihood };

// Each equation's error as the combination of the other errors and its own
// innovation (a and c of the variance's coefficients), each coefficient
// over its t-value; p-values for every line after the likelihood, for the
// innovations alone (and a closing note) after the moment solution. A
// coefficient whose variance is not above 0 has no t-value: its line says
// so in place of one.
std::string StructuralEquationsText(const std::vector<std::string>& names, const Eigen::MatrixXi& A,
                                    const StructuralVariance& variance, StructuralVarianceMethod method);

// The 74-character label of coefficient a(k), the h-th free element (from
// 1) of equation i (from 1), of the variable `name`: "x(i,h)=name" in 30
// characters (a longer one cut to 28 and ".."), " x ", the coefficient and
// its t-value in 20 each.
std::string StructuralWaldLabel(int i, int h, const std::string& name, double a, double t);
// The labels of all coefficients in the order of a.
std::vector<std::string> StructuralWaldLabels(const std::vector<std::string>& names, const Eigen::MatrixXi& A,
                                              const Eigen::VectorXd& a, const Eigen::VectorXd& tA);

// The label of element (i, j) (from 1) of B^-1 in WALDT.TMP: after the
// moment solution "B^-1(i,j)" in 31 characters with the element and its
// t-value in 15 each; after the likelihood the name alone.
std::string BInverseWaldLabel(int i, int j, double element, double t, StructuralVarianceMethod method);

// "Recall that ...": B'B and Var(u)^-1 as single-precision numbers, side by
// side in fields of 15.
std::string MomentCheckText(const Eigen::MatrixXd& BtB, const Eigen::MatrixXd& sigmaInverse);

// The explanation of the two methods for the standard errors of B^-1 and
// the recommendation: method 1 when no moment restriction went unused
// (unusedRestrictions = 0), method 2 otherwise.
std::string VarianceMethodsText(int unusedRestrictions);

// "Asymptotic variance matrix of the structural parameters in A:" and the
// rows of V_A, each entry in "0.00000E+00" and a blank; nothing when no
// element off the diagonal is free.
std::string StructuralCoefficientVarianceText(const Eigen::MatrixXd& VA);

// A matrix one row a line, each entry in "0.0000000E+00" right-aligned in 15.
std::string StructuralMatrixRows(const Eigen::MatrixXd& M);
// The line a running simplex shows: its iteration, the log-likelihood at
// the best vertex and that vertex.
std::string SvarSimplexProgressLine(double iteration, double logLikelihood, std::span<const double> b);

// "Maximum Likelihood solution for b:", the values, the log-likelihood and
// that of the nonstructural VAR.
std::string StructuralSolutionText(const Eigen::VectorXd& b, double ll, double nonstructuralLl);

}  // namespace tav

namespace tav {

// The account of the identification check, in the order the form shows
// it: the model and Var(u) = LL' (m variables named), then, as far as the
// check came, the names of B and B'B against Var(u)^-1 (B'B as text, its
// elements padded to their column's longest), the moment equations with
// " (*)" at each that no unknown enters, and the verdict (a pattern that
// does not link u to e shows the names of B first).
std::string SvarModelIntroText(const std::vector<std::string>& names, const Eigen::MatrixXd& sigma,
                               const Eigen::MatrixXd& L);
std::string SvarPatternText(const StructuralModel& model, const SvarIdentification& check);
// What the test of the unused restrictions gave: its statistic and
// conclusion, or why it was not made (a singular variance; no variance of L
// after least squares or SUR).
std::string UnusedRestrictionText(const UnusedRestrictionTest& test, int restrictions);
std::string SvarVerdictText(const StructuralModel& model, const SvarIdentification& check);
// The system as the solver takes it.
std::string MomentSystemText(const MomentSystem& system, const Eigen::MatrixXd& sigmaInverse);
// The solver's trace: the system, then each step, followed by the system
// as it stands after it when the step changed it ("New system:", the
// unknowns found in the order found, the equations left).
std::string MomentTraceText(const MomentSystem& system, const Eigen::MatrixXd& sigmaInverse,
                            const MomentSolution& solution);
// What the account gets of the solve: the solution, or, when it failed, the
// whole trace and that the system cannot be solved.
std::string MomentSolutionText(const MomentSolution& solution, const std::string& trace);

}  // namespace tav
