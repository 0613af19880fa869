#include "forms/model_forms.h"

#include "common/dialogs.h"
#include "common/folders.h"
#include "common/form_display.h"
#include "common/session.h"
#include "common/session_header.h"
#include "forms/model_form_support.h"
#include "text/core/numtext.h"

namespace tav {

namespace model_forms {

void ReportUnwritten(const std::string& fileName) {
  ShowMessage(std::string(kDataFolder) + "/" + fileName + " could not be written. Check that the data folder " +
                  "can be written to.",
              0, "Module " + ProgramName());
}

void ReportUnwrittenFile(const std::filesystem::path& file) {
  if (UpperCase(file.parent_path().filename().string()) == kDataFolder) {
    ReportUnwritten(file.filename().string());
    return;
  }
  ShowMessage(file.string() + " could not be written. Check that its folder can be written to.", 0,
              "Module " + ProgramName());
}

bool IsMarked(const std::string& entry) { return entry.compare(0, 2, "* ") == 0; }

void FitTitle(ui::Control& title) {
  constexpr double kBorder = 60;  // twips the bar's border and margins take
  while (title.fontSize() > 7 && title.textWidth(title.caption()) > title.width() - kBorder)
    title.setFontSize(title.fontSize() - 0.25);
}

void StyleNote(ui::Control& label) {
  label.setForeColor(kRed);
  label.setBackColor(kWhite);
  label.setBorderStyle(1);
  label.setWordWrap(true);
}

}  // namespace model_forms

void RegisterModelForms() {
  using namespace model_forms;
  ui::RegisterForm("SelVarY1", MakeSelVarY1);
  ui::RegisterForm("SelVarX", MakeSelVarX);
  ui::RegisterForm("SelectLags", MakeSelectLags);
  ui::RegisterForm("SelectConstants", MakeSelectConstants);
  ui::RegisterForm("ChebishevPol", MakeChebishevPol);
  ui::RegisterForm("ModelForY1", MakeModelForY1);
  ui::RegisterForm("SelModVar", MakeSelModVar);
}

}  // namespace tav
