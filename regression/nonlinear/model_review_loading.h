#pragma once
// Loading a model file or a template for the review: the file's fields, the
// model's lines (the initial variables, then one line per created variable,
// then the model line), its numbers of variables and parameters, or the
// reason it does not fit the current initial variables.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "files/session_file_names.h"
#include "regression/nonlinear/nonlinear_mode.h"

namespace tav {

struct ReviewedModel {
  std::vector<std::string> fields;  // count, variable numbers and step text of every step
  std::vector<std::string> lines;   // as the review lists them
  int variables = 0;                // m, initial and created, when the model step is reached
  int parameters = 0;               // k
  bool hasIntegral = false;
};

struct ModelLoad {
  std::optional<ReviewedModel> model;
  std::string message;  // why the model was refused; empty for an unreadable file
};

ModelLoad LoadModelForReview(const std::filesystem::path& file, const NonlinearMode& mode,
                             const std::vector<std::string>& initialNames);

}  // namespace tav
