/*
 * Lets the user append periods of missing values to the data set, or take periods off its end. The
 * first activation reads the data set and counts the missing values at its end; Up and Down then
 * change one signed number of periods, p, and ShowPeriods brings the form in line with it. O.K.
 * builds a changed copy of the data set and replaces the current one with it. Cancel ends the
 * module without writing.
 */
#include "data/editing/PREDPREP/predprep_form.h"

#include <optional>
#include <string>
#include <utility>

#include "common/dataset_rewrite.h"
#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/read_failure.h"
#include "common/session.h"
#include "data/edited_data_set.h"
#include "num/editing/future_periods.h"
#include "text/core/numtext.h"

namespace tav {

namespace {

using ui::Kind;

std::string Title() { return "Tavolin module " + ProgramName(); }

// The form keeps the data set as read in set_ and the pending change in periods_. The buttons
// alter periods_ only; Apply alone writes.
class Predprep : public ui::Form {
 public:
  Predprep() : Form("PREDPREP") {
    move(15, -90, 9480, 6525);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9480, 255);
    Label0->setCaption(" Prepare the data for out-of-sample forecasting");
    Label1 = &add(Kind::Label, "Label1", 120, 480, 9240, 1215);
    Label1->setCaption(
        "To conduct out-of-sample forecasting you have to append the data file with missing values representing the "
        "future values of the variables to be forecasted. The current numbers of missing values at the end of the "
        "input file, m, are listed below:");
    Label1->setWordWrap(true);
    List1 = &add(Kind::ListBox, "List1", 120, 1800, 5415, 3255);
    Label2 = &add(Kind::Label, "Label2", 120, 5160, 9240, 495);
    Label2->setWordWrap(true);
    PeriodUp = &add(Kind::CommandButton, "PeriodUp", 5760, 1800, 1575, 375);
    PeriodUp->setCaption("Up");
    PeriodDown = &add(Kind::CommandButton, "PeriodDown", 5760, 2280, 1575, 375);
    PeriodDown->setCaption("Down");
    Text1 = &add(Kind::TextBox, "Text1", 7560, 1800, 735, 285);
    Text1->setLocked(true);
    // Text1 and Mm stay hidden but are kept up to date; the user reads the number of periods from
    // Label2.
    Text1->setVisible(false);
    Mm = &add(Kind::Label, "Mm", 7560, 2280, 735, 255);
    Mm->setCaption("Mm");
    Mm->setVisible(false);
    Command1 = &add(Kind::CommandButton, "Command1", 120, 5880, 2055, 375);
    Command1->setCaption("O.K.");
    Command1->setEnabled(false);
    Command2 = &add(Kind::CommandButton, "Command2", 7305, 5880, 2055, 375);
    Command2->setCaption("Cancel");
    // Runs on the initial state of periods_, before a data set is read, and again from
    // ListTrailingMissing with the real counts.
    ShowPeriods();
    PeriodUp->onClick = [this] {
      // Up reports false when the limit on observations stands in the way; the display is
      // refreshed either way.
      if (!periods_.Up())
        ShowMessage("The data set can hold at most " + std::to_string(kMostObservations) +
                        " observations, so no more periods can be appended.",
                    0, Title());
      ShowPeriods();
    };
    PeriodDown->onClick = [this] {
      periods_.Down();
      ShowPeriods();
    };
    Command1->onClick = [this] { Apply(); };
    Command2->onClick = [] { EndModule(); };
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*List1);
    };
    onActivate = [this] {
      StyleTitleLabel(*this, *Label0);
      // Must run once only: a second run would add each name to the list again and set p back to
      // 0.
      if (FirstActivation()) ListTrailingMissing();
    };
  }

 private:
  void ListTrailingMissing() {
    Label0->setCaption(" Prepare the data for out-of-sample forecasting: WAIT");
    // Repaints the title at once, as the read that follows keeps the program from drawing the WAIT
    // text until it is done.
    Label0->refresh();
    setEnabled(false);
    setMousePointer(11);
    auto read = ReadDataSetContents(CurrentValuesFile(), CurrentNamesFile());
    setMousePointer(0);
    setEnabled(true);
    if (!read) EndOnReadFailure(read.failure());
    set_ = std::move(*read);
    const double code = set_.header.missingCode;
    // A code of 0 means that the data set has no missing value code; the last argument tells the
    // count whether there is a code to look for.
    const TrailingMissing m = CountTrailingMissing(set_.values, code, code != 0);
    // Starts from the n observations read, the count common to the variables and p = 0, so nothing
    // is pending yet.
    periods_ = {set_.header.n, m.common, 0};
    Mm->setCaption(std::to_string(m.common));
    // perVariable runs parallel to names: entry i counts for variable i.
    for (std::size_t i = 0; i < set_.names.size(); ++i)
      List1->addItem(std::string(TrimBlanks(set_.names[i])) + " {m = " + std::to_string(m.perVariable[i]) + "}");
    ShowPeriods();
    PeriodUp->setFocus();
    Label0->setCaption(" Prepare the data for out-of-sample forecasting");
  }

  // Has to follow each change of periods_, since the enabled state of Down and O.K. and both texts
  // are derived from it.
  void ShowPeriods() {
    PeriodDown->setEnabled(periods_.downEnabled());
    Command1->setEnabled(periods_.okEnabled());
    Text1->setText(std::to_string(periods_.p));
    Label2->setCaption("Number of future periods with which you want to append the data file with missing values = " +
                       std::to_string(periods_.p));
  }

  // The code of the appended periods. A data set without one gets the
  // suite's code, with the user's consent, and only now that values are
  // missing; nothing when the user declines or the code is a value of the
  // data set already.
  std::optional<double> CodeOfNewPeriods() const {
    if (set_.header.missingCode != 0) return set_.header.missingCode;
    const std::string code = std::string(TrimBlanks(NumToText(kDefaultMissingValueCode)));
    // One equal value is enough to refuse: once the code is in the header, that genuine
    // observation would count as missing.
    if ((set_.values.array() == kDefaultMissingValueCode).any()) {
      ShowMessage("The data set has no missing value code, and the code " + code +
                      " that the new periods would hold is a value of the data set already. The data set is unchanged.",
                  0, Title());
      return std::nullopt;
    }
    if (MessageBox("The data set has no missing value code yet. The new periods will hold the missing value code " +
                       code + ", which the data set keeps from now on. Append the periods?",
                   4, Title()) != kYes)
      return std::nullopt;
    return kDefaultMissingValueCode;
  }

  // Carries out the pending change. A positive p appends and a negative p removes: from 100
  // observations, p = 4 gives 104 and p = -2 gives 98.
  void Apply() {
    const int p = periods_.p;
    if (p == 0) return;
    Command1->setEnabled(false);
    // The change is made on a copy, so after a failed write set_ is still as read and a second try
    // does not append the periods twice.
    DataSetContents changed = set_;
    // Only appending needs a code to fill the new rows; removal keeps the header's code, even if
    // it is 0.
    if (p > 0) {
      const std::optional<double> code = CodeOfNewPeriods();
      if (!code) {
        Command1->setEnabled(true);
        return;
      }
      changed.header.missingCode = *code;
    }
    setMousePointer(11);
    changed.values = WithFuturePeriods(set_.values, p, changed.header.missingCode);
    // The header must state the same number of observations as there are rows in values, and the
    // sum has to fit in 16 bits.
    changed.header.n = static_cast<int16_t>(set_.header.n + p);
    const bool written = ReplaceCurrentDataSet(changed);
    setMousePointer(0);
    if (written) EndModule();
    // The data set is as it was: the user may try again or cancel.
    Command1->setEnabled(true);
  }

  DataSetContents set_;
  // p, the number of periods to add or remove, lives here and not in Text1, which only displays
  // it.
  FuturePeriods periods_;
  ui::Control *Label0, *Label1, *List1, *Label2, *PeriodUp, *PeriodDown, *Text1, *Mm, *Command1, *Command2;
};

}  // namespace

std::unique_ptr<ui::Form> MakePredprep() { return std::make_unique<Predprep>(); }

}  // namespace tav
