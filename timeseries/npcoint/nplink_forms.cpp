// NPLINK's start, the options form NPLINK1 (the introduction, c and the
// standardization) and NPLINK4, which shows the session text and writes it
// to the output text when the user is done.
#include <cmath>
#include <memory>

#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/number_entry.h"
#include "common/program_hooks.h"
#include "common/selection_settings.h"
#include "common/session.h"
#include "forms/command_button.h"
#include "forms/kept_on_leaving.h"
#include "forms/selection_forms.h"
#include "platform/app.h"
#include "platform/ui.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/unitroot/nplink_text.h"
#include "timeseries/npcoint/nplink_pass.h"
#include "timeseries/unitroot/unitroot_forms.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

// --- NPLINK1: the introduction, c and the standardization --------------------------

class Nplink1 : public ui::Form {
 public:
  explicit Nplink1(NplinkPass pass) : Form("NPLINK1"), pass_(std::move(pass)) {
    move(0, 0, 9480, 6435);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 7215, 255);
    Label0->setCaption(" Vanter's nonparametric cointegration analysis");
    Text1 = &add(Kind::TextBox, "Text1", 120, 480, 9000, 5055);
    Text1->setMultiLine(true);
    Text1->setScrollBars(2);
    Text1->setBackColor(kWhite);
    Label1 = &add(Kind::Label, "Label1", 120, 5800, 375, 255);
    Label1->setCaption("c =");
    Text2 = &add(Kind::TextBox, "Text2", 480, 5760, 1215, 330);
    Text2->setBackColor(kWhite);
    Command1 = &AddCommandButton(*this, "Command1", "Standardize", 1800, 5760, 2295);
    Command2 = &AddCommandButton(*this, "Command2", "Cancel", 4320, 5760, 2295);
    Command3 = &AddCommandButton(*this, "Command3", "Continue", 6840, 5760, 2295);
    onLoad = [this] { Load(); };
    onActivate = [this] {
      if (FirstActivation()) StyleTitleLabel(*this, *Label0);
    };
    Command1->onClick = [this] {
      // c is read before the switch, so a refused c leaves both the choice and the caption as they
      // were.
      if (!ReadC()) return;
      pass_.standardize = !pass_.standardize;
      // The caption names what the next click does.
      Command1->setCaption(pass_.standardize ? "Do not standardize" : "Standardize");
    };
    Command2->onClick = [this] {
      setMousePointer(11);
      RestartVariableSelection();
    };
    Command3->onClick = [this] { Continue(); };
  }

 private:
  // Sets c and the standardization back to their starting values whatever the pass brought, so
  // that they agree with the "1" in the box and with the caption "Standardize". The box gets the
  // introduction built on the session text.
  void Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*Text1);
    setMousePointer(11);
    const Session& s = S();
    const bool averaged = NamesAreYearAverages(pass_.series.names, s.DataType, s.PeriodsPerYear);
    // The flag is true when the names do not pass as year averages; the same test below decides
    // which button has the focus.
    Text1->setText(NplinkIntroductionText(pass_.sessionText, !averaged));
    pass_.c = 1;
    pass_.standardize = false;
    Text2->setText("1");
    setMousePointer(0);
    show();
    // Seasonal series not averaged over the year: the advice ends the text
    // and Cancel is offered first; the user may still go on.
    (averaged ? Command3 : Command2)->setFocus();
  }

  // c as typed, shown back as read; only a value above 0 is taken.
  bool ReadC() {
    std::string typed = Text2->text();
    const NumberEntry c = ParseNumber(typed);
    if (c.cancelled) {
      Text2->setText(Whole(pass_.c));
      Text2->setFocus();
      return false;
    }
    Text2->setText(Trimmed(NumToText(c.value)));
    // Not-a-number fails the comparison with 0; infinity passes it and is stopped by isfinite.
    if (c.value > 0 && std::isfinite(c.value)) {
      pass_.c = c.value;
      return true;
    }
    ShowMessage("The constant c must be a number greater than 0. It is set back to 1.", 48, "c =");
    // pass_.c keeps its last accepted value here. Both buttons that use c call ReadC first, so the
    // next click reads this 1 into it.
    Text2->setText("1");
    Text2->setFocus();
    return false;
  }

  void Continue() {
    // The user may have changed c since the last click on Standardize, so it is read again before
    // it goes into the pass.
    if (!ReadC()) return;
    // Disabled before the test form is asked for, so that a second click cannot ask for it twice.
    Command3->setEnabled(false);
    setMousePointer(11);
    // The box is not locked: the introduction goes on with whatever the user changed or added, and
    // the test's text is appended to it.
    pass_.sessionText = Text1->text();
    ShowNplinkTest(pass_);
  }

  NplinkPass pass_;
  Control *Label0, *Text1, *Label1, *Text2, *Command1, *Command2, *Command3;
};

