// GARCHPOSTFIT: what to do after the estimate. It shows the session text,
// offers the options whose files are present as a panel of labels, and
// when the user is done appends the session text to the output text.
#include <algorithm>
#include <filesystem>
#include <utility>

#include "common/dialogs.h"
#include "common/folders.h"
#include "common/form_display.h"
#include "common/session.h"
#include "common/session_header.h"
#include "files/estimation_handover.h"
#include "files/fit_series_files.h"
#include "files/regular_file.h"
#include "forms/kept_on_leaving.h"
#include "forms/model_form_support.h"
#include "forms/option_labels.h"
#include "forms/unappended_text.h"
#include "regression/postfit/postfit_windows.h"
#include "regression/postfit/session_text.h"
#include "text/core/numtext.h"
#include "timeseries/garch/garch_forms.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

// The panel is made with 11 labels though options_ holds four, and Picture1 is sized from the same
// constant: 11 labels of 255 make it 2805 high.
constexpr int kMenuLabels = 11;

// True only for a regular file that holds something, so a file left empty counts as absent. The
// error-code overloads keep a missing file from throwing, and the size is asked only once the file
// is known to exist.
bool Present(const char* name) {
  std::error_code ec;
  const std::string p = InDataFolder(name);
  return std::filesystem::is_regular_file(p, ec) && std::filesystem::file_size(p, ec) > 0;
}

// One choice of the panel: offered is asked anew each time the panel opens, run opens the option's
// form.
struct MenuOption {
  std::string caption;
  std::function<bool()> offered;
  std::function<void()> run;
};

// The session text to the output text as the menu's box says.
void WriteGarchSessionText(const GarchMenuInputs& in) {
  // An unticked box ends it here: nothing is read, appended or said.
  if (!in.writeOutput) return;
  const auto lines = ReadSessionLines(InDataFolder(kSessionTextFile));
  // When the session text could not be read, an empty list stands in for it and the append still
  // goes ahead.
  const OutputAppend a = AppendSessionText("\r\n" + SessionTextBytes(lines.value_or(std::vector<std::string>{})),
                                           InDataFolder(kSessionTextFile));
  SayUnappendedText(a, "The session text", "Module " + ProgramName());
  // Said only when the append itself went through, so that the message about what OUTPUT.TXT
  // received holds.
  if (!a.failed() && !lines)
    ShowMessage(UnreadableSessionText(lines.failure(), "only the session header is written to OUTPUT.TXT"), 0,
                "Module " + ProgramName());
}

