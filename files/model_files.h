#pragma once
// The model's own hand-over files in the data folder:
// - MODEL.TMP, the description of the model as printed lines (text as it
//   stands, no quotes, CR LF line ends), which the estimation code may extend;
// - the nonlinear model file (<PROGRAM>MOD.TMP) and the model templates
//   (TEMPLATE_<PROGRAM>.nnn), a list of model steps, each written one value a
//   line: the number c of argument variables, their c indices (from 1) and
//   the step's text in double quotes (the transformation, then "#" and the
//   user's comment when there is one). CR LF line ends are written, LF is
//   read too. A template stored beside another one opens with the line
//   "Begin = k", quoted: the number of initial variables the model was built
//   on, so that it is refused under a selection with another number. A
//   linear model is one step "Linear combination" of the regressors
//   X(1)..X(k), which makes variable k + 1, and the closing step "Model"
//   that names it.
//
// The model file has one reader and one writer (ReadModelFileContent,
// WriteModelFileContent); the rest is views of them: the steps split into
// transformation and comment for the model builder, and the linear model.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/read_failure.h"
#include "text/nonlinear/model_listing.h"

namespace tav {

inline constexpr const char* kModelDescriptionFile = "MODEL.TMP";
// The model program of the last least-squares or nonlinear fit, and the
// nonlinear model's size and bounds.
inline constexpr const char* kModelProgramFile = "CURVFITMOD.TMP";
inline constexpr const char* kModelSizeFile = "CURVFITDIM.TMP";
inline constexpr const char* kModelBoundsFile = "CURVFITPARBOUND.TMP";

// Their reader and writer: files/nonlinear_model_files.h.

bool WriteModelDescriptionFile(const std::filesystem::path& path, const std::vector<std::string>& lines);
// The printed lines; a failure, with its cause, when the file is missing,
// cut short or empty.
ReadResult<std::vector<std::string>> ReadModelDescriptionFile(const std::filesystem::path& path);

// What a reading of the model file takes beyond a finished model.
struct ModelFileRules {
  // The builder's file while it grows: the closing "Model" step may still be
  // missing. A finished model must end with it, so that a file cut at a
  // step's end is told from a whole one.
  bool growing = false;
  // The "Begin =" header; the linear model the variable-selection forms hand
  // on never carries one.
  bool header = true;
};

// The steps of the file, texts without their quotes and outer blanks; a
// failure with its cause when the file is missing or empty, has no step,
// lacks the closing "Model" step (unless growing), carries a header it may
// not, or is not in the layout (a count or index that is no whole number, a
// count below 1, a step cut short, a header without a whole number of at
// least 1).
ReadResult<ModelFileContent> ReadModelFileContent(const std::filesystem::path& path, ModelFileRules rules = {});
// Replaces the file; the header is written when initialVariables > 0. False
// on failure.
bool WriteModelFileContent(const std::filesystem::path& path, const ModelFileContent& content);
// Adds one step at the end of the file (made when missing), as the model
// builder does with each confirmed step; false on failure.
bool AppendModelFileStep(const std::filesystem::path& path, const ModelFileStep& step);

// A step as the model builder handles it: the text split at its first "#".
struct ModelStep {
  std::vector<int> arguments;  // variable indices, from 1
  std::string transformation;  // "Linear combination", "z^c, with c = .5", "Model", ...
  std::string comment;         // the user's note on the step; empty: none

  friend bool operator==(const ModelStep&, const ModelStep&) = default;
};

// A whole model file in split steps, and the number of initial variables
// when the file opens with the header that records it.
struct ModelStepList {
  std::optional<int> initialVariables;
  std::vector<ModelStep> steps;

  friend bool operator==(const ModelStepList&, const ModelStepList&) = default;
};

// The step's text as the file holds it: the transformation, and "#" and the
// comment when there is one.
std::string StepText(const ModelStep& step);
// The step of a text read from the file: split at its first "#" (a comment
// may hold more), both parts trimmed of blanks and quotes.
ModelStep StepOfText(std::string_view text);

// The steps of a linear model in k regressors.
std::vector<ModelStep> LinearModelSteps(int k);

// The file name of the running program's model: its name and "MOD.TMP"
// (CURVFITMOD.TMP), or the name its traits give.
std::string ModelStepFileName(const std::string& programName, const std::string& traitName);

// The builder's view: the file in split steps, written and read with
// WriteModelFileContent and ReadModelFileContent (a growing model).
bool WriteModelFile(const std::filesystem::path& path, const ModelStepList& list);
bool AppendModelStep(const std::filesystem::path& path, const ModelStep& step);
// The failure of ReadModelFileContent when it fails.
ReadResult<ModelStepList> ReadModelFile(const std::filesystem::path& path);

// A finished model without header, as the variable-selection forms hand it on.
bool WriteModelStepList(const std::filesystem::path& path, const std::vector<ModelStep>& steps);
// Its steps: the failure of ReadModelFileContent on a finished model
// without header.
ReadResult<std::vector<ModelStep>> ReadModelStepList(const std::filesystem::path& path);

}  // namespace tav
