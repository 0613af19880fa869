#pragma once
// The least-squares program's start and its estimation driver, which the
// model summary's Continue runs.
#include <memory>
#include <string>

#include "platform/ui.h"

namespace tav {

void RegisterLeastSquaresForms();
// The chain of the shared forms, before the frame loads.
void StartLeastSquares();
// The data set's header and the removal of old hand-over files.
void StartLeastSquaresSession();
// Estimates the model of the summary whose text box is given, writes the
// hand-over files and shows the results window; after a singular moment
// matrix the summary stays with the message appended.
void EstimateOLS(ui::Control& summaryText);

// What the results window shows, and whether the estimation's hand-over
// set is in place: without it Continue is not offered, since the
// post-estimation menu would work on the files of the estimation before.
struct LinfitResultsInputs {
  std::string text;
  bool handedOver = true;
};
std::unique_ptr<ui::Form> MakeLinfitResults(LinfitResultsInputs in);

}  // namespace tav
