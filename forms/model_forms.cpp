/*
 * Reports hand-over files that could not be written, styles the labels of the model forms and ties
 * each form's name to its factory. Both report functions end in SayUnwritten and differ in the
 * name they show and the folder they tell the user to check. The forms can be opened by name once
 * RegisterModelForms has run.
 */
#include "forms/model_forms.h"

#include "common/dialogs.h"
#include "common/folders.h"
#include "common/form_display.h"
#include "common/session.h"
#include "common/session_header.h"
#include "files/handover_lines.h"
#include "files/write_failure.h"
#include "forms/model_form_support.h"
#include "text/core/numtext.h"

namespace tav {

namespace model_forms {

namespace {

// The file as the message names it, and the system's cause; where no cause
// is known, a word on what to look at.
void SayUnwritten(const std::string& shown, const std::filesystem::path& file, const char* folderWord) {
  const std::string cause = WriteFailureSuffix(file);
  ShowMessage(shown + " could not be written" +
                  (cause.empty() ? ". Check that " + std::string(folderWord) + " can be written to." : cause + "."),
              0, "Module " + ProgramName());
}

}  // namespace

void ReportUnwritten(const std::string& fileName) {
  SayUnwritten(std::string(kDataFolder) + "/" + fileName, DataFolderFile(fileName), "the data folder");
}

void ReportUnwrittenFile(const std::filesystem::path& file) {
  // Compares the name of the immediate parent folder, upper-cased, so a folder spelled in small
  // letters on disk still matches; kDataFolder itself has to be in capitals for this.
  if (UpperCase(file.parent_path().filename().string()) == kDataFolder) {
    SayUnwritten(std::string(kDataFolder) + "/" + file.filename().string(), file, "the data folder");
    return;
  }
  SayUnwritten(file.string(), file, "its folder");
}

// An entry shorter than two characters compares unequal, so an empty entry counts as unmarked.
bool IsMarked(const std::string& entry) { return entry.compare(0, 2, "* ") == 0; }

void FitTitle(ui::Control& title) {
  constexpr double kBorder = 60;  // twips the bar's border and margins take
  // The width is measured again after each quarter-point step because it depends on the font. The
  // loop stops once the size is 7 or less, even if the title is still too wide.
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
