#pragma once
// A model file (or template) checked against the current selection and
// listed as the model review shows it: the raw values, the display lines of
// the initial variables, of every step and of the model record(s), and the
// numbers of variables and parameters; for a moment model also the texts of
// its conditional and unconditional moment restrictions.
#include <string>
#include <vector>

#include "num/nonlinear/model_program.h"
#include "text/nonlinear/display_lines.h"

namespace tav {

struct ModelFileStep {
  std::vector<int> arguments;
  std::string text;  // the step text, quotes and outer blanks removed

  friend bool operator==(const ModelFileStep&, const ModelFileStep&) = default;
};

// What a model file holds: the optional header's number of initial
// variables (0 without header) and the steps.
struct ModelFileContent {
  int initialVariables = 0;
  std::vector<ModelFileStep> steps;

  friend bool operator==(const ModelFileContent&, const ModelFileContent&) = default;
};

enum class ModelLineKind {
  LogLikelihood,  // "ln[f(z|b)] = ..." (maximum likelihood, treatment)
  Function,       // "g[x,b] = ..." (nonlinear least squares)
  Moments,        // conditional moment restrictions (nonlinear GMM)
};

struct ModelListingInputs {
  std::vector<std::string> regressorNames;  // the k initial variables
  DisplayStyle style;                       // lastInitialVariable is taken as k
  ModelLineKind kind = ModelLineKind::Function;
  bool treatmentAvailable = false;
  std::string programName;  // the title of the messages, in upper case
};

struct ModelListing {
  std::vector<std::string> rawList;
  std::vector<std::string> displayLines;  // ends with one empty line
  int variableCount = 0;
  int parameterCount = 0;
  std::vector<std::string> conditionalMoments;    // one text per restriction (moment models)
  std::vector<std::string> unconditionalMoments;  // one text per instrument (moment models)
  bool needsIntegrationGrid = false;
};

struct [[nodiscard]] ModelListingResult {
  bool ok = false;
  ModelListing listing;  // when ok
  std::string message;   // when not ok
  std::string title;
};

ModelListingResult ListModelProgram(const ModelFileContent& file, const ModelListingInputs& inputs);

// The steps taken apart for PrepareModelProgram; false in `ok` when a
// constant is no number.
struct ModelStepSources {
  std::vector<ModelStepSource> steps;
  bool ok = true;
  int badStep = 0;  // from 1
};
ModelStepSources StepSourcesOf(const ModelFileContent& file);

}  // namespace tav
