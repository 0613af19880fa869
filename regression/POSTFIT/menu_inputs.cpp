#include "regression/POSTFIT/menu_inputs.h"

#include <filesystem>
#include <system_error>

#include "common/folders.h"
#include "common/session.h"
#include "files/curve_data_file.h"
#include "files/discrete_choice_files.h"
#include "files/estimation_handover.h"
#include "files/fit_series_files.h"
#include "files/handover_lines.h"
#include "files/output_text_file.h"
#include "files/survival_files.h"
#include "files/variable_file.h"
#include "platform/files.h"
#include "regression/POSTFIT/postfit_state.h"
#include "text/core/numtext.h"

namespace tav::postfit {

PostfitAvailabilityInputs GatherAvailabilityInputs() {
  PostfitAvailabilityInputs in;
  const Session& s = S();
  for (int i = 1; i <= 23; ++i) in.switches[static_cast<size_t>(i)] = s.LevelSwitches[static_cast<size_t>(i)];
  in.testRun = s.TestRun == 1;
  in.dataType = P().header.dataType;
  in.previousRoute = P().route;
  in.residualsWritten = P().residualsWritten;
  in.garchVariancesWritten = P().garchVariancesWritten;

  for (const char* f :
       {kResidualFile, kObservationFlagsFile, kYFile, kXFile, kResponseFile, kDerivativeFile, kWaldFileName, kTrendFile,
        kGarchVarianceFile, kPredictedProbabilityFile, kIcmDiscreteModelFile, kOneStepForecastFile, kHazardCurveFile,
        kSecondHazardCurveFile, kSnpDensityFile, kSnpDistributionFile})
    if (FileExists(DataFile(f)) == 1) in.present.insert(f);

  std::error_code ec;
  in.waldFileFound = std::filesystem::exists(std::filesystem::symlink_status(DataFile(kWaldFileName), ec));

  const auto route = ReadModelRoute(DataFile(kRouteFileName));
  if (route) in.routeLine = *route;

  if (in.present.count(kObservationFlagsFile)) {
    const auto obs = ReadObservationFlagsFile(DataFile(kObservationFlagsFile));
    in.forecastObservations = obs && ForecastObservationsExist(*obs, in.dataType, P().header.n);
  }
  if (in.present.count(kXFile)) {
    const auto x = ReadVariableFile(DataFile(kXFile));
    if (x) in.stochasticRegressors = StochasticRegressorCount(x->names);
  }
  if (in.present.count(kIcmDiscreteModelFile))
    if (const auto model = ReadIcmDiscreteModel(DataFile(kIcmDiscreteModelFile))) in.icmModelLine = model->model;
  in.icmDiscreteProgramPresent = FileExists(ProgramPath("SHAPECAT")) == 1;
  for (const CurveItem& c : kCurveItems)
    if (const auto field = ReadCurveMenuCaption(DataFile(c.file))) in.curveCaptions[c.file] = *field;
  in.picturePresent = !ui::MatchFiles(DataFolder(), "*.BMP").empty();
  in.outputTextPresent = FileExists(DataFile(kOutputTextFile)) == 1;
  return in;
}

}  // namespace tav::postfit
