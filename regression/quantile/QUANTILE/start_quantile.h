#pragma once
// The quantile regression program's start and its own windows: Quantile4
// (the quantile index and the window width of the density estimate),
// Quantile5 (the estimation and its results) and Quantile6 (the plot of the
// error density, re-estimation with another window width, and the way on to
// the post-estimation menu).
#include <memory>
#include <optional>

#include "files/fit_series_files.h"

#include "platform/ui.h"

namespace tav {

void RegisterQuantileForms();
void StartQuantile();
void StartQuantileSession();

// What the windows share while the program runs.
struct QuantileState {
  // The options form's check box: the results print the variance matrix.
  bool showVarianceMatrix = false;
  // The residuals of the last estimation as U.TMP holds them (see
  // QuantileRun::sampleResiduals); none before a run or after one that did
  // not write U.TMP, and the density form then reads the file.
  std::optional<NamedSeries> sampleResiduals;
};
QuantileState& Quantile();

std::unique_ptr<ui::Form> MakeQuantile4();
std::unique_ptr<ui::Form> MakeQuantile5();
std::unique_ptr<ui::Form> MakeQuantile6();

}  // namespace tav
