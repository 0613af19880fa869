#include "data/SHEETLOAD/csv1_form.h"

#include <chrono>

#include "common/browser.h"
#include "common/form_display.h"
#include "common/number_entry.h"
#include "common/session.h"
#include "common/system_decimal_mark.h"
#include "data/csv_advice.h"
#include "data/csv_conversion.h"
#include "data/import_state.h"
#include "data/installation.h"
#include "forms/results_box.h"
#include "platform/app.h"
#include "platform/process.h"
#include "text/core/numtext.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

class Csv1 : public ui::Form {
 public:
  Csv1() : Form("CSV1") {
    move(15, -90, 9480, 6915);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 6735, 375);
    Label0->setCaption(" Analyzing the CSV file");
    Frame3 = &add(Kind::Frame, "Frame3", 120, 600, 9015, 735);
    Frame3->setCaption("File path");
    Text2 = &add(Kind::TextBox, "Text2", 120, 240, 8775, 315, Frame3);
    Text2->setLocked(true);
    Frame1 = &add(Kind::Frame, "Frame1", 120, 1320, 9015, 1215);
    Frame1->setCaption("Missing values");
    Frame1Label1 = &add(Kind::Label, "Frame1Label1", 120, 360, 8775, 615, Frame1);
    Frame1Label1->setCaption("Enter the missing value code (default = -99999.99)");
    Frame1Label1->setWordWrap(true);
    Frame1Label1->setBackStyle(0);
    Frame1Text1 = &add(Kind::TextBox, "Frame1Text1", 4320, 720, 1815, 285, Frame1);
    Frame1Command1 = &add(Kind::CommandButton, "Frame1Command1", 6480, 720, 1095, 375, Frame1);
    Frame1Command1->setCaption("Code OK");
    Frame1Command2 = &add(Kind::CommandButton, "Frame1Command2", 7680, 720, 1095, 375, Frame1);
    Frame1Command2->setCaption("Quit");
    Frame2 = &add(Kind::Frame, "Frame2", 120, 2520, 9015, 3615);
    Frame2->setCaption("Local setting");
    // Ends above "Start", which stands in the frame's lower right corner and
    // would hide the ends of the explanation's lines.
    Frame2Text1 = &add(Kind::TextBox, "Frame2Text1", 120, 360, 8655, 2115, Frame2);
    Frame2Text1->setMultiLine(true);
    Frame2Text1->setScrollBars(2);
    Frame2Text1->setLocked(true);
    Frame2Command1 = &add(Kind::CommandButton, "Frame2Command1", 2040, 3000, 5535, 375, Frame2);
    Frame2Command1->setCaption("Open the CSV file in a text editor");
    Text1 = &add(Kind::TextBox, "Text1", 120, 1440, 9015, 4215);
    Text1->setMultiLine(true);
    Text1->setScrollBars(3);
    Text1->setLocked(true);
    Command1 = &add(Kind::CommandButton, "Command1", 7200, 5040, 1335, 375);
    Command1->setCaption("Start");
    Command2 = &add(Kind::CommandButton, "Command2", 7800, 5880, 1335, 375);
    Command2->setCaption("Continue");
    Command2->setVisible(false);
    Command3 = &add(Kind::CommandButton, "Command3", 120, 5880, 1335, 375);
    Command3->setCaption("Cancel");
    Command3->setVisible(false);
    Command4 = &add(Kind::CommandButton, "Command4", 1800, 5880, 5895, 375);
    Command4->setCaption("Open the CSV file in a text editor");

    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*Text1);
      Command4->setVisible(false);
      Text2->setText(Import().CsvFilePath);
      Text1->setVisible(false);
      Import().MissingValueCode = kDefaultMissingValueCode;
      Frame1Text1->setText(std::string(TrimBlanks(NumToText(kDefaultMissingValueCode))));
      Frame2Text1->setText(CsvSeparatorExplanation(DecimalCommaInUse() == 1));
      Frame1Label1->setCaption(
          "The file may contain missing values (empty entries). Enter the missing value code (default = " +
          Frame1Text1->text() + "), or quit and edit the CSV file.");
      Frame1Text1->setVisible(true);
    };
    onActivate = [this] {
      if (FirstActivation()) StyleTitleLabel(*this, *Label0);
    };
    Frame1Command1->onClick = [this] {
      std::string code = Frame1Text1->text();
      const NumberEntry entry = ParseNumber(code);
      if (entry.cancelled) EndModule();
      Import().MissingValueCode = entry.value;
      Frame1->setVisible(false);
      Frame2->setVisible(false);
      Command1->setVisible(false);
      AppendMissingCodeLine(Import().DataSetComment, Import().MissingValueCode);
      Convert();
    };
    Frame1Command2->onClick = [] { EndModule(); };
    Command3->onClick = [this] {
      // While the file is converted, Cancel stops that and changes nothing.
      if (converting_) {
        cancelRequested_ = true;
        Command3->setEnabled(false);
        return;
      }
      EndModule();
    };
    Command2->onClick = [this] {
      setMousePointer(11);
      Command2->setEnabled(false);
      ShowFormByName("CheckInput");
    };
    Command4->onClick = [this] { ShowInTextEditor(Text2->text(), Command4); };
    Frame2Command1->onClick = [this] { ShowInTextEditor(Text2->text(), Frame2Command1); };
  }

 private:
  void Convert() {
    // A second run (with the other separator) starts from the same title.
    const std::string title = " Analyzing the CSV file";
    Label0->setCaption(title);
    Command1->setEnabled(false);
    Command2->setVisible(false);
    Text1->setVisible(true);
    setMousePointer(11);
    ImportState& state = Import();
    state.CsvFilePath = Text2->text();
    Text1->setText("");
    converting_ = true;
    cancelRequested_ = false;
    Command3->setEnabled(true);
    Command3->setVisible(true);

    CsvImport import;
    import.csvPath = state.CsvFilePath;
    import.separator = CsvSeparator(state.SeparatorOverride);
    import.header = state.Header;
    import.missingCode = state.MissingValueCode;
    import.comment = state.DataSetComment;
    CsvConversionHooks hooks;
    hooks.reading = [this, title](int32_t record) {
      Label0->setCaption(title + ": Reading record " + std::string(TrimBlanks(NumToText(record))));
    };
    hooks.step = [this](const std::string& step) {
      Label0->setCaption(step);
      KeepResponsive(true);
    };
    hooks.writing = [this](int percent) {
      Label0->setCaption(" Writing the data to random access files: Done " + std::to_string(percent) + "%");
    };
    hooks.cancelled = [this] {
      KeepResponsive(false);
      return cancelRequested_;
    };
    // The CSV copy the installation needs is made while the pair is staged
    // and the next forms are shown.
    hooks.written = [](const std::filesystem::path& values, const std::filesystem::path& names) {
      BeginCsvCopy(values, names);
    };
    DropCsvCopy();
    const CsvConversion result = ConvertCsvFile(import, S().WorkFolder, hooks);
    if (result.outcome != CsvConversion::Outcome::Written) DropCsvCopy();
    converting_ = false;
    Command3->setEnabled(true);
    state.FaultRecord = result.check.faultRecord;
    state.FaultField = result.check.faultField;
    state.FaultText = result.check.faultText;
    state.DecimalCommaSuspect = result.check.fault == CsvFault::OneNameCutNumbers ? 1 : 0;
    ShowResult(result, result.check.separator);
    setMousePointer(0);
    if (result.outcome == CsvConversion::Outcome::Written) {
      Command1->setVisible(false);
      Command2->setVisible(true);
      Command3->setVisible(true);
      Label0->setCaption(" Done");
      return;
    }
    // Nothing usable was written: the user may look at the file or leave.
    Command3->setVisible(true);
    Command4->setVisible(true);
    // The title says the analysis ended, and how.
    Label0->setCaption(result.outcome == CsvConversion::Outcome::Cancelled ? " The conversion has been cancelled"
                                                                           : " The CSV file has not been converted");
    if (result.offerSeparator) ShowSideFormByName("CSVError");
  }

  // The reason or the warnings at the top, broken into lines that the box
  // shows whole, so that they are read without scrolling sideways (the
  // error dialog covers the lower part of the box); the listing below as it
  // is, its rows of values being wider than any box.
  void ShowResult(const CsvConversion& result, char separator) {
    std::vector<std::string> message = result.message;
    if (result.check.fault == CsvFault::TextField) {
      std::vector<std::string> first;
      ReadCsvRecords(Import().CsvFilePath, 1, first);
      if (first.empty() || !OtherSeparatorLikely(first[0], separator))
        message.push_back(TextFieldAdvice(result.check.faultText));
    }
    std::string text;
    for (const std::string& paragraph : message) text += WrapForTextBox(*Text1, paragraph);
    if (!message.empty() && !result.listing.empty()) text += "\r\n";
    Text1->setText(text + result.listing);
  }

  // Lets the window answer (Cancel above all) every few tens of
  // milliseconds while the conversion runs, not after every value.
  void KeepResponsive(bool now) {
    const auto time = std::chrono::steady_clock::now();
    if (!now && time - lastEvents_ < std::chrono::milliseconds(30)) return;
    lastEvents_ = time;
    ui::DoEvents();
  }

  bool converting_ = false;
  bool cancelRequested_ = false;
  std::chrono::steady_clock::time_point lastEvents_{};

  Control *Label0, *Frame3, *Text2, *Frame1, *Frame1Label1, *Frame1Text1, *Frame1Command1, *Frame1Command2, *Frame2,
      *Frame2Text1, *Frame2Command1, *Text1, *Command1, *Command2, *Command3, *Command4;
};

}  // namespace

