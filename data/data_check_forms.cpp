#include "data/data_check_forms.h"

#include <algorithm>
#include <memory>

#include "common/dataset_files.h"
#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/read_failure.h"
#include "common/session.h"
#include "data/import_state.h"
#include "data/installation.h"
#include "data/intake_routines.h"
#include "forms/observation_label.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

class CheckInput : public ui::Form {
 public:
  CheckInput() : Form("CheckInput") {
    move(15, -90, 9450, 6390);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 7455, 375);
    Label0->setCaption(" Check the data");
    Label0->setBorderStyle(1);
    Text2 = &add(Kind::TextBox, "Text2", 120, 480, 9000, 1095);
    Text2->setMultiLine(true);
    Text2->setScrollBars(2);
    Text2->setLocked(true);
    Label1 = &add(Kind::Label, "Label1", 120, 1680, 3000, 255);
    Label1->setCaption("Variables in the input file");
    Label1->setAutoSize(true);
    List1 = &add(Kind::ListBox, "List1", 120, 2040, 6700, 1860);
    Label2 = &add(Kind::Label, "Label2", 6960, 1680, 1500, 255);
    Label2->setCaption("Observations");
    Label2->setAutoSize(true);
    List2 = &add(Kind::ListBox, "List2", 6900, 2040, 2175, 2700);
    Label3 = &add(Kind::Label, "Label3", 120, 3960, 6700, 1425);
    Label3->setBorderStyle(1);
    Label3->setWordWrap(true);
    Label3->setBackColor(kWhite);
    Label5 = &add(Kind::Label, "Label5", 6900, 4800, 2175, 615);
    Label5->setCaption("UNABLE TO FIND A SPREADSHEET PROGRAM");
    Label5->setBorderStyle(1);
    Label5->setWordWrap(true);
    Label5->setBackColor(kWhite);
    Label5->setForeColor(kTextRed);
    Label5->setVisible(false);
    Command2 = &add(Kind::CommandButton, "Command2", 7320, 5040, 1695, 375);
    Command2->setCaption("Open CSV file");
    Label4 = &add(Kind::Label, "Label4", 120, 5520, 2600, 255);
    Label4->setCaption("Value of the data entry X(1,1):");
    Label4->setAutoSize(true);
    Text1 = &add(Kind::TextBox, "Text1", 2760, 5520, 2175, 375);
    Text1->setLocked(true);
    Command3 = &add(Kind::CommandButton, "Command3", 5400, 5520, 1695, 375);
    Command3->setCaption("Cancel");
    Command1 = &add(Kind::CommandButton, "Command1", 7320, 5520, 1695, 375);
    Command1->setCaption("Continue");

    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      Label5->setFontBold(true);
      FillDataCheck();
      Label5->setVisible(false);
    };
    onActivate = [this] {
      if (FirstActivation()) StyleTitleLabel(*this, *Label0);
    };
    List1->onClick = [this] { ShowDataEntry(); };
    List1->onDblClick = [this] { ShowDataEntry(); };
    List2->onClick = [this] { ShowDataEntry(); };
    List2->onDblClick = [this] { ShowDataEntry(); };
    Command1->onClick = [] {
      QuitAutomationObject();
      BeginInstallation();
    };
    Command2->onClick = [this] { OpenSpreadsheet(); };
    Command3->onClick = [] { CancelInstallation(); };
  }

 private:
  void FillDataCheck() {
    Text2->setText(
        "The input file has now been converted to two random access files, INPUT1.RAN and INPUT2.RAN, which are "
        "temporarily stored in folder " +
        S().WorkFolder +
        ". Before you continue, it is recommended that you check whether the conversion is done correctly.");
    Label3->setCaption(
        "Click a variable and an observation to see the corresponding data entry X(i,j), where i is the "
        "observation index and j is the variable index. Import the CSV file\r\n" +
        Import().CsvFilePath + "\r\nin a spreadsheet program, and compare the corresponding data entry.");
    const ReadResult<DataSetHeader> header = ReadDataSetHeader(StagedValuesFile());
    if (!header) EndOnReadFailure(header.failure());
    const DataSetHeader& h = *header;
    for (int16_t j = 1; j <= h.k; ++j) {
      const ReadResult<std::string> name = GetVariableNameEntry(StagedNamesFile(), j);
      if (!name) EndOnReadFailure(name.failure());
      List1->addItem("Y(" + Whole(j) + ") = " + *name);
    }
    // Handed over a few thousand at a time: the labels of all are never
    // held beside the list's own texts.
    constexpr size_t kLabelsAtOnce = 4096;
    std::vector<std::string> observations;
    observations.reserve(std::min(kLabelsAtOnce, static_cast<size_t>(std::max<int16_t>(h.n, 0))));
    for (int t = 1; t <= h.n; ++t) {
      const ObservationLabelResult r = Observation(t, h.dataType, h.firstYear, h.firstPeriod, h.periodsPerYear);
      if (r.brokenHeader) {
        ShowBrokenHeaderMessage();
        EndModule();
      }
      const std::string number = std::to_string(t);  // as NumToText writes it, trimmed
      observations.push_back(r.label == number ? r.label : number + " = " + r.label);
      if (observations.size() == kLabelsAtOnce || t == h.n) {
        List2->addItems(observations);
        observations.clear();
      }
    }
    if (List1->listCount() > 0) List1->setListIndex(0);
    if (List2->listCount() > 0) List2->setListIndex(0);
    if (h.n > 0 && h.k > 0) ShowDataEntry();
  }

  void ShowDataEntry() {
    if (List1->listIndex() < 0 || List2->listIndex() < 0) return;
    int16_t j = static_cast<int16_t>(List1->listIndex() + 1);
    int16_t i = static_cast<int16_t>(List2->listIndex() + 1);
    const ReadResult<double> value = GetDataMatrixEntry(StagedValuesFile(), i, j);
    if (!value) EndOnReadFailure(value.failure());
    Label4->setCaption("Value of the data entry X(" + Whole(i) + "," + Whole(j) + ") = ");
    Text1->setText(WholeExact(*value));
    PlaceValueBox();
  }

  // Label4 grows with the digits of the indices: the value box gives way to
  // the right as far as "Cancel" leaves room, and narrows after that, so that
  // the "=" stays in sight.
  void PlaceValueBox() {
    constexpr double kDesignedLeft = 2760, kDesignedWidth = 2175, kGap = 60;
    const double left = std::max(kDesignedLeft, Label4->left() + Label4->width());
    const double width = std::min(kDesignedWidth, Command3->left() - kGap - left);
    Text1->move(left, Text1->top(), width, Text1->height());
  }

  void OpenSpreadsheet() {
    Command2->setVisible(false);
    Label5->setVisible(false);
    QuitAutomationObject();
    if (Import().SeparatorMismatch == 1 &&
        MessageBox("Since the CSV file involved does not correspond to your system's number format, a spreadsheet "
                   "program may not display it correctly! Do you want to open the file in a spreadsheet program?",
                   4, "Warning") != kYes)
      return;
    if (OpenInExcel(Import().CsvFilePath) == 0) Label5->setVisible(true);
  }

  Control *Label0, *Text2, *Label1, *List1, *Label2, *List2, *Label3, *Label5, *Command2, *Label4, *Text1, *Command3,
      *Command1;
};

