#include "regression/LINFIT/estimate_ols.h"

#include "common/folders.h"
#include "common/form_display.h"
#include "common/model_session.h"
#include "common/model_settings.h"
#include "common/program_hooks.h"
#include "common/selection_settings.h"
#include "common/selection_stores.h"
#include "common/session.h"
#include "forms/model_form_support.h"
#include "forms/model_forms.h"
#include "forms/selection_forms.h"
#include "regression/linear/least_squares_road.h"
#include "regression/linear/regression_session.h"

namespace tav {

void RegisterLeastSquaresForms() {
  RegisterSelectionForms();
  RegisterModelForms();
}

void StartLeastSquares() {
  StartSingleEquationChain({"Select ALL variables in your linear regression model",
                            "Selected variables for OLS estimation",
                            "Select the dependent (Y) variable in your OLS model"});
  ModelSettings& m = ModelSet();
  m.FormAfterConstants = TimePolynomialsForTimeSeries(ResearchTools);
  m.NoVarianceMatrices = 1;
  m.ContinueAfterModelSummary = EstimateOLS;
}

void StartLeastSquaresSession() { StartRegressionSession(); }

void EstimateOLS(ui::Control& summaryText) {
  ui::Form* summary = ui::LoadedForm("ModelForY1");
  if (summary) summary->setMousePointer(11);
  const LinearModelData data = GatherLinearModel(Model(), SelectedDataMatrix(), S().MissingValueCode);
  const ModelSettings& set = ModelSet();
  const LeastSquaresTextOptions options =
      LeastSquaresTextSwitches(S().LevelSwitches.data(), set.FloatingPointDisplay == 1, set.NoVarianceMatrices == 1);
  const LeastSquaresSession session = RunLeastSquares(data, summaryText.text(), options);
  const std::vector<std::string> unwritten = WriteLeastSquaresHandOver(kDataFolder, data, session);
  summaryText.setText(session.text);
  if (!session.estimated) {
    summaryText.setVisible(true);
    if (summary) {
      if (ui::Control* title = summary->find("Label1")) title->setCaption(session.failureTitle);
      summary->setMousePointer(0);
    }
    return;
  }
  for (const std::string& name : unwritten) model_forms::ReportUnwritten(name);
  if (summary) summary->setMousePointer(0);
  const LinfitResultsInputs results{session.text, unwritten.empty()};
  ShowMainForm("LINFITResults", [results] { return MakeLinfitResults(results); });
}

}  // namespace tav
