/*
 * Turns the monthly series picked in the selection form into a quarterly file and opens that file
 * for the user. StartFreqShift sets the limits of the selection and names the conversion form as
 * its next form; the two are tied together by kFormName. On a click on a save button the form
 * collects the chosen series from the session, converts them by the chosen rule and writes them as
 * text or CSV. RefuseDataSetNotMonthly reads only the header of the data set and ends the module
 * when the data is not monthly.
 */
#include "data/editing/FREQSHIFT/freqshift_form.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/browser.h"
#include "common/dataset_files.h"
#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/program_hooks.h"
#include "common/read_failure.h"
#include "common/selection_settings.h"
#include "common/selection_stores.h"
#include "common/session.h"
#include "common/system_decimal_mark.h"
#include "data/intake_routines.h"
#include "data/quarterly_files.h"
#include "files/handover_lines.h"
#include "forms/selection_forms.h"
#include "platform/process.h"
#include "platform/ui.h"

namespace tav {
namespace {

namespace fs = std::filesystem;
using ui::Control;
using ui::Kind;

constexpr const char* kFormName = "FREQSHIFT_conversion";
constexpr int16_t kMonthly = 3;

std::string Title() { return "Tavolin module " + ProgramName(); }

// The chosen series as the selection holds them, read as months.
MonthlySeries ChosenMonthlySeries() {
  const Session& s = S();
  MonthlySeries m;
  m.firstYear = s.FirstYear;
  m.firstMonth = s.FirstPeriod;
  // A code of 0 in the session means that the data set has none, so the default code stands in for
  // it. Save passes the same value on to the file writers.
  m.missing = s.MissingValueCode != 0.0 ? s.MissingValueCode : kDefaultMissingValueCode;
  const int k = SelectedVariableCount();
  const int n = SelectedObservationCount();
  m.values.resize(n, k);
  // The selection counts variables and observations from 1, the matrix from 0: observation 1 of
  // the second variable goes to values(0, 1).
  for (int i = 1; i <= k; ++i)
    for (int t = 1; t <= n; ++t) m.values(t - 1, i - 1) = SelectedDataValue(t, i);
  return m;
}

class FreqShiftForm : public ui::Form {
 public:
  FreqShiftForm() : Form(kFormName) {
    move(30, 255, 9480, 6795);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9480, 375);
    Label0->setCaption(" Convert monthly time series to quarterly time series");
    Frame3 = &add(Kind::Frame, "Frame3", 120, 480, 9240, 1875);
    Frame3->setCaption("Conversion options");
    const char* options[] = {"average", "sum", "first monthly observation", "second monthly observation",
                             "third monthly observation"};
    // The position in this array fixes the rule: option i stands for rule i + 1 in ChosenRule, so
    // a new order here needs the same order in QuarterRule. The first two captions say "is the ...
    // of", the other three "is equal to".
    for (int i = 0; i < 5; ++i) {
      Control* o = &add(Kind::OptionButton, "Option" + std::to_string(i + 1), 120, 300 + 300 * i, 9000, 255, Frame3);
      o->setCaption(i < 2 ? std::string("Each quarterly observation is the ") + options[i] +
                                " of the corresponding three monthly observations"
                          : std::string("Each quarterly observation is equal to the corresponding ") + options[i]);
      Option[i] = o;
    }
    // One option is set from the start, so a rule is shown as chosen before the user clicks.
    Option[0]->setValue(1);
    Frame1 = &add(Kind::Frame, "Frame1", 120, 2460, 9240, 3315);
    Frame1->setCaption("Save the new data file");
    Command3 = &add(Kind::CommandButton, "Command3", 120, 300, 9000, 375, Frame1);
    Command3->setCaption("in Tavolin space delimited text format via the text editor (*)");
    Command2 = &add(Kind::CommandButton, "Command2", 120, 780, 9000, 375, Frame1);
    Command2->setCaption("as a CSV file via the spreadsheet program (**)");
    Label3 = &add(Kind::Label, "Label3", 120, 1260, 9000, 1935, Frame1);
    Label3->setBackColor(kWhite);
    Label3->setBorderStyle(1);
    Label3->setWordWrap(true);
    Command6 = &add(Kind::CommandButton, "Command6", 120, 5880, 1935, 375);
    Command6->setCaption("Back");

    onLoad = [this] { Load(); };
    onActivate = [this] { StyleTitleLabel(*this, *Label0); };
    // Both buttons run the same method; the file name passed decides the format.
    Command3->onClick = [this] { Save(kQuarterlyTextFileName); };
    Command2->onClick = [this] { Save(kQuarterlyCsvFileName); };
    Command6->onClick = [] { RestartVariableSelection(); };
  }

 private:
  void Load() {
    ApplyStandardFontToForm(*this);
    const std::string folder = S().StartFolder + kDataFolderName + ". ";
    Label3->setCaption("(*) The new data file involved is " + std::string(kQuarterlyTextFileName) + ", in folder " +
                       folder + "You may save it under another name in another folder.\r\n(**) The CSV file " +
                       "involved is " + kQuarterlyCsvFileName + ", in folder " + folder +
                       "You may save it under another name in another folder, as a CSV or spreadsheet file.");
  }

