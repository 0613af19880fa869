/*
 * Turns the estimator a program is started with into the wording, letters, objective and file
 * names its forms share. StartNonlinearProgram stores the result of NonlinearModeOf in NL(), and
 * the forms' code reads it from there, so that assignment has to come first. The file names are
 * built from the mode's name alone.
 */
#include "regression/nonlinear/nonlinear_mode.h"

#include "files/model_files.h"
#include "text/core/numtext.h"

namespace tav {

namespace {

const char* NameOf(NonlinearEstimator estimator) {
  switch (estimator) {
    case NonlinearEstimator::MaximumLikelihood:
      return "OPTLIK";
    case NonlinearEstimator::Treatment:
      return "TREATMENT";
    case NonlinearEstimator::LeastSquares:
      return "CURVFIT";
    case NonlinearEstimator::Moments:
      return "CURVMOM";
    case NonlinearEstimator::Functions:
      break;
  }
  return "NLFUNCTIONS";
}

}  // namespace

ObjectiveMode ObjectiveOf(const NonlinearMode& mode) {
  // Treatment passes this test too, so it shares the likelihood objective; Functions matches no
  // test and ends at None.
  if (mode.likelihood()) return ObjectiveMode::NegativeLogLikelihood;
  if (mode.leastSquares()) return ObjectiveMode::SumOfSquares;
  if (mode.moments()) return ObjectiveMode::Moments;
  return ObjectiveMode::None;
}

NonlinearMode NonlinearModeOf(NonlinearEstimator estimator) {
  NonlinearMode m;
  m.estimator = estimator;
  m.name = NameOf(estimator);
  if (m.likelihood()) {
    m.objectiveLabel = "Log-Likelihood";
    // The simplex minimises the negated log-likelihood, so a minimum of 12.5 is shown as -12.5.
    m.objectiveIsNegated = true;
    m.createdLetter = 'Z';
    m.selVarTitle = "Select ALL variables in your maximum likelihood model";
    m.selObsTitle = "Selected variables for maximum likelihood estimation";
    m.yFormCaption = "Select the dependent (Y) variable in your maximum likelihood model";
  } else if (m.leastSquares()) {
    m.objectiveLabel = "RSS";
    m.selVarTitle = "Select ALL variables in your nonlinear regression model";
    m.selObsTitle = "Selected variables for nonlinear regression estimation";
    m.yFormCaption = "Select the dependent (Y) variable in your nonlinear regression model";
  } else if (m.moments()) {
    m.objectiveLabel = "GMM objective function";
    m.selVarTitle = "Select ALL variables (including instrumental variables) in your nonlinear GMM model";
    m.selObsTitle = "Selected variables for nonlinear GMM estimation";
  }
  // Functions matches no branch above: its titles stay empty and its created letter X, yet its
  // initial letter is Z.
  m.initialLetter = m.likelihood() || m.functions() ? 'Z' : 'X';
  return m;
}

NonlinearMode& NL() {
  // Until it is assigned, this is a likelihood mode with an empty name, and template names would
  // lack their stem.
  static NonlinearMode mode;
  return mode;
}

std::string ModelFileName(const NonlinearMode& mode) { return ModelStepFileName(mode.name, {}); }
std::string TemplatePrefix(const NonlinearMode& mode) { return "TEMPLATE_" + mode.name + "."; }
std::string TemplatePattern(const NonlinearMode& mode) { return TemplatePrefix(mode) + "???"; }
std::string TemplateName(const NonlinearMode& mode, int n) {
  return TemplatePrefix(mode) + std::string(TrimBlanks(FormatNum(n, "000")));
}

}  // namespace tav