class AboutOtherTS : public ui::Form {
 public:
  AboutOtherTS() : Form("AboutOtherTS") {
    move(15, 15, 7965, 4875);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 6255, 255);
    Label0->setCaption(" About other time series, in particular daily data");
    Text1 = &add(Kind::TextBox, "Text1", 120, 480, 7695, 3735);
    Text1->setMultiLine(true);
    Text1->setScrollBars(2);
    Text1->setLocked(true);
    Command1 = &add(Kind::CommandButton, "Command1", 6480, 4320, 1335, 375);
    Command1->setCaption("Clear");
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      Text1->setText(OtherTimeSeriesHelp());
    };
    onActivate = [this] {
      if (FirstActivation()) StyleTitleLabel(*this, *Label0);
    };
    Command1->onClick = [this] {
      Display().SideSlot.name.clear();
      unload();
    };
  }

 private:
  Control *Label0, *Text1, *Command1;
};

}  // namespace

const char* OtherTimeSeriesHelp() {
  return "Other time series are time series with another frequency than annual, quartely or monthly time series. "
         "For example, if your data concern bi-annual time series, you have to enter the year of the "
         "first observation, then the seasonal period number of the first observation (1 for the first half of "
         "the year, 2 for the second half of the year), and next the frequency per year: 2. "
         "\r\n\r\n"
         "In the case of daily data, you have to fool Tavolin a little bit, as follows. "
         "Suppose you have daily data. Then you have to interpret years as weeks, "
         "starting from week 1. Thus, enter 1 for the year (=week) of the first observation. Next, enter "
         "as the seasonal period number of the first observation the day number of the first observation "
         "(1 for Monday, 2 for Tuesday, etc.). Finally, enter as the number of observation per year the "
         "number of days in the week: 5 if you have only observations for weekdays, 7 if you have "
         "observations for all days in the week). "
         "In this case you can use dummy variables for each day in the week. If you do not need daily dummies, "
         "an alternative approach is to declare you data as annual data, interpreting years as days. Then enter "
         "1 for the year (=day) of the first observation. "
         "\r\n";
}

void RegisterDataCheckForms() {
  ui::RegisterForm("CheckInput", [] { return std::make_unique<CheckInput>(); });
  ui::RegisterForm("AboutOtherTS", [] { return std::make_unique<AboutOtherTS>(); });
}

}  // namespace tav