class GarchPostfit : public ui::Form {
 public:
  explicit GarchPostfit(GarchMenuInputs in) : Form("GARCHPOSTFIT"), in_(std::move(in)) {
    move(0, 0, 9510, 6315);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9510, 300);
    Label0->setCaption(" What to do next?");
    Text1 = &add(Kind::TextBox, "Text1", 120, 400, 9270, 4860);
    Text1->setMultiLine(true);
    Text1->setScrollBars(3);
    Text1->setLocked(true);
    Text1->setBackColor(kWhite);
    Command4 = &add(Kind::CommandButton, "Command4", 120, 5400, 1800, 375);
    Command4->setCaption("Options");
    Check1 = &add(Kind::CheckBox, "Check1", 2040, 5440, 5400, 300);
    Check1->setCaption("Write output to TAVOLIN.DAT/OUTPUT.TXT when done");
    Check1->setBackColor(kFormBackground);
    Check1->setValue(1);
    Command3 = &add(Kind::CommandButton, "Command3", 7590, 5400, 1800, 375);
    Command3->setCaption("Done");
    Frame1 = &add(Kind::Frame, "Frame1", 5640, 3600, 3750, 1800);
    Frame1->setCaption("Are you sure that you are done?");
    Frame1->setForeColor(kTextRed);
    Label1 = &add(Kind::Label, "Label1", 120, 300, 3500, 795, Frame1);
    Label1->setCaption("Have you used all the options that you were planning to use?");
    Label1->setWordWrap(true);
    Label1->setBorderStyle(1);
    Label1->setBackColor(kWhite);
    Label1->setForeColor(kTextRed);
    Command1 = &add(Kind::CommandButton, "Command1", 120, 1200, 1700, 375, Frame1);
    Command1->setCaption("Yes, I am done");
    Command2 = &add(Kind::CommandButton, "Command2", 1920, 1200, 1700, 375, Frame1);
    Command2->setCaption("Oops!");
    // At 3000 with height 2805 the panel reaches down to 5805, over the Options button at 5400 to
    // 5775, which is why the button is hidden while the panel shows.
    Picture1 = &add(Kind::PictureBox, "Picture1", 0, 3000, 3000, 255.0 * kMenuLabels);
    Picture1->setBackColor(kWhite);
    AddOptionLabels(*this, *Picture1, kMenuLabels, 3000, 255, [this](int i) { RunMenuLabel(i); });
    // The order here is the order on the panel. Each caption must differ from the others, since
    // RunMenuLabel finds the option by its caption.
    options_ = {
        {" Test parameter restrictions", [] { return Present(kWaldFileName); }, [this] { OpenWaldTest(); }},
        {" Plot the GARCH variances", [] { return Present(kGarchVarianceFile); },
         [this] { OpenPlot(GarchPlotKind::Variances); }},
        {" Kernel estimate of the epsilons", [] { return Present(kGarchEpsilonFile); },
         [this] { OpenPlot(GarchPlotKind::Density); }},
        {" WSICM test", [] { return Present(kGarchModelFile) && Present(kGarchDataFile); },
         [this] { OpenWsicmTest(); }},
    };

