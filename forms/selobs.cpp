// SELOBS: shows the selected variables and the range at which all of them
// are available, and asks whether a subsample is wanted. The captions of
// SubsetYes and SubsetNo carry the state: "Yes"/"No" while asking,
// "Oops"/"Confirm" once a choice has begun.
#include "common/form_display.h"
#include "common/program_hooks.h"
#include "common/selection_settings.h"
#include "common/selection_stores.h"
#include "forms/observation_availability.h"
#include "forms/selection_form_support.h"
#include "text/core/numtext.h"

namespace tav::selection_forms {
namespace {

using ui::Control;
using ui::Kind;

const char* const kDefaultTitle = " Select a subset of observations";

class SelObs : public ui::Form {
 public:
  SelObs() : Form("SELOBS") {
    move(0, 0, 9480, 6795);
    Label1 = &add(Kind::Label, "Label1", 0, 0, 9255, 375);
    Label1->setCaption(kDefaultTitle);
    List1 = &add(Kind::ListBox, "List1", 120, 480, 8800, 4560);
    Frame1 = &add(Kind::Frame, "Frame1", 120, 5280, 4455, 1095);
    Frame1->setCaption("Do you want to use a subset of observations?");
    SubsetYes = &add(Kind::CommandButton, "SubsetYes", 240, 480, 1575, 375, Frame1);
    SubsetYes->setCaption("Yes");
    SubsetNo = &add(Kind::CommandButton, "SubsetNo", 2400, 480, 1575, 375, Frame1);
    SubsetNo->setCaption("No");
    Frame2 = &add(Kind::Frame, "Frame2", 4920, 5280, 3975, 1095);
    GoBack = &add(Kind::CommandButton, "GoBack", 240, 480, 1695, 375, Frame2);
    GoBack->setCaption("Back");
    Continue = &add(Kind::CommandButton, "Continue", 2040, 480, 1695, 375, Frame2);
    Continue->setCaption("Continue");
    // Stays disabled until SubsetNo_Click has described both the available and the chosen range.
    Continue->setEnabled(false);

    onLoad = [this] { Guarded([this] { Form_Load(); }); };
    onActivate = [this] {
      if (FirstActivation()) Form_FirstActivate();
    };
    SubsetYes->onClick = [this] { SubsetYes_Click(); };
    SubsetNo->onClick = [this] { Guarded([this] { SubsetNo_Click(); }); };
    Continue->onClick = [this] { Continue_Click(); };
    GoBack->onClick = [] {
      if (Sel().SelObsBack)
        Sel().SelObsBack();
      else
        RestartVariableSelection();
    };
  }

 private:
  void Form_Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*List1);
    SelectionSettings& sel = Sel();
    // The chosen range starts as the whole available range, so answering "No" without opening
    // SELSS1 confirms all common observations.
    sel.FirstAvailableObs = sel.FirstChosenObs = FirstCommonObservation();
    sel.LastAvailableObs = sel.LastChosenObs = LastCommonObservation();
    int count = 0;
    if (!DescribeAvailableObservations(*List1, count)) {
      // The variable selection takes this form's place; nothing more to do.
      for (Control* c : {SubsetYes, SubsetNo, GoBack, Continue}) c->setEnabled(false);
      return;
    }
    SubsetYes->setCaption("Yes");
    SubsetNo->setCaption("No");
  }

  void Form_FirstActivate() {
    StyleTitleLabel(*this, *Label1);
    // TrimBlanks also takes away a leading blank, so one is put back in front of a program's own
    // title. A title of blanks only counts as empty and gives the default.
    const std::string title(TrimBlanks(Sel().SelObsTitle));
    Label1->setCaption(title.empty() ? kDefaultTitle : " " + title);
  }

  void SubsetYes_Click() {
    // The caption decides what the click means, so changing a caption text here requires the same
    // change in Form_Load and SubsetNo_Click. "Oops" shows SELOBS again, and Form_Load resets both
    // the captions and the chosen range.
    if (SubsetYes->caption() == "Yes") {
      SubsetYes->setCaption("Oops");
      SubsetNo->setCaption("Confirm");
      ShowSideFormByName("SELSS1");
    } else if (SubsetYes->caption() == "Oops") {
      ShowFormByName("SELOBS");
    }
  }

  void SubsetNo_Click() {
    // "No" becomes "Confirm" and the same click goes on below, so declining a subsample takes one
    // click. After "Yes" the button already reads "Confirm", and a click accepts the bounds that
    // SELSS1 stored.
    if (SubsetNo->caption() == "No") {
      SubsetNo->setCaption("Confirm");
      SubsetYes->setCaption("Oops");
    }
    if (SubsetNo->caption() != "Confirm") return;
    SubsetNo->setEnabled(false);
    // The list still holds the lines from loading, and perhaps those SELSS1 added, so it is
    // emptied before both descriptions are written again. If either call returns false, Continue
    // stays disabled.
    List1->clear();
    int count = 0, first = 0, last = 0;
    if (!DescribeAvailableObservations(*List1, count)) return;
    if (!DescribeChosenObservations(*List1, count, first, last)) return;
    Continue->setEnabled(true);
    Continue->setFocus();
  }

  void Continue_Click() {
    setMousePointer(11);
    SelectionSettings& sel = Sel();
    std::string summary;
    // Continue_Click keeps the list's text as the summary: each line ends in a line break, and one
    // more break closes it with a blank line.
    for (int i = 0; i < List1->listCount(); ++i) summary += List1->list(i) + "\r\n";
    sel.SelectionSummary = summary + "\r\n";
    // The first setting that is present wins: SelObsContinue, then the form named in
    // SelObsNextForm, then ContinueAfterSelection. With none of them, SelectAllAsDependent runs
    // under Guarded.
    if (sel.SelObsContinue) {
      sel.SelObsContinue();
    } else if (sel.SelObsNextForm.empty()) {
      if (sel.ContinueAfterSelection)
        sel.ContinueAfterSelection();
      else
        Guarded(SelectAllAsDependent);
    } else {
      ShowFormByName(sel.SelObsNextForm);
    }
  }

  Control *Label1, *List1, *Frame1, *SubsetYes, *SubsetNo, *Frame2, *GoBack, *Continue;
};

}  // namespace

std::unique_ptr<ui::Form> MakeSelObs() { return std::make_unique<SelObs>(); }

}  // namespace tav::selection_forms
