#pragma once
// The mode of the nonlinear model programs: the running program's name, by
// which the shared model builder, review and estimation forms choose their
// wording and their objective, and after which the model files are named
// (OPTLIKMOD.TMP, TEMPLATE_CURVFIT.001). Two modes no program of the suite
// bears are known to the forms as well: TREATMENT, which behaves as the
// maximum likelihood program, and NLFUNCTIONS, which builds models without
// an objective.
#include <string>

namespace tav {

struct NonlinearMode {
  std::string name;  // upper case: "OPTLIK", "CURVFIT", "CURVMOM", ...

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

  bool likelihood() const { return name == "OPTLIK" || name == "TREATMENT"; }
  bool leastSquares() const { return name == "CURVFIT"; }
  bool moments() const { return name == "CURVMOM"; }
  bool functions() const { return name == "NLFUNCTIONS"; }
  // The treatment-duration step is evaluated in the likelihood modes alone.
  bool evaluatesTreatment() const { return likelihood() || functions(); }
};

// The settings of the mode named (a program name, any case).
NonlinearMode NonlinearModeOf(const std::string& programName);

// The running program's mode, set by its start routine.
NonlinearMode& NL();

// Files named after the mode, in the data folder.
std::string ModelFileName(const NonlinearMode& mode);        // OPTLIKMOD.TMP
std::string TemplatePrefix(const NonlinearMode& mode);       // TEMPLATE_OPTLIK.
std::string TemplatePattern(const NonlinearMode& mode);      // TEMPLATE_OPTLIK.???
std::string TemplateName(const NonlinearMode& mode, int n);  // TEMPLATE_OPTLIK.003
std::string DimensionsFileName(const NonlinearMode& mode);   // OPTLIKDIM.TMP
std::string BoundsFileName(const NonlinearMode& mode);       // OPTLIKPARBOUND.TMP

}  // namespace tav
