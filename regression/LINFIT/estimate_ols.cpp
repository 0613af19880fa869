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
  ui::RegisterForm("LINFITResults", MakeLinfitResults);
}

void StartLeastSquares() {
  SelectionSettings& sel = Sel();
  sel.SelVarTitle = "Select ALL variables in your linear regression model";
  sel.SelVarMinimum = 1;
  sel.SelVarMaximum = 0;
  sel.SelVarNextForm = "SELOBS";
  sel.SelObsTitle = "Selected variables for OLS estimation";
  sel.SelObsNextForm = "SelVarY1";
  sel.YInfoNextForm = "SelVarX";
  ModelSettings& m = ModelSet();
  m.YFormCaption = "Select the dependent (Y) variable in your OLS model";
  m.FormAfterY = "SelvarYInfo";
  m.FormAfterX = LagsForTimeSeries(LaggedVariables);
  m.FormAfterLags = "SelectConstants";
  m.FormAfterConstants = TimePolynomialsForTimeSeries(ResearchTools);
  m.RefuseYAsX = 1;
  m.InstrumentsMode = 0;
  m.NoVarianceMatrices = 1;
  m.ContinueAfterModelSummary = EstimateOLS;
  SV().CurrentY = 0;
  SetRestartHook([] { ResultText().clear(); });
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
      if (ui::Control* title = summary->find("Label1")) title->setCaption(" Attempt to invert a singular matrix!");
      summary->setMousePointer(0);
    }
    return;
  }
  for (const std::string& name : unwritten) model_forms::ReportUnwritten(name);
  if (summary) summary->setMousePointer(0);
  ResultText() = session.text;
  ShowMainForm("LINFITResults");
}

}  // namespace tav