    onLoad = [this] { Load(); };
    onActivate = [this] { StyleTitleLabel(*this, *Label0); };
    Command4->onClick = [this] {
      ShowOptionLabels();
      Command4->setVisible(false);
      Picture1->setVisible(true);
    };
    // The confirmation stands on "Done", which stays where the pointer is:
    // lower down it would cover the end of the check box's caption.
    Command3->onClick = [this] {
      PlaceOnTopOf(*Frame1, *Command3);
      Frame1->setVisible(true);
    };
    Command2->onClick = [this] { Frame1->setVisible(false); };
    Command1->onClick = [this] { Finish(); };
    // The null entry stands for the form itself. Moving the pointer over the background, the text
    // or the check box puts away both the panel and the confirmation; the buttons are left out, so
    // the pointer can reach them.
    for (Control* c : {static_cast<Control*>(nullptr), Text1, Check1}) {
      auto hide = [this](int, int, double, double) {
        HideOptionLabels();
        Frame1->setVisible(false);
      };
      if (c)
        c->onMouseMove = hide;
      else
        onMouseMove = hide;
    }
  }

 private:
  void Load() {
    // Replaces the constructor's tick with the state the user left, so the box survives a trip to
    // another form and back.
    Check1->setValue(in_.writeOutput ? 1 : 0);
    kept_.Hold([this] { WriteSessionText(); });
    ApplyStandardFontToForm(*this);
    ApplyListFont(*Text1);
    std::string text;
    const auto lines = ReadSessionLines(InDataFolder(kSessionTextFile));
    if (lines)
      for (const auto& l : *lines) text += l + "\r\n";
    Text1->setText(text);
    if (!lines)
      ShowMessage(UnreadableSessionText(lines.failure(), "the session text is not shown"), 0,
                  "Module " + ProgramName());
    Frame1->setVisible(false);
    Picture1->setVisible(false);
    show();
  }

  // The forms the menu opens come back to a menu made from the same inputs.
  void OpenWaldTest() const {
    // The callback holds its own copy of the inputs, so it does not depend on this form still
    // existing when the test returns.
    WaldFormOptions wald;
    wald.showMenu = [in = in_] { ShowGarchMenu(in); };
    RegisterWaldTestForm(wald);
    ShowSideFormByName(kWaldTestForm);
  }

  void OpenPlot(GarchPlotKind kind) const {
    GarchPlotInputs plot;
    plot.kind = kind;
    plot.sample = in_.sample;
    // With done set, the plot's Done builds the menu again instead of just unloading the plot
    // window. The regression stays empty, so the variances are drawn from the constant-mean
    // sample.
    plot.done = [in = in_] { ShowGarchMenu(in); };
    ShowGarchPlot(plot);
  }

  void OpenWsicmTest() const {
    WsicmFormOptions wsicm;
    // The test hands back the settings it ended with; they replace the old ones in a copy, and the
    // next menu passes them on to the next test.
    wsicm.showMenu = [in = in_](const WsicmKeptSettings& kept) {
      GarchMenuInputs back = in;
      back.wsicm = kept;
      ShowGarchMenu(back);
    };
    wsicm.modelName = GarchModelLabel(in_.lags);
    wsicm.kept = in_.wsicm;
    // RunMenuLabel has released the menu's own hold by now, so the duty to write the session text
    // goes along with the WSICM forms.
    wsicm.keepOnLeaving = [in = in_] { WriteGarchSessionText(in); };
    ShowWsicmForms(wsicm);
  }

  void ShowOptionLabels() {
    std::vector<std::string> captions;
    // Rebuilt at each opening, as files may have come or gone. With only the Wald file and the two
    // WSICM files present it becomes {0, 3}.
    offered_.clear();
    for (size_t i = 0; i < options_.size(); ++i)
      if (options_[i].offered()) {
        captions.push_back(options_[i].caption);
        offered_.push_back(static_cast<int>(i));
      }
    BuildOptionLabels(*this, captions, kMenuLabels);
  }

  void HideOptionLabels() {
    Picture1->setVisible(false);
    Command4->setVisible(true);
  }

  void RunMenuLabel(int i) {
    // An empty caption means the label stands for no option. Both sides are compared in capitals,
    // and the option's leading blank is trimmed.
    const std::string chosen = UpperCase(ChosenOptionCaption(*this, i, static_cast<int>(offered_.size())));
    if (chosen.empty()) return;
    HideOptionLabels();
    for (const MenuOption& o : options_)
      if (UpperCase(std::string(TrimBlanks(o.caption))) == chosen) {
        // An option's form carries the session text on, with the box, and
        // comes back here.
        in_.writeOutput = Check1->value() == 1;
        // Without this, leaving the menu for the option's form would write the session text too
        // early.
        kept_.Release();
        o.run();
        // Still here when the option showed no form of its own.
        kept_.Hold([this] { WriteSessionText(); });
        return;
      }
  }

  void Finish() {
    // Comes first because LeaveGarchProgram does not return.
    kept_.Keep();
    LeaveGarchProgram();
  }

  // By Finish or the frame's close.
  void WriteSessionText() {
    // Read again here because the user may have changed the box since the form loaded.
    in_.writeOutput = Check1->value() == 1;
    WriteGarchSessionText(in_);
  }

  GarchMenuInputs in_;
  std::vector<MenuOption> options_;
  std::vector<int> offered_;
  Control *Label0, *Text1, *Command4, *Check1, *Command3, *Frame1, *Label1, *Command1, *Command2, *Picture1;
  // Declared last and so destroyed first, while in_ and the control pointers its held callback
  // uses are still there.
  KeptOnLeaving kept_{*this};
};

}  // namespace

void ShowGarchMenu(const GarchMenuInputs& in) {
  // The factory owns a copy of the inputs, so the caller's may go out of scope before the form is
  // made.
  ShowMainForm("GARCHPOSTFIT", [in] { return std::make_unique<GarchPostfit>(in); });
}

}  // namespace tav