  // Reads the rule off the option buttons. The position from 0 becomes a number from 1, so the
  // third button (i = 2) gives QuarterRule 3. With no button set the result is rule 1.
  QuarterRule ChosenRule() const {
    int chosen = 1;
    for (int i = 0; i < 5; ++i)
      if (Option[i]->value() == 1) chosen = i + 1;
    return static_cast<QuarterRule>(chosen);
  }

  // One file a visit: once written, only "Back" leads on. A file that is
  // there already is replaced only when the user says so; until the user
  // lets a file be written the form stays as it was.
  void Save(const char* fileName) {
    // Built as a std::string so that the texts are compared, not the two pointers.
    const bool csv = std::string(fileName) == kQuarterlyCsvFileName;
    const fs::path path = DataFolderFile(fileName);
    const std::string shown = std::string(kDataFolderName) + "/" + fileName;
    std::error_code ec;
    // With an error code passed, exists reports a failed query through ec instead of throwing. The
    // question comes before anything is disabled or converted, so declining leaves the form
    // untouched.
    if (fs::exists(path, ec) && MessageBox("The file " + shown + " exists already. Replace it?", 4, Title()) != kYes)
      return;
    // The options go off with the buttons, so the rule on show remains the one the file was made
    // with.
    SetSaveControlsEnabled(false);
    setMousePointer(11);
    const MonthlySeries monthly = ChosenMonthlySeries();
    const QuarterlySeries quarters = ConvertToQuarters(monthly, ChosenRule());
    std::vector<std::string> names;
    for (int i = 1; i <= SelectedVariableCount(); ++i) names.push_back(SelectedVariableName(i));
    std::string cause;
    // The conversion status is tested first: if the conversion failed, neither writer runs, no
    // file is touched and cause stays empty, so the message below gives no reason. The decimal
    // mark matters to the CSV file only.
    const bool written =
        quarters.status == NumericStatus::Success &&
        (csv ? WriteQuarterlyCsvFile(path, quarters, names, monthly.missing, DecimalCommaInUse() == 1, &cause)
             : WriteQuarterlyTextFile(path, quarters, names, monthly.missing, &cause));
    setMousePointer(0);
    if (!written) {
      ShowMessage("The file " + shown + " could not be written" + (cause.empty() ? "" : ": " + cause) + ".", 0,
                  Title());
      // After a failure the user may pick another rule or format and try again.
      SetSaveControlsEnabled(true);
      return;
    }
    const std::string full = fs::absolute(path, ec).string();
    if (!csv) return ShowInTextEditor(full);
    // By now the file is written. A spreadsheet program that does not open brings a warning only,
    // and the save controls stay disabled.
    if (OpenInExcel(full) != 1) ShowMessage("Unable to open " + full + " in a spreadsheet program.", 0, "Warning");
  }

  void SetSaveControlsEnabled(bool on) {
    for (Control* c : {Command3, Command2, Frame3}) c->setEnabled(on);
    for (Control* o : Option) o->setEnabled(on);
  }

  Control *Label0, *Frame3, *Frame1, *Command3, *Command2, *Label3, *Command6;
  Control* Option[5];
};

// Runs at the start and is also handed over as the restart hook, so it must set each value again
// and not rely on what an earlier selection left.
void SetSelection() {
  SelectionSettings& sel = Sel();
  sel.SelVarMinimum = 1;
  sel.SelVarMaximum = -1;
  sel.SelVarTitle = "Select the monthly time series to be converted to quarterly time series";
  sel.SelVarNextForm = kFormName;
}

}  // namespace

void StartFreqShift() {
  SetSelection();
  // FREQSHIFT hands nothing over: going back to the selection deletes no file.
  SetRestartDeletesHandOverFiles(false);
  SetRestartHook(SetSelection);
}

// The data set passes only if both header fields fit: type kMonthly with 12 periods per year goes
// on, the same type with 4 periods gets the message and the module ends.
void RefuseDataSetNotMonthly() {
  const auto header = ReadDataSetHeader(CurrentValuesFile());
  // The header is dereferenced right after this, which relies on EndOnReadFailure not returning.
  if (!header) EndOnReadFailure(header.failure());
  if (header->dataType == kMonthly && header->periodsPerYear == 12) return;
  ShowMessage(
      "The current data set does not consist of monthly time series. Only monthly time series can be "
      "converted to quarterly time series.",
      0, Title());
  EndModule();
}

// The selection forms are registered too, since the module opens with one of them and reaches the
// conversion form through SelVarNextForm.
void RegisterFreqShiftForms() {
  RegisterSelectionForms();
  ui::RegisterForm(kFormName, [] { return std::make_unique<FreqShiftForm>(); });
}

}  // namespace tav
