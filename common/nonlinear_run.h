#pragma once
// The state of a nonlinear estimation that the model review prepares when the
// user confirms the parameter bounds and hands to the estimation form: the
// prepared model program, its data, the bounds, whether the model holds a
// numerical integral, and the start values and weight matrix a two-step GMM
// run hands from its first stage to the second.
#include <Eigen/Core>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "files/model_data.h"
#include "num/nonlinear/model_evaluation.h"
#include "num/nonlinear/model_program.h"

namespace tav {

struct NonlinearRunState {
  ModelProgram program;
  Eigen::MatrixXd data;  // LoadModelData's layout
  // The hand-over files `data` was made of, as read: the results need every
  // observation's series, and the files do not change while the program
  // estimates (none when `data` came from elsewhere: the results read them).
  std::optional<ModelDataFiles> files;
  std::vector<double> lower, upper;
  int parameterCount = 0;
  int variableCount = 0;
  std::vector<double> startValues;
  EvaluationOptions evaluation;
  // The model holds a numerical integral: the estimation form offers the
  // choice of its grid, on which the simplex and the treatment step evaluate.
  bool modelHasIntegral = false;
  int16_t integrationGridSize = 500;
  // Two-step GMM (CURVMOM): the stage (1 or 2) and the weight matrix of the
  // objective, empty for the identity of the first stage.
  int gmmRound = 1;
  Eigen::MatrixXd gmmWeight;
};

struct [[nodiscard]] RunPreparation {
  bool ok = false;
  std::string message;  // when not ok: what to show, and under which title
  std::string title;
  ModelProgram program;  // when ok
};

// Reads the model file and checks it for k initial variables: the prepared
// program, or what to tell the user.
RunPreparation PrepareModelProgramFile(const std::filesystem::path& path, int k, bool treatmentAvailable,
                                       const std::string& programName);

struct [[nodiscard]] BoundsReading {
  std::vector<double> lower, upper;
  int badItem = -1;  // from 0: the first item that is no number (lower list first), or -1
  bool badInUpper = false;
};

// The first p items of the two bound lists as numbers ("," or "." as decimal mark).
BoundsReading ReadParameterBounds(const std::vector<std::string>& lowerTexts,
                                  const std::vector<std::string>& upperTexts, int p);

}  // namespace tav
