#include "common/form_display.h"
#include "data/SHEETLOAD/csv_data_type_form.h"
#include "data/TEXTLOAD/textload_forms.h"
#include "data/data_check_forms.h"
#include "data/installation.h"

namespace tav {

void RegisterTextLoadForms() {
  RegisterInstallationForms();
  RegisterDataCheckForms();
  ui::RegisterForm("TLDDATA0", MakeTldData0);
  ui::RegisterForm("TLDDATA1", MakeTldData1);
  ui::RegisterForm("TLDDataType", [] {
    DataTypeFormSetup setup;
    setup.formName = "TLDDataType";
    setup.title = " Data type of the input file";
    setup.pathCaption = "File path";
    setup.backCaption = "Back";
    setup.back = [] { ShowFormByName("TLDDATA0"); };
    setup.nextForm = "TLDDATA1";
    return MakeDataTypeForm(std::move(setup));
  });
}

}  // namespace tav
