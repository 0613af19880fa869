#pragma once
// The model's own hand-over files in the data folder:
// - MODEL.TMP, the description of the model as printed lines (text as it
//   stands, no quotes, CR LF line ends), which the estimation code may extend;
// - the nonlinear model file (<PROGRAM>MOD.TMP), a list of model steps, each
//   written one value a line: the number c of argument variables, their c
//   indices (from 1) and the transformation's text in double quotes. A linear
//   model is one step "Linear combination" of the regressors X(1)..X(k),
//   which makes variable k + 1, and the closing step "Model" that names it.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tav {

inline constexpr const char* kModelDescriptionFile = "MODEL.TMP";

bool WriteModelDescriptionFile(const std::filesystem::path& path, const std::vector<std::string>& lines);
// The printed lines; nullopt when the file is missing or empty.
std::optional<std::vector<std::string>> ReadModelDescriptionFile(const std::filesystem::path& path);

struct ModelStep {
  std::vector<int> arguments;  // variable indices, from 1
  std::string transformation;  // "Linear combination", "Model", ...

  friend bool operator==(const ModelStep&, const ModelStep&) = default;
};

// The steps of a linear model in k regressors.
std::vector<ModelStep> LinearModelSteps(int k);

// The file name of the running program's model: its name and "MOD.TMP"
// (CURVFITMOD.TMP), or the name its traits give.
std::string ModelStepFileName(const std::string& programName, const std::string& traitName);

bool WriteModelStepList(const std::filesystem::path& path, const std::vector<ModelStep>& steps);
// nullopt when the file is missing, empty or not a list of whole steps (a
// count or index that is no whole number, a negative count, a step cut
// short), or when its last step is not the closing "Model" step.
std::optional<std::vector<ModelStep>> ReadModelStepList(const std::filesystem::path& path);

}  // namespace tav
