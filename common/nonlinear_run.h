#pragma once
// The state of a nonlinear estimation that the model review prepares when the
// user confirms the parameter bounds, and the estimation reads: the prepared
// model program, its data, the bounds, the start values a two-step GMM run
// hands on, and what the debug log needs (the switch, the observation being
// evaluated and the last parameter vector of the objective).
#include <Eigen/Core>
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
  std::vector<double> lastParameters;
  int currentObservation = 0;
  bool debug = false;
  EvaluationOptions evaluation;
  // Two-step GMM (CURVMOM): the stage (1 or 2) and the weight matrix of the
  // objective, empty for the identity of the first stage.
  int gmmRound = 1;
  Eigen::MatrixXd gmmWeight;
};

// The running program's state.
NonlinearRunState& NonlinearRun();

struct [[nodiscard]] RunPreparation {
  bool ok = false;
  std::string message;  // when not ok: what to show, and under which title
  std::string title;
};

// Reads the model file, checks it for k initial variables and keeps it as
// the prepared program of NonlinearRun(); on failure the kept program stays.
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