std::string CsvSeparatorExplanation(bool decimalComma) {
  return std::string(
             "There are two formats of CSV files, depending on whether a dot (.) is used as decimal delimiter (the "
             "number format of English-speaking countries), or a comma (the number format of, for example, "
             "continental Europe). If a decimal dot is used as decimal delimiter, then the entries in each record of "
             "the CSV file are expected to be separated by commas. But if your system's number format uses a comma "
             "as the decimal delimiter, and the CSV file has been written by a spreadsheet program under the same "
             "setting, then these entries will be separated by semi-colons (;).\r\n\r\n") +
         (decimalComma ? "Your system's number format uses a comma (,) as decimal delimiter. "
                       : "Your system's number format uses a dot (.) as decimal delimiter. ") +
         (decimalComma ? "Consequently, the entries in the CSV file are expected to be separated by semi-colons (;), "
                         "and decimal numbers have a comma as decimal delimiter. "
                       : "Consequently, the entries in the CSV file are expected to be separated by commas, and "
                         "decimal numbers have a dot as decimal delimiter. ") +
         "Please check the CSV file to see whether it has this format. If not, open the CSV file in a spreadsheet "
         "program, telling it the file's separator and decimal delimiter, and save it again as a CSV file in your "
         "system's number format (the region or formats setting of your desktop).\r\n";
}

std::unique_ptr<ui::Form> MakeCsv1() { return std::make_unique<Csv1>(); }

}  // namespace tav
