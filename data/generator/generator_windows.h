#pragma once
// The generator windows of MOCKGEN, one entry each; the menu registers them
// under their names (generator_frame.cpp) and each lives in a unit of its
// own. A window asks for its model step by step, stages the data set through
// StageGeneratedDataSet and ends through FinishGeneratorRun or
// CancelGeneratorRun (generator_frame.h).
#include <memory>

#include "platform/ui.h"

namespace tav {

// "artdata1": regression and discrete-choice data.
std::unique_ptr<ui::Form> MakeRegressionWindow();
// "artdata2": one ARIMA series.
std::unique_ptr<ui::Form> MakeArimaWindow();
// "ArtData4": panel data.
std::unique_ptr<ui::Form> MakePanelWindow();
// "ArtDataVECM": a bivariate cointegrated VECM(1) series.
std::unique_ptr<ui::Form> MakeVecmWindow();
// "ArtDataVAR": a stationary VAR series.
std::unique_ptr<ui::Form> MakeVarWindow();

}  // namespace tav
