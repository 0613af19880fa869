#pragma once
// The model's own hand-over files in the data folder:
// - MODEL.TMP, the description of the model as printed lines (text as it
//   stands, no quotes, CR LF line ends), which the estimation code may extend;
// - the nonlinear model file (<PROGRAM>MOD.TMP) and the model templates
//   (TEMPLATE_<PROGRAM>.nnn), a list of model steps, each written one value a
//   line: the number c of argument variables, their c indices (from 1) and
//   the step's text in double quotes (the transformation, then "#" and the
//   user's comment when there is one). A template after the first may open
//   with the line "Begin = k", quoted: the number of initial variables the
//   model was built on. A linear model is one step "Linear combination" of
//   the regressors X(1)..X(k), which makes variable k + 1, and the closing
//   step "Model" that names it.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

inline constexpr const char* kModelDescriptionFile = "MODEL.TMP";

bool WriteModelDescriptionFile(const std::filesystem::path& path, const std::vector<std::string>& lines);
// The printed lines; nullopt when the file is missing or empty.
std::optional<std::vector<std::string>> ReadModelDescriptionFile(const std::filesystem::path& path);

struct ModelStep {
  std::vector<int> arguments;  // variable indices, from 1
  std::string transformation;  // "Linear combination", "z^c, with c = .5", "Model", ...
  std::string comment;         // the user's note on the step; empty: none

  friend bool operator==(const ModelStep&, const ModelStep&) = default;
};

// A whole model file: the steps, and the number of initial variables when
// the file opens with the header that records it.
struct ModelStepList {
  std::optional<int> initialVariables;
  std::vector<ModelStep> steps;

  friend bool operator==(const ModelStepList&, const ModelStepList&) = default;
};

// The step's text as the file holds it: the transformation, and "#" and the
// comment when there is one.
std::string StepText(const ModelStep& step);
// The step of a text read from the file: split at its first "#" (a comment
// may hold more), both parts trimmed.
ModelStep StepOfText(std::string_view text);

// The steps of a linear model in k regressors.
std::vector<ModelStep> LinearModelSteps(int k);

// The file name of the running program's model: its name and "MOD.TMP"
// (CURVFITMOD.TMP), or the name its traits give.
std::string ModelStepFileName(const std::string& programName, const std::string& traitName);

// Replaces the file with the list; false on failure.
bool WriteModelFile(const std::filesystem::path& path, const ModelStepList& list);
// Adds one step at the end of the file (made when missing), as the model
// builder does with each confirmed step; false on failure.
bool AppendModelStep(const std::filesystem::path& path, const ModelStep& step);
// nullopt when the file is missing or empty, when its header's count is no
// whole number, or when it is not a list of one or more whole steps (a count
// below 1, a count or index that is no whole number, a step cut short). The list need
// not be closed by a "Model" step: the builder's file is read while it grows.
std::optional<ModelStepList> ReadModelFile(const std::filesystem::path& path);

// A finished model without header, as the model specification hands it on.
bool WriteModelStepList(const std::filesystem::path& path, const std::vector<ModelStep>& steps);
// The steps of a finished model: nullopt as ReadModelFile, and also when the
// last step is not the closing "Model" step.
std::optional<std::vector<ModelStep>> ReadModelStepList(const std::filesystem::path& path);

}  // namespace tav
