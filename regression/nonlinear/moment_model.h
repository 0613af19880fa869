#pragma once
// The start of the nonlinear GMM program and the model its moment conditions
// are built on. Every selected variable and the constant 1 are initial
// variables X(1), X(2), ...: instruments and the variables of the moment
// functions alike. The step between the observation selection and the model
// builder writes the hand-over files of that model (Y.TMP, X.TMP, OBS.TMP,
// MODEL.TMP) and its summary, and opens the builder. During the whole model
// dialogue the data are treated as cross-section data (no lags, observation
// numbers as labels); the data set's own type is kept to be restored when
// the selection starts again.
#include <string>
#include <vector>

#include "forms/wallpaper.h"
#include "num/regression/model_spec.h"

namespace tav {

// What the program's main() starts from: the nonlinear programs' setup with
// the moment program's start, forms and selection flow.
ModuleSetup MomentProgramSetup();

// The settings of the selection flow and of the mode (the start routine,
// apart from the files).
void StartMomentProgram();

// The data type of the data set as read at the start of the session.
int SavedDataType();

// The model on the selection: the first selected variable as the dependent
// one, every selected variable as an explanatory one (no lags), and the
// constant term "1" unless a selected variable is itself named "1"
// (blanks aside). Cross-section data; the sample observations first..last.
ModelSpec MomentModelOf(const std::vector<std::string>& selectedNames, int observations, int sampleFirst,
                        int sampleLast);

// The lines of MODEL.TMP: the heading and "X(i) = name" per initial variable.
std::vector<std::string> MomentModelDescription(const std::vector<std::string>& initialNames);

// The summary of the model: "Nonlinear GMM", the description, two empty
// lines, then the lines on the observation ranges, each with CR LF, and one
// more CR LF.
std::string MomentModelSummary(const std::vector<std::string>& initialNames,
                               const std::vector<std::string>& rangeLines);

// Writes the hand-over files of the model on the current selection, replaces
// the summary and opens the model builder (NLMODEL1, or NLMODEL2 when
// templates are kept). A time series with incomplete observations inside its
// common range is refused and the selection starts again; one with an
// incomplete observation inside the chosen sample ends the program.
void PrepareMomentModel();

}  // namespace tav
