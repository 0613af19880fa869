#include "analysis/descriptive/CROSSTAB/crosstab_form.h"

#include <filesystem>
#include <memory>

#include "analysis/descriptive/viewing_session.h"
#include "common/browser.h"
#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/selection_settings.h"
#include "common/selection_stores.h"
#include "common/session.h"
#include "common/system_decimal_mark.h"
#include "files/file_replace.h"
#include "files/handover_lines.h"
#include "files/regular_file.h"
#include "files/session_file_names.h"
#include "forms/observation_label.h"
#include "forms/selection_forms.h"
#include "platform/app.h"
#include "platform/process.h"
#include "platform/ui.h"
#include "text/core/numtext.h"
#include "text/core/text_lines.h"
#include "text/descriptive/data_table_text.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

constexpr const char* kFormName = "CROSSTABFORM";

class CrossTabForm : public ui::Form {
 public:
  CrossTabForm() : Form(kFormName) {
    move(30, 255, 9480, 7425);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 7095, 375);
    Label0->setCaption(" Data table");
    Frame1 = &add(Kind::Frame, "Frame1", 120, 480, 9000, 5775);
    Frame1->setCaption("View the selected data");
    Command3 = &add(Kind::CommandButton, "Command3", 240, 360, 6255, 375, Frame1);
    Command3->setCaption("In table format via the text editor (1)");
    Command5 = &add(Kind::CommandButton, "Command5", 240, 840, 6255, 375, Frame1);
    Command5->setCaption("As space delimited data file via the text editor (2)");
    Command2 = &add(Kind::CommandButton, "Command2", 240, 1320, 6255, 375, Frame1);
    Command2->setCaption("As CSV data file via the spreadsheet program (or the text editor) (3)");
    Command6 = &add(Kind::CommandButton, "Command6", 240, 1800, 6255, 375, Frame1);
    Command6->setCaption("Back");
    Check2 = &add(Kind::CheckBox, "Check2", 240, 2280, 6255, 255, Frame1);
    Check2->setValue(1);
    Label3 = &add(Kind::Label, "Label3", 240, 2640, 8500, 2775, Frame1);
    Label3->setBackColor(ui::Rgb(255, 255, 255));
    Label3->setBorderStyle(1);
    Label3->setWordWrap(true);
    Label2 = &add(Kind::Label, "Label2", 6600, 360, 2175, 1815, Frame1);
    Label2->setCaption(
        "If you do not see the text editor or the spreadsheet program after clicking one of these buttons, it may be "
        "hidden behind this window. "
        "If so, minimize Tavolin ");
    Label2->setBackColor(ui::Rgb(255, 255, 255));
    Label2->setForeColor(ui::Rgb(160, 0, 0));
    Label2->setBorderStyle(1);
    Label2->setWordWrap(true);
    Label2->setVisible(false);
    Command3->onClick = [this] { OpenText(Command3, kCrossTableTextFile); };
    Command5->onClick = [this] { OpenText(Command5, kCrossTableValuesFile); };
    Command2->onClick = [this] { OpenCsv(); };
    Command6->onClick = [this] {
      unload();
      ShowMainForm("SELVAR1");
    };
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ShowFilesNote();
      Check2->setCaption(S().DataType > 0 ? "Include the observation dates in the file"
                                          : "Include the observation numbers in the file");
    };
    onActivate = [this] { StyleTitleLabel(*this, *Label0); };
  }

 private:
  void ShowFilesNote(const std::string& warning = {}) {
    std::string folder = S().StartFolder;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    Label3->setCaption(warning + "The files involved are" + kCrLf + "(1) CROSSTAB.TMP" + kCrLf + "(2) SDT_DATA.TMP" +
                       kCrLf + "(3) TMP.CSV" + kCrLf + "in folder " + folder + "TAVOLIN.DAT" + kCrLf +
                       "Save them under another name in another folder. Note that all the *.TMP files in this folder "
                       "will be deleted once you return to the Tavolin main module.");
  }

  DataTableInput Gather() const {
    DataTableInput in;
    const int k = SelectedVariableCount(), n = S().ObservationCount;
    for (int j = 1; j <= k; ++j) in.names.emplace_back(TrimBlanks(SelectedVariableName(j)));
    in.values.resize(n, k);
    for (int t = 1; t <= n; ++t) {
      in.labels.push_back(std::string(TrimBlanks(ObservationLabel(t))));
      for (int j = 1; j <= k; ++j) in.values(t - 1, j - 1) = SelectedDataValue(t, j);
    }
    in.missingCode = S().MissingValueCode;
    in.observationColumn = Check2->value() == 1;
    in.labelKind = LabelKindName(S().DataType);
    in.decimalComma = DecimalCommaInUse() == 1;
    return in;
  }

  // Writes the three files; false, after a message naming the file, when one
  // could not be written (the others are still written; a file that could not
  // be replaced keeps its former content).
  bool WriteAllFiles(const std::string& wanted) {
    ui::SetScreenMousePointer(11);
    Check2->setEnabled(false);
    const DataTableInput in = Gather();
    struct File {
      const char* name;
      std::string text;
    };
    const File files[] = {{kCrossTableTextFile, DataTableText(in)},
                          {kCrossTableCsvFile, DataTableCsv(in)},
                          {kCrossTableValuesFile, SpaceDelimitedText(in)}};
    std::string failed;
    bool wantedWritten = true;
    for (const File& f : files) {
      ui::DoEvents();
      std::string cause;
      if (!ReplaceFileContents(DataFolderFile(f.name), f.text, {}, &cause)) {
        failed += std::string(failed.empty() ? "" : ", ") + f.name + CauseSuffix(cause);
        if (wanted == f.name) wantedWritten = false;
      }
    }
    Check2->setEnabled(true);
    ui::SetScreenMousePointer(0);
    if (!failed.empty()) {
      const std::string note =
          wanted == kCrossTableCsvFile ? " If the spreadsheet program has TMP.CSV open, close it first." : "";
      ShowMessage("Could not write TAVOLIN.DAT/" + failed + "." + note, 0, "Oops!");
    }
    return wantedWritten;
  }

  // No second writing of the same files while one runs.
  void Busy(bool on) {
    for (Control* c : {Command3, Command5, Command6}) c->setEnabled(!on);
    if (on || !csvOpened_) Command2->setEnabled(!on);
  }

  void OpenText(Control* /*button*/, const std::string& file) {
    Busy(true);
    if (WriteAllFiles(file)) ShowInTextEditor(std::filesystem::absolute(DataFolderFile(file)).string());
    Busy(false);
    Label2->setVisible(true);
  }

  void OpenCsv() {
    Busy(true);
    const std::string path = std::filesystem::absolute(DataFolderFile(kCrossTableCsvFile)).string();
    if (WriteAllFiles(kCrossTableCsvFile) || std::filesystem::exists(path)) {
      if (ui::HasAssociatedProgram(path) && ui::OpenDocument(path)) {
        csvOpened_ = true;
      } else {
        ShowFilesNote("No program for CSV files could be started; TMP.CSV is shown in the text editor." + kCrLf);
        ShowInTextEditor(path);
      }
    }
    Busy(false);
    Label2->setVisible(true);
  }

  Control *Label0, *Frame1, *Command3, *Command5, *Command2, *Command6, *Check2, *Label3, *Label2;
  bool csvOpened_ = false;
};

}  // namespace

void StartCrossTab() {
  StartViewingProgram([] {
    SelectionSettings& sel = Sel();
    sel.SelVarMaximum = -1;
    sel.SelVarMinimum = 1;
    sel.SelVarTitle = "Select the variables to be tabulated";
    sel.SelVarNextForm = kFormName;
  });
}

void RegisterCrossTabForms() {
  RegisterSelectionForms();
  ui::RegisterForm(kFormName, [] { return std::make_unique<CrossTabForm>(); });
}

}  // namespace tav
