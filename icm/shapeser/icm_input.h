#pragma once
// The model and data of the ICM tests of a regression, read from the
// hand-over files the estimation left in the data folder: MODEL.TMP (the
// model's description, copied as it stands), OBS.TMP (the sample), U.TMP
// (the residuals, one column), Z.TMP (the conditioning variables) and DG.TMP
// (the derivatives of the regression function). None of them is changed.
#include <filesystem>
#include <string>
#include <vector>

#include "num/icm/icm_sample.h"
#include "text/icm/icm_test_text.h"

namespace tav {

struct IcmInput {
  std::vector<std::string> modelLines;
  IcmSample sample;
  // Empty when the sample was loaded; else why not, as the start form says it.
  std::string failure;
  bool modelRead = false;  // false: MODEL.TMP itself could not be read
};

IcmInput ReadIcmInput(IcmProgram program, const std::filesystem::path& dataFolder);

// The model text that heads the result: the description, then the sample
// size, hypotheses and references, or the failure.
std::string IcmStartText(IcmProgram program, const IcmInput& input);

}  // namespace tav
