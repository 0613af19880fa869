#pragma once
// The generator windows of MOCKGEN, one entry each; the menu registers them
// under their names (generator_frame.cpp) and each lives in a unit of its
// own. A window asks for its model step by step, stages the data set through
// StageGeneratedDataSet and ends through FinishGeneratorRun or
// CancelGeneratorRun (generator_frame.h). Each draws its random numbers
// from the seed it is made with: the one the menu's seed box holds, so that
// the seed recorded with the data set gives the same data again.
#include <cstdint>
#include <memory>

#include "platform/ui.h"

namespace tav {

// "artdata1": regression and discrete-choice data.
std::unique_ptr<ui::Form> MakeRegressionWindow(uint32_t seed);
// "artdata2": one ARIMA series.
std::unique_ptr<ui::Form> MakeArimaWindow(uint32_t seed);
// "ArtData4": panel data.
std::unique_ptr<ui::Form> MakePanelWindow(uint32_t seed);
// "ArtDataVECM": a bivariate cointegrated VECM(1) series.
std::unique_ptr<ui::Form> MakeVecmWindow(uint32_t seed);
// "ArtDataVAR": a stationary VAR series.
std::unique_ptr<ui::Form> MakeVarWindow(uint32_t seed);

}  // namespace tav
