#include "data/SHEETLOAD/csv_data_type_form.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <utility>

#include "common/browser.h"
#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/session.h"
#include "data/csv_conversion.h"
#include "data/csv_reader.h"
#include "data/file_finder.h"
#include "data/import_state.h"
#include "platform/process.h"
#include "text/core/numtext.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

const char* const kCommentCaption = "Enter any comments on the data involved (optional)";

// A whole number typed in either decimal mark, rounded halves to even; false
// for a text that is no number or does not fit 16 bits.
bool ReadWholeNumber(const std::string& text, int16_t& value) {
  double v = 0;
  if (!CsvFieldValue(text, v)) return false;
  v = std::nearbyint(v);
  if (v < -32768 || v > 32767) return false;
  value = static_cast<int16_t>(v);
  return true;
}

std::string Written(int v) { return NumToText(v); }

class CsvDataType : public ui::Form {
 public:
  explicit CsvDataType(DataTypeFormSetup setup) : Form(setup.formName), setup_(std::move(setup)) {
    move(15, -90, 9480, 6420);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 7215, 375);
    Label0->setCaption(setup_.title);
    Frame1 = &add(Kind::Frame, "Frame1", 120, 480, 9000, 1215);
    Frame1->setCaption(setup_.pathCaption);
    Frame1Text1 = &add(Kind::TextBox, "Frame1Text1", 120, 240, 8700, 330, Frame1);
    Frame1Text1->setLocked(true);
    Frame1Command1 = &add(Kind::CommandButton, "Frame1Command1", 1560, 720, 5895, 375, Frame1);
    Frame1Command1->setCaption("View the file in a text editor");
    Frame2 = &add(Kind::Frame, "Frame2", 120, 1800, 9000, 3975);
    Frame2->setCaption("Check the data type of the file");
    const char* options[] = {"Cross-section data, or 'big N / small T' panel data", "Annual time series data (*)",
                             "Quarterly time series data (*)", "Monthly time series data (*)", "Other time series (*)"};
    const double tops[] = {360, 720, 1080, 1560, 1920};
    const double widths[] = {4575, 2775, 2775, 2655, 2415};
    const double heights[] = {255, 255, 375, 255, 255};
    for (int i = 0; i < 5; ++i) {
      Option[i] =
          &add(Kind::OptionButton, "Option" + std::to_string(i + 1), 120, tops[i], widths[i], heights[i], Frame2);
      Option[i]->setCaption(options[i]);
      Option[i]->onClick = [this, i] { ChooseType(i); };
      Option[i]->onDblClick = [this, i] { ChooseType(i); };
    }
    Frame2Label1 = &add(Kind::Label, "Frame2Label1", 120, 2520, 3450, 825, Frame2);
    Frame2Label1->setWordWrap(true);
    Frame2Label1->setCaption("(*) including 'small N / large T' panel data with time series of the same frequency");
    Command1 = &add(Kind::CommandButton, "Command1", 120, 3480, 2655, 375, Frame2);
    Command1->setCaption("About other time series");
    Text1 = &add(Kind::TextBox, "Text1", 120, 360, 8800, 3375, Frame2);
    Text1->setMultiLine(true);
    Text1->setScrollBars(2);
    Text1->setVisible(false);
    Frame3 = &add(Kind::Frame, "Frame3", 5400, 360, 3375, 3495, Frame2);
    Frame3->setCaption("Year of the first observation");
    Frame3->setVisible(false);
    Frame3Label1 = &add(Kind::Label, "Frame3Label1", 120, 360, 3135, 1095, Frame3);
    Frame3Label1->setBorderStyle(1);
    Frame3Label1->setWordWrap(true);
    Frame3Label1->setBackColor(kFormBackground);
    Frame3Text1 = &add(Kind::TextBox, "Frame3Text1", 120, 1560, 1215, 375, Frame3);
    Frame3Level = &add(Kind::Label, "Frame3Level", 1440, 1560, 255, 255, Frame3);
    Frame3Level->setCaption("0");
    Frame3Level->setVisible(false);
    Frame3Command1 = &add(Kind::CommandButton, "Frame3Command1", 1920, 1560, 1335, 375, Frame3);
    Frame3Command1->setCaption("OK");
    Frame3Command1->setDefault(true);
    Frame3Command1->setFontUnderline(true);
    Frame3List1 = &add(Kind::ListBox, "Frame3List1", 120, 2040, 3135, 900, Frame3);
    Frame3Command2 = &add(Kind::CommandButton, "Frame3Command2", 120, 3000, 1335, 375, Frame3);
    Frame3Command2->setCaption("Oops!");
    Frame3Command3 = &add(Kind::CommandButton, "Frame3Command3", 1920, 3000, 1335, 375, Frame3);
    Frame3Command3->setCaption("Confirm");
    Command2 = &add(Kind::CommandButton, "Command2", 120, 5880, 1455, 375);
    Command2->setCaption(setup_.backCaption);
    Command3 = &add(Kind::CommandButton, "Command3", 7680, 5880, 1455, 375);
    Command3->setCaption("Continue");
    Command3->setVisible(false);

