#pragma once
// The two-stage least-squares program's start and its own windows: F2SLS3,
// the choice of endogenous regressors and excluded instruments, and F2SLS5,
// the estimation and its results.
#include <memory>
#include <optional>

#include "files/variable_file.h"
#include "platform/ui.h"

namespace tav {

void RegisterTwoStageForms();
void StartTwoStageLeastSquares();
void StartTwoStageSession();

// XX.TMP and ZZ.TMP as the choice window wrote them, handed to the
// estimation window, which so need not read back the megabytes just
// written; a set is absent when its file was not written.
struct TwoStageChoice {
  std::optional<SeriesSet> regressors, instruments;
};

std::unique_ptr<ui::Form> MakeF2sls3();
void ShowF2sls5(TwoStageChoice chosen);

}  // namespace tav
