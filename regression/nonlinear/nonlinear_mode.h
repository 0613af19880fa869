#pragma once
// The mode of the nonlinear model programs, which each program's main()
// sets: the shared model builder, review and estimation forms choose their
// wording, their objective and their results by it, and the model files are
// named after it (OPTLIKMOD.TMP, TEMPLATE_CURVFIT.001). Two modes no program
// of the suite bears are known to the forms as well: the treatment-duration
// model, which behaves as maximum likelihood, and the model functions,
// which build models without an objective.
#include <cstdint>
#include <string>

#include "num/nonlinear/nonlinear_objective.h"

namespace tav {

enum class NonlinearEstimator : uint8_t { MaximumLikelihood, Treatment, LeastSquares, Moments, Functions };

struct NonlinearMode {
  NonlinearEstimator estimator = NonlinearEstimator::MaximumLikelihood;
  // The stem of the mode's file names and the title of its messages:
  // "OPTLIK", "TREATMENT", "CURVFIT", "CURVMOM", "NLFUNCTIONS".
  std::string name;

  // The objective as the iteration lines name it, and whether the values
  // shown are minus the minimized one (a log-likelihood).
  std::string objectiveLabel;
  bool objectiveIsNegated = false;
  // The letter of created variables in the builder's lines and notes, and of
  // the initial variables in the builder's list.
  char createdLetter = 'X';
  char initialLetter = 'X';
  // The titles of the variable selection, the observation selection and the
  // dependent-variable form; empty keeps the forms' defaults.
  std::string selVarTitle;
  std::string selObsTitle;
  std::string yFormCaption;

  bool likelihood() const {
    return estimator == NonlinearEstimator::MaximumLikelihood || estimator == NonlinearEstimator::Treatment;
  }
  bool leastSquares() const { return estimator == NonlinearEstimator::LeastSquares; }
  bool moments() const { return estimator == NonlinearEstimator::Moments; }
  bool functions() const { return estimator == NonlinearEstimator::Functions; }
  // The treatment-duration step is evaluated in the likelihood modes alone.
  bool evaluatesTreatment() const { return likelihood() || functions(); }
};

// The objective the simplex minimises in the mode.
ObjectiveMode ObjectiveOf(const NonlinearMode& mode);

// The settings of the mode.
NonlinearMode NonlinearModeOf(NonlinearEstimator estimator);

// The running program's mode, set by its start routine from its main()'s choice.
NonlinearMode& NL();

// Files named after the mode, in the data folder.
std::string ModelFileName(const NonlinearMode& mode);        // OPTLIKMOD.TMP
std::string TemplatePrefix(const NonlinearMode& mode);       // TEMPLATE_OPTLIK.
std::string TemplatePattern(const NonlinearMode& mode);      // TEMPLATE_OPTLIK.???
std::string TemplateName(const NonlinearMode& mode, int n);  // TEMPLATE_OPTLIK.003

}  // namespace tav
