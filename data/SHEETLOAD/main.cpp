// SHEETLOAD: imports a CSV file as a new data set and installs it.
#include "common/form_display.h"
#include "data/SHEETLOAD/csv0_form.h"
#include "data/SHEETLOAD/csv1_form.h"
#include "data/SHEETLOAD/csv_data_type_form.h"
#include "data/SHEETLOAD/csv_error_form.h"
#include "data/data_check_forms.h"
#include "data/import_state.h"
#include "data/installation.h"
#include "forms/wallpaper.h"

int main(int argc, char** argv) {
  tav::ModuleSetup setup;
  setup.firstForm = "CSV0";
  setup.minimizeForTour = true;
  setup.registerForms = [] {
    tav::RegisterInstallationForms();
    tav::RegisterDataCheckForms();
    tav::ui::RegisterForm("CSV0", tav::MakeCsv0);
    tav::ui::RegisterForm("CSVDataType", tav::MakeCsvDataType);
    tav::ui::RegisterForm("CSV1", tav::MakeCsv1);
    tav::ui::RegisterForm("CSVError", tav::MakeCsvError);
  };
  setup.start = [] {
    tav::Import() = {};
    tav::SetInstallationRestart(tav::ShowCsvStart);
  };
  return tav::RunModule(argc, argv, setup);
}
