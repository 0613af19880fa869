#pragma once
// The texts of the proportional hazard programs: the option names and plot
// captions, the solution display of the simplex form, the results text with
// its table (the lines also go to MODEL.TMP and, for the parameter rows, to
// WALDT.TMP as labels), the information criteria, the failure texts of the
// variance matrix and the table of the integrated hazard at the bracket
// points. Lines end in CR LF.
#include <Eigen/Core>
#include <string>
#include <vector>

#include "num/duration/hazard_model.h"

namespace tav {

// "Piecewise linear integrated hazard", "Weibull baseline hazard", ...
std::string HazardOptionName(HazardOption option);
// The frame caption on the options form: "Option 0 (default): ..." and so on.
std::string HazardOptionCaption(HazardOption option);
// The captions of the integrated-hazard and the hazard plot files.
std::string IntegratedHazardCaption(HazardOption option);
std::string HazardCurveCaption(HazardOption option);

// "beta(1)".."beta(k)", then "alpha(1)".."alpha(M)".
std::vector<std::string> HazardParameterNames(int k, int M);

// A line of the bounds list: "lower < name < upper" for parameter i (from
// 0) of a stage whose bounds hold in `units`, the bounds of an alpha with a
// duration unit carried to the data's; those of the Weibull constant hold
// for it in the estimation's unit, "1.00000E-10 < alpha(1)*1000^alpha(2) <
// 1.00000E+02".
std::string HazardBoundsLine(const DurationUnits& units, int i, const std::string& name, double lower, double upper);

// The parameter line: "0.00000000000000 " for 0, else the sign and
// "00.0000000E+000" of the absolute value, each followed by a blank.
std::string HazardParameterLine(const Eigen::VectorXd& b);
// "Log-Likelihood: " with the value, CR LF, "Parameters:", CR LF, the line.
std::string HazardSolutionText(double logLikelihood, const Eigen::VectorXd& b);

struct HazardResultsInputs {
  std::vector<std::string> names;           // of the parameters
  std::vector<std::string> covariateNames;  // k, for the notes of the beta rows
  Eigen::VectorXd b;
  Eigen::MatrixXd V;  // of sqrt(n)(b - b0); empty for the reduced results
  double n = 0;
  double logLikelihood = 0;
  IterationEnding ending = IterationEnding::Converged;
  std::vector<BoundSide> bounds;
  bool floatingPoint = false;
  bool showVariance = false;
};
struct HazardResultsText {
  std::string text;                     // from the method note to the criteria (and V)
  std::vector<std::string> modelLines;  // MODEL.TMP: every table line with its note
  std::vector<std::string> labels;      // WALDT.TMP: the parameter rows' lines
  std::string title;                    // the form's title after the output
};
// Full results when V is given; else the reduced two-column table without
// t- and p-values, headed "Last values" where the solution did not
// converge or lies on a bound (no estimate). A parameter on a bound gets "lower bound"/"upper bound"
// in place of its t- and p-value, and a solution that is not a converged
// interior optimum says so above the table, naming the parameters on a
// bound and, as only the betas' bounds can be changed, asking to widen
// those alone.
HazardResultsText WriteHazardResults(const HazardResultsInputs& in);

// Seven lines (six without the count of parameters in the reduced results).
std::string HazardInformationCriteria(double logLikelihood, double n, int k, bool floatingPoint, bool reduced);

// The log-likelihood and the information criteria of every order of the SNP
// heterogeneity, one line per order; an order whose simplex did not converge
// is marked so and does not count for the smallest criteria, whose orders
// follow the table.
std::string HeterogeneityOrderTable(const std::vector<HeterogeneityOrderFit>& fits, bool floatingPoint);

// The diagnoses of a failed variance matrix, as the progress box gets them.
std::string HazardVarianceFailureText(const HazardVariance& v);

// The table of option 0 after the results: an empty line, the header and one
// line per positive bracket point.
std::string PiecewiseHazardTable(const std::vector<double>& points, const std::vector<double>& integrated);

}  // namespace tav
