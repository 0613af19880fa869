// POSTFIT: the post-estimation menu that follows a regression-type model.
#include <memory>
#include <string>

#include "common/session.h"
#include "forms/wallpaper.h"
#include "platform/ui.h"
#include "regression/POSTFIT/arch_test_form.h"
#include "regression/POSTFIT/forecast_forms.h"
#include "regression/POSTFIT/fpostfit.h"
#include "regression/POSTFIT/plot_fit.h"
#include "regression/POSTFIT/postfit_state.h"
#include "regression/postfit/error_density_form.h"
#include "regression/postfit/postfit_windows.h"

int main(int argc, char** argv) {
  using namespace tav::postfit;
  tav::ModuleSetup setup;
  setup.firstForm = "FPostfit";
  setup.minimizeForTour = true;
  setup.registerForms = [] {
    tav::ui::RegisterForm("FPostfit", [] { return std::make_unique<FPostfit>(); });
    tav::ui::RegisterForm("FPlotFit", [] { return std::make_unique<PlotFitWindow>(PlotFitWindow::Kind::Fit); });
    tav::ui::RegisterForm("FPlotTrend", [] { return std::make_unique<PlotFitWindow>(PlotFitWindow::Kind::Trend); });
    tav::ui::RegisterForm("SForc1", [] { return std::make_unique<SForc1>(); });
    tav::ui::RegisterForm("SForc2",
                          [] { return std::make_unique<ForecastPlotWindow>(ForecastPlotWindow::Kind::Scatter); });
    tav::ui::RegisterForm("SForc3",
                          [] { return std::make_unique<ForecastPlotWindow>(ForecastPlotWindow::Kind::TimePlot); });
    tav::ui::RegisterForm("ARCHTEST", [] { return std::make_unique<ArchTestWindow>(); });
    tav::RegisterWaldTestForm({tav::kWaldTestForm, false, ShowPostfitMenu, {}, {}});
    tav::RegisterKvbTestForm({ShowPostfitMenu});
    tav::RegisterManualForecastForm({ShowPostfitMenu});
    tav::ErrorDensityFormOptions density;
    density.programName = tav::ProgramName();
    density.backCaption = "Back";
    density.showMenu = ShowPostfitMenu;
    density.startsFromDefaults = true;
    density.notePicture = [](const std::string& name) {
      tav::OutputAppend noted;
      if (tav::AppendToSessionOutput({"", "Insert picture file " + name, ""})) return noted;
      noted.outcome = tav::OutputAppend::Outcome::Failed;
      noted.cause = "TAVOLIN.DAT/" + std::string(tav::kSessionOutputFile) + " cannot be appended to";
      return noted;
    };
    tav::RegisterErrorDensityForm(density);
  };
  setup.start = [] {
    P() = PostfitState{};
    tav::ResetKvbSession();
  };
  return tav::RunModule(argc, argv, setup);
}
