#pragma once
// The road from an estimated VAR's hand-over files to its innovation
// responses, free of windows and session state so that tests run it
// directly: it reads WALDT.TMP, VARZERO.TMP and VARLPAT.TMP (and VARL.TMP,
// L or a structural B^-1, when WALDT.TMP holds no elements of it), computes
// the responses with their standard errors and the variance decomposition,
// writes VARIR2.TMP and VARDECOMP.TMP, and returns the result text.
#include <filesystem>
#include <string>
#include <vector>

#include "num/var/var_responses.h"
#include "timeseries/var/var_road.h"

namespace tav {

struct VarResponseRoadInputs {
  std::filesystem::path dataFolder;
  std::vector<std::string> names;  // the m series, in selection order
  int order = 1;                   // p
  int deterministicCount = 0;      // the terms of d(t) in each equation
  int horizon = 10;                // H
};

struct VarResponseRoadResult {
  // Empty when the responses were computed; otherwise why they were not
  // (missing or unfitting estimation files), for the form to show.
  std::string refusal;
  VarResponses responses;
  std::vector<std::string> names;      // as the responses show them
  std::string text;                    // the result text
  std::vector<std::string> unwritten;  // the files that could not be written
};

// The inputs for the estimated model.
VarResponseRoadInputs VarResponseInputsOf(const VarModel& model, const std::filesystem::path& dataFolder, int horizon);

// After least squares or SUR alone WALDT.TMP holds no elements of L: L is
// then the Cholesky factor of the estimated error variance (VARL.TMP), the
// standard errors leave its variance out, and the text says so.
VarResponseRoadResult RunVarResponses(const VarResponseRoadInputs& inputs);

// Removes the plot form's own state (the plot list and the current plot),
// so that the plots start afresh from new responses. False when a file
// stays.
bool ResetResponsePlotState(const std::filesystem::path& dataFolder);

}  // namespace tav
