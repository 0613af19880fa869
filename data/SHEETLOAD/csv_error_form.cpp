#include "data/SHEETLOAD/csv_error_form.h"

#include "common/form_display.h"
#include "common/session.h"
#include "common/system_decimal_mark.h"
#include "data/csv_advice.h"
#include "data/csv_reader.h"
#include "data/import_state.h"
#include "text/core/numtext.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

void ForgetSideForms() {
  Display().FirstSideSlot = {};
  Display().SideSlot = {};
}

class CsvError : public ui::Form {
 public:
  CsvError() : Form("CSVError") {
    move(15, 15, 9210, 3840);
    setFontName("Arial");
    setFontSize(9);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9855, 375);
    Label0->setCaption(" Error in CSV file");
    Frame2 = &add(Kind::Frame, "Frame2", 120, 480, 9015, 1215);
    Frame2->setCaption("First two records of this CSV file:");
    Text2 = &add(Kind::TextBox, "Text2", 120, 240, 8775, 855, Frame2);
    Text2->setMultiLine(true);
    Text2->setScrollBars(3);
    Text2->setLocked(true);
    Frame3 = &add(Kind::Frame, "Frame3", 120, 1800, 9015, 1455);
    Text3 = &add(Kind::TextBox, "Text3", 120, 240, 8775, 1095, Frame3);
    Text3->setMultiLine(true);
    Text3->setLocked(true);
    Text3->setScrollBars(0);
    Text3->setForeColor(kTextRed);
    Command3 = &add(Kind::CommandButton, "Command3", 120, 3360, 1815, 375);
    Command3->setCaption("Quit");
    Command2 = &add(Kind::CommandButton, "Command2", 2040, 3360, 5175, 375);
    Command2->setCaption("Try again");
    Command2->setVisible(false);
    Command1 = &add(Kind::CommandButton, "Command1", 7320, 3360, 1815, 375);
    Command1->setCaption("Clear this window");

    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*Text2);
      Text2->setText("");
      Text3->setText("");
      Explain();
    };
    onActivate = [this] {
      if (FirstActivation()) StyleTitleLabel(*this, *Label0);
    };
    Command2->onClick = [this] {
      ForgetSideForms();
      Import().SeparatorMismatch = 1;
      ShowFormByName("CSV1");
      unload();
    };
    Command1->onClick = [this] {
      ForgetSideForms();
      hide();
      unload();
    };
    Command3->onClick = [] { EndModule(); };
  }

 private:
  void Explain() {
    std::vector<std::string> records;
    const bool read = ReadCsvRecords(Import().CsvFilePath, 2, records);
    std::string shown;
    for (const std::string& r : records) shown += r + "\r\n";
    Text2->setText(shown);
    if (!read) {
      Text3->setText("Not enough records!\r\n");
      return;
    }
    const ImportState& state = Import();
    const char inUse = CsvSeparator(state.SeparatorOverride);
    const char guess = GuessCsvSeparator(records[0]);
    // One name, and numbers cut at the comma: the semi-colon as separator
    // reads the comma as their decimal mark.
    if (state.DecimalCommaSuspect == 1) {
      Text3->setText("The first record gives one variable name, and record " + std::to_string(state.FaultRecord) +
                     " (" + state.FaultText +
                     ") holds more fields: the commas seem to be decimal commas, which the comma as separator "
                     "cuts the numbers at.\r\n");
      Offer(";", "Try again, with a decimal comma (separator ;)");
      return;
    }
    // The separator is the one the file seems to use: what is wrong is the
    // field itself, and the separator advice could not help.
    if (guess == inUse && state.FaultRecord > 1) {
      Text3->setText(FieldNotANumber(inUse) + TextFieldAdvice(state.FaultText));
      return;
    }
    std::string text = "In view of your system's number format ";
    if (DecimalCommaInUse() == 1) {
      text += "(a comma as decimal delimiter), Tavolin expects a semi-colon (;) as data entry separator. ";
      if (guess == ',') {
        text +=
            "However, it seems that a comma (,) is used as data entry separator, which may have been "
            "interpreted as text.";
        Offer(",", "Try again, with a comma (,) as data entry separator");
      }
    } else {
      text += "(a dot as decimal delimiter), Tavolin expects a comma (,) as data entry separator. ";
      if (guess == ';') {
        text +=
            "However, it seems that a semi-colon (;) is used as data entry separator, which may have been "
            "interpreted as text.";
        Offer(";", "Try again, with a semi-colon (;) as data entry separator");
      }
    }
    // Record 1 shows no separator: the field is the likelier cause.
    if (guess == '?' && state.FaultRecord > 1) text += " " + FieldNotANumber(inUse) + TextFieldAdvice(state.FaultText);
    Text3->setText(text + "\r\n");
  }

  static std::string FieldNotANumber(char separator) {
    const ImportState& state = Import();
    return "Field " + std::to_string(state.FaultField) + " of record " + std::to_string(state.FaultRecord) + " (" +
           state.FaultText + ") is not a number, and the file's fields are separated by " +
           (separator == ';' ? "semi-colons (;)" : "commas (,)") +
           " as they are read: another separator would not help. ";
  }

  void Offer(const char* separator, const char* caption) {
    Import().SeparatorOverride = separator;
    Command2->setCaption(caption);
    Command2->setVisible(true);
  }

  Control *Label0, *Frame2, *Text2, *Frame3, *Text3, *Command1, *Command2, *Command3;
};

}  // namespace

std::unique_ptr<ui::Form> MakeCsvError() { return std::make_unique<CsvError>(); }

}  // namespace tav
