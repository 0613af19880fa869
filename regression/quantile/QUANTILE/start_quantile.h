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

// What the options form gathers for the estimation and the density plot
// after it; each form takes it from the one before and passes it on.
struct QuantileInputs {
  // The options form's check box: the results print the variance matrix.
  bool showVarianceMatrix = false;
};

std::unique_ptr<ui::Form> MakeQuantile4();
void ShowQuantile5(const QuantileInputs& in);
// The density form over the residuals of the last estimation as U.TMP
// holds them (see QuantileRun::sampleResiduals); without them (a run that
// did not write U.TMP) it reads the file.
void ShowQuantile6(const QuantileInputs& in, const std::optional<NamedSeries>& sampleResiduals);

}  // namespace tav
