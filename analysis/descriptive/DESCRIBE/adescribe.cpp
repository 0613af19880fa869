// ADESCRIBE: the data range, the choice of how missing values are skipped,
// the statistics on Start and, on Done, the list appended to the output text.
#include "analysis/descriptive/DESCRIBE/adescribe.h"

#include "analysis/descriptive/viewing_session.h"
#include "common/form_display.h"
#include "common/program_hooks.h"
#include "common/selection_stores.h"
#include "common/session.h"
#include "common/session_header.h"
#include "files/fit_series_files.h"
#include "forms/model_form_support.h"
#include "forms/observation_availability.h"
#include "forms/selection_forms.h"
#include "forms/unappended_text.h"
#include "num/descriptive/summary_statistics.h"
#include "text/descriptive/summary_text.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

constexpr int kMinimumChosen = 9;

class ADescribe : public ui::Form {
 public:
  ADescribe() : Form("ADESCRIBE") {
    move(0, 0, 9480, 6795);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9495, 255);
    Label0->setCaption(" Summary statistics");
    List1 = &add(Kind::ListBox, "List1", 120, 480, 9000, 3435);
    Frame1 = &add(Kind::Frame, "Frame1", 120, 4080, 9000, 1335);
    Frame1->setCaption("Missing values options");
    Frame1->setVisible(false);
    Option1 = &add(Kind::OptionButton, "Option1", 120, 300, 8700, 255, Frame1);
    Option1->setCaption("Skip all observations for which one of the selected variables has a missing value.");
    Option2 = &add(Kind::OptionButton, "Option2", 120, 600, 8700, 255, Frame1);
    Option2->setCaption("Skip the missing observations for each selected variable separately. ");
    Label1 = &add(Kind::Label, "Label1", 420, 900, 8400, 255, Frame1);
    Label1->setCaption("In the latter case the effective number of observations may differ per variable.");
    Command3 = &add(Kind::CommandButton, "Command3", 120, 5640, 1935, 375);
    Command3->setCaption("Back");
    Command2 = &add(Kind::CommandButton, "Command2", 7200, 5640, 1935, 375);
    Command2->setCaption("Start");
    Command1 = &add(Kind::CommandButton, "Command1", 7200, 5640, 1932, 372);
    Command1->setCaption("Done");
    // Done lies under Start and shows only once Start has gone.
    Command1->setEnabled(false);
    Command1->setVisible(false);
    Check1 = &add(Kind::CheckBox, "Check1", 120, 6120, 5055, 255);
    Check1->setCaption("Write text to the output file when done");
    Check1->setVisible(false);

    onLoad = [this] { FormLoad(); };
    onActivate = [this] { StyleTitleLabel(*this, *Label0); };
    Command2->onClick = [this] { StartClick(); };
    Command1->onClick = [this] {
      Command1->setEnabled(false);  // one append per computation
      if (Check1->value() == 1) AppendListToOutput();
      RestartVariableSelection();
    };
    Command3->onClick = [this] {
      Command3->setEnabled(false);
      Command2->setEnabled(false);
      RestartVariableSelection();
    };
  }

 private:
  void FormLoad() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*List1);
    int count = 0;
    if (!DescribeAvailableObservations(*List1, count) || !DescribeChosenObservations(*List1, count, first_, last_)) {
      // The variable selection takes this window's place.
      for (Control* c : {Command1, Command2, Command3}) c->setEnabled(false);
      return;
    }
    if (HasMissingValueCode() && SelectedVariableCount() > 1) {
      Option1->setValue(1);
      Frame1->setVisible(true);
    } else {
      HideOptions();
    }
    if (last_ - first_ + 1 < kMinimumChosen) {
      List1->addItem("Effective sample size is too small! Size 9 is the minimum.");
      HideOptions();
      Command2->setEnabled(false);
    }
    show();
  }

  static bool HasMissingValueCode() { return S().MissingValueCode != 0; }

  void HideOptions() {
    Frame1->setVisible(false);
    List1->setHeight(Frame1->top() + Frame1->height() - List1->top());
  }

  // Start and Back are hidden while the statistics are computed, so nothing
  // can start a second computation or leave the window meanwhile.
  void StartClick() {
    Command2->setVisible(false);
    Command3->setVisible(false);
    Frame1->setEnabled(false);
    ComputeSummaryStatistics();
    HideOptions();
    Command1->setEnabled(true);
    Command1->setVisible(true);
    Check1->setTop(Command1->top());
    Check1->setVisible(true);
  }

  void ComputeSummaryStatistics() {
    setMousePointer(11);
    int option = 0;
    if (Frame1->visible() && HasMissingValueCode()) option = Option2->value() == 1 ? 2 : 1;
    std::vector<std::string> lines;
    if (option != 0) lines = MissingValueOptionLines(option);
    const int k = SelectedVariableCount();
    const MissingValueSkip skip = option == 1 ? MissingValueSkip::WholeObservation : MissingValueSkip::OwnValues;
    for (int j = 1; j <= k; ++j) {
      const SummaryStatistics s = tav::ComputeSummaryStatistics(UsableValues(j, first_, last_, skip));
      const auto block = SummaryStatisticsLines(SelectedVariableName(j), k > 1, s);
      lines.insert(lines.end(), block.begin(), block.end());
    }
    List1->addItems(lines);
    setMousePointer(0);
    setCaption("");
  }

  void AppendListToOutput() {
    if (List1->listCount() == 0) return;
    std::vector<std::string> lines = {""};
    for (int i = 0; i < List1->listCount(); ++i) lines.push_back(List1->list(i));
    const OutputAppend appended = AppendSessionText(SessionTextBytes(lines));
    SayUnappendedText(appended, "The text", "Module " + ProgramName());
  }

  int first_ = 0, last_ = 0;
  Control *Label0, *List1, *Frame1, *Option1, *Option2, *Label1, *Command1, *Command2, *Command3, *Check1;
};

}  // namespace

void StartDescribe() {
  StartViewingProgram({.minimum = 1,
                       .maximum = -1,
                       .variablesTitle = "Select variables for summary statistics",
                       .observationsTitle = "Selected variables for summary statistics",
                       .firstForm = "ADESCRIBE"});
}

void RegisterDescribeForms() {
  RegisterSelectionForms();
  ui::RegisterForm("ADESCRIBE", MakeADescribe);
}

std::unique_ptr<ui::Form> MakeADescribe() { return std::make_unique<ADescribe>(); }

}  // namespace tav