// --- NPLINK4: the session text and what to do next ---------------------------------

class Nplink4 : public ui::Form {
 public:
  explicit Nplink4(NplinkPass pass) : Form("NPLINK4"), pass_(std::move(pass)) {
    move(0, 0, 9420, 6480);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 7215, 255);
    Label0->setCaption(" Test results");
    Text1 = &add(Kind::TextBox, "Text1", 120, 480, 9000, 4095);
    Text1->setMultiLine(true);
    Text1->setScrollBars(3);
    Text1->setBackColor(kWhite);
    Frame1 = &add(Kind::Frame, "Frame1", 120, 4800, 9000, 1215);
    Frame1->setCaption("What to do next?");
    Command1 = &AddCommandButton(*this, "Command1", "Test parameter restrictions", 120, 360, 2895, Frame1);
    Command3 = &AddCommandButton(*this, "Command3", "Done", 5880, 360, 2895, Frame1);
    Check1 = &add(Kind::CheckBox, "Check1", 120, 840, 7215, 255, Frame1);
    Check1->setCaption("Write output to file TAVOLIN.DAT/OUTPUT.TXT when done");
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*Text1);
      Text1->setText(pass_.sessionText);
      Check1->setValue(1);
      show();
      Command3->setFocus();
    };
    onActivate = [this] {
      if (FirstActivation()) StyleTitleLabel(*this, *Label0);
    };
    Command1->onClick = [this] {
      // This button goes on with the pass, so the held writing is released first. Otherwise
      // leaving for NPLINK3 would count as leaving for good and the session text would be written
      // at this point as well as at the end.
      setMousePointer(11);
      kept_.Release();
      ShowNplinkRestrictions(pass_);
    };
    // The text as shown, with the user's edits, by Done or the frame's close.
    kept_.Hold([this] {
      // The check box and the text are read when the form is left, not when the action is set up,
      // so late edits and a cleared box count.
      if (Check1->value() == 1) AppendUnitRootText(Text1->text());
    });
    Command3->onClick = [this] {
      Command3->setEnabled(false);
      // The text is written before the selection restarts, while the controls it is read from
      // still exist.
      kept_.Keep();
      RestartVariableSelection();
    };
  }

 private:
  NplinkPass pass_;
  Control *Label0, *Text1, *Frame1, *Command1, *Command3, *Check1;
  KeptOnLeaving kept_{*this};
};

}  // namespace

void ShowNplinkResults(const NplinkPass& pass) {
  // The factory captures a copy: the reference passed in is usually a member of the form being
  // left, and must not be needed once that form is gone.
  ShowMainForm("NPLINK4", [pass] { return std::make_unique<Nplink4>(pass); });
}

void RegisterNplinkForms() {
  RegisterSelectionForms();
  // The dependent-variable information continues by name.
  ui::RegisterForm("NPLINK1", []() -> std::unique_ptr<ui::Form> {
    // Gathered each time the form is asked for, so a changed selection is picked up. On a missing
    // value the user has already been told why.
    std::optional<CointegrationSeries> series = GatherCointegrationSeries();
    if (!series) {
      // Posted instead of called, because this factory is still at work on behalf of NPLINK1; it
      // first returns without a form, and the choice of observations follows.
      ui::Post([] { ShowMainForm("SELOBS"); });
      return nullptr;
    }
    NplinkPass pass;
    pass.series = *std::move(series);
    // The session text starts as the summary of the selection; each later form adds to it or
    // replaces it with a longer one.
    pass.sessionText = Sel().SelectionSummary;
    return std::make_unique<Nplink1>(std::move(pass));
  });
}

void StartNplink() {
  SelectionSettings& sel = Sel();
  // At least two series, so that there is always an r strictly between 0 and their number for
  // which vectors can be estimated: r = 1 for two series.
  sel.SelVarMinimum = 2;
  sel.SelVarMaximum = 10;
  sel.SelVarTitle = "Select the time series to be tested for cointegration";
  sel.SelVarNextForm = "SELOBS";
  sel.SelObsTitle = "Selected time series to be tested for cointegration";
  sel.SelObsNextForm.clear();
  sel.YInfoTitle = "Characteristics of the selected variables";
  // Must be the name under which RegisterNplinkForms registers the form, since it is found by that
  // name.
  sel.YInfoNextForm = "NPLINK1";
}

}  // namespace tav