    onLoad = [this] {
      Import().CsvFilePath = FileFinder().answer;
      ApplyStandardFontToForm(*this);
      Frame1Text1->setText(Import().CsvFilePath);
    };
    onActivate = [this] {
      if (FirstActivation()) StyleTitleLabel(*this, *Label0);
    };
    Frame3Command1->onClick = [this] {
      const std::string level = Frame3Level->caption();
      int step = 0;
      std::from_chars(level.data(), level.data() + level.size(), step);
      FirstDateStep(step);
    };
    Frame3Command2->onClick = [this] {
      int step = 0;
      FirstDateStep(step);
    };
    Frame3Command3->onClick = [this] {
      Frame3->setVisible(false);
      AskComment();
    };
    Command1->onClick = [] { ShowSideForm("AboutOtherTS"); };
    Command3->onClick = [this] {
      setMousePointer(11);
      Command3->setEnabled(false);
      Text1->setText(std::string(TrimBlanks(Text1->text())));
      Import().DataSetComment = DataSetCommentFromText(Text1->text());
      ShowFormByName(setup_.nextForm);
    };
    Command2->onClick = [this] {
      if (setup_.back)
        setup_.back();
      else
        EndModule();
    };
    // The import goes on whether or not an editor opens.
    Frame1Command1->onClick = [] { ShowInTextEditor(Import().CsvFilePath, MinimizedWhileShown()); };
  }

 private:
  DataTypeFormSetup setup_;
  void ChooseType(int option) {
    DataSetHeader& h = Import().Header;
    const int16_t periods[] = {1, 1, 4, 12, h.periodsPerYear};
    h.dataType = static_cast<int16_t>(option);
    h.firstYear = option == 0 ? 1 : 0;
    h.firstPeriod = 0;
    h.periodsPerYear = periods[option];
    if (option == 0) {
      AskComment();
      return;
    }
    Frame3->setVisible(true);
    int step = 0;
    FirstDateStep(step);
  }

  // The comment box takes the place of the data-type choice, which is done
  // by then on either road, so the choice goes out of the way.
  void AskComment() {
    for (Control* o : Option) o->setVisible(false);
    Frame2Label1->setVisible(false);
    Command3->setVisible(true);
    Frame2->setCaption(kCommentCaption);
    Text1->setText("");
    Text1->setVisible(true);
    Text1->setFocus();
    Command1->setVisible(false);
  }

  std::string Unit() const {
    switch (Import().Header.dataType) {
      case 2:
        return "Quarter";
      case 3:
        return "Month";
      default:
        return "Seasonal period";
    }
  }
  static std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  }

  // The question stays open: empty answer box with the focus.
  void AskAgain() {
    Frame3->setVisible(true);
    Frame3Command1->setVisible(true);
    Frame3Command1->setDefault(true);
    Frame3Text1->setVisible(true);
    Frame3Command2->setVisible(true);
    Frame3Command3->setVisible(false);
    Frame3Text1->setText("");
    Frame3Text1->setFocus();
  }
  // A text that is no number: the same question, nothing else changes.
  void ClearEntry() {
    Frame3Text1->setText("");
    Frame3Text1->setFocus();
  }
  void QuestionsDone() {
    Frame3Command1->setVisible(false);
    Frame3Text1->setVisible(false);
    Frame3Command2->setVisible(true);
    Frame3Command3->setVisible(true);
  }

  void FirstDateStep(int& step) {
    DataSetHeader& h = Import().Header;
    Frame3Level->setCaption(std::to_string(step));
    Command3->setVisible(false);
    int16_t value = 0;
    switch (step) {
      case 0: {
        Frame3->setCaption("Year of the first observation");
        Frame3Label1->setCaption(
            "Enter the year of the first observation, and click 'OK' when done, or hit the enter key:");
        Frame3List1->clear();
        const char* kinds[] = {"", "Annual time series", "Quarterly time series", "Monthly time series",
                               "Other time series"};
        if (h.dataType >= 1 && h.dataType <= 4) Frame3List1->addItem(kinds[h.dataType]);
        AskAgain();
        Frame3Command2->setVisible(false);
        step = 1;
        break;
      }
      case 1:
        if (!ReadWholeNumber(Frame3Text1->text(), value)) {
          ClearEntry();
          return;
        }
        h.firstYear = value;
        Frame3List1->addItem("First year =" + Written(value));
        if (h.dataType == 1) {
          QuestionsDone();
          step = 2;
          break;
        }
        Frame3->setCaption(Unit() + " of the first observation");
        Frame3Label1->setCaption("Enter the first " + Lower(Unit()) + " number of year" + Written(value) +
                                 ", and click 'OK' when done, or hit the enter key:");
        AskAgain();
        step = 2;
        break;
      case 2:
        if (h.dataType == 1) {
          QuestionsDone();
          return;
        }
        if (!ReadWholeNumber(Frame3Text1->text(), value)) {
          ClearEntry();
          return;
        }
        h.firstPeriod = value;
        if (value < 1 || (h.dataType == 2 && value > 4) || (h.dataType == 3 && value > 12)) {
          AskAgain();
          return;
        }
        Frame3List1->addItem("First " + Lower(Unit()) + " =" + Written(value));
        if (h.dataType <= 3) {
          QuestionsDone();
          step = 3;
          break;
        }
        Frame3->setCaption("Number of seasonal periods");
        Frame3Label1->setCaption("Enter the number of seasonal periods per year (larger or equal" + Written(value) +
                                 ", and click 'OK' when done, or hit the enter key:");
        AskAgain();
        step = 3;
        break;
      case 3:
        if (h.dataType <= 3) {
          QuestionsDone();
          return;
        }
        if (!ReadWholeNumber(Frame3Text1->text(), value)) {
          ClearEntry();
          return;
        }
        if (value < h.firstPeriod) {
          AskAgain();
          return;
        }
        h.periodsPerYear = value;
        Frame3List1->addItem("Number of seasonal periods =" + Written(value));
        QuestionsDone();
        step = 4;
        break;
      default:
        return;
    }
    Frame3Level->setCaption(std::to_string(step));
  }

  Control *Label0, *Frame1, *Frame1Text1, *Frame1Command1, *Frame2, *Frame2Label1, *Command1, *Text1, *Frame3,
      *Frame3Label1, *Frame3Text1, *Frame3Level, *Frame3Command1, *Frame3List1, *Frame3Command2, *Frame3Command3,
      *Command2, *Command3;
  Control* Option[5];
};

}  // namespace

std::unique_ptr<ui::Form> MakeDataTypeForm(DataTypeFormSetup setup) {
  return std::make_unique<CsvDataType>(std::move(setup));
}

std::unique_ptr<ui::Form> MakeCsvDataType() { return MakeDataTypeForm({}); }

}  // namespace tav
