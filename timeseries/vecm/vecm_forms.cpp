// The cointegration program's start, the options form VECRANK1 with its
// help pages, and VECRANK4, which closes a pass: it shows the results and
// writes them to the output text.
#include "timeseries/vecm/vecm_forms.h"

#include <algorithm>
#include <memory>

#include "common/dataset_files.h"
#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/program_hooks.h"
#include "common/selection_settings.h"
#include "common/selection_stores.h"
#include "common/session.h"
#include "common/session_header.h"
#include "forms/command_button.h"
#include "forms/kept_on_leaving.h"
#include "forms/observation_label.h"
#include "forms/selection_forms.h"
#include "forms/unappended_text.h"
#include "platform/app.h"
#include "platform/ui.h"
#include "text/core/text_lines.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

// The box is locked against typing, so the text that Confirm and the results form read back from
// it is what the program put there.
Control& TextPage(ui::Form& f, double top, double width, double height) {
  Control& t = f.add(Kind::TextBox, "Text1", 120, top, width, height);
  t.setMultiLine(true);
  t.setLocked(true);
  t.setScrollBars(3);
  t.setBackColor(kWhite);
  return t;
}

// The chosen series and sample, gathered from the selection into a new
// pass; empty when a series has a missing value inside the sample (said).
std::optional<VecmPass> PassFromSelection() {
  const Session& s = S();
  VecmPass pass;
  const int k = SelectedVariableCount();
  const int n = SelectedObservationCount();
  // The matrix takes all n observations, not just the chosen sample; the sample is marked by first
  // and last.
  pass.data.resize(n, k);
  for (int j = 1; j <= k; ++j) {
    pass.seriesNames.push_back(SelectedVariableName(j));
    const std::span<const double> column = SelectedDataColumn(j);
    for (int t = 0; t < n; ++t) pass.data(t, j - 1) = column[static_cast<size_t>(t)];
  }
  pass.first = Sel().FirstChosenObs;
  pass.last = Sel().LastChosenObs;
  // first and last count from 1 and are both included, while matrix rows count from 0: a sample
  // from 5 to 40 checks rows 4 to 39. Gaps outside the sample do not stop the pass, and a missing
  // value code of 0 switches the check off, so that real zeros in the data are accepted.
  for (int j = 0; j < k; ++j)
    for (int t = pass.first; t <= pass.last; ++t)
      if (s.MissingValueCode != 0 && pass.data(t - 1, j) == s.MissingValueCode) {
        ShowMessage("The series " + pass.seriesNames[static_cast<size_t>(j)] +
                        " has a missing value within the chosen sample. A VECM needs complete series: choose a "
                        "sample without gaps.",
                    48, "Module " + ProgramName());
        return std::nullopt;
      }
  pass.labels.reserve(static_cast<size_t>(n));
  // Labels cover all n observations like the data, so label t - 1 belongs to matrix row t - 1
  // whatever the sample.
  for (int t = 1; t <= n; ++t) pass.labels.push_back(ObservationLabel(t));
  // A PeriodsPerYear of 0 becomes 1, so the calendar never has fewer than one period in a year.
  pass.calendar = {std::max<int>(1, s.PeriodsPerYear), s.FirstPeriod};
  pass.dataType = s.DataType;
  pass.resultsText = Sel().SelectionSummary;
  return pass;
}

// --- VECRANK1: the deterministic part ---------------------------------------------

class Vecrank1 : public ui::Form {
 public:
  // The form works on its own copy of the pass. What the user does here changes that copy, which
  // then travels on to the help or to the order form.
  explicit Vecrank1(VecmPass pass) : Form("VECRANK1"), pass_(std::move(pass)) {
    move(0, 0, 9480, 6480);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9480, 375);
    Text1 = &TextPage(*this, 480, 9240, 3135);
    Label1 = &add(Kind::Label, "Label1", 120, 3720, 9240, 255);
    Label1->setCaption("Options for the deterministic variables in the VECM (Double click one option):");
    List1 = &add(Kind::ListBox, "List1", 120, 3960, 9240, 1095);
    List1->setForeColor(kTextRed);
    Label3 = &add(Kind::Label, "Label3", 120, 5100, 1800, 255);
    Label3->setCaption("Chosen option:");
    Label4 = &add(Kind::Label, "Label4", 120, 5355, 9240, 375);
    Label4->setForeColor(kTextNavy);
    Label4->setBackColor(kWhite);
    Label4->setBorderStyle(1);
    Command4 = &AddCommandButton(*this, "Command4", "Cancel", 120, 5880, 1575);
    Command5 = &AddCommandButton(*this, "Command5", "The methods", 1800, 5880, 1575);
    Command1 = &AddCommandButton(*this, "Command1", "Help!", 3480, 5880, 1575);
    Command3 = &AddCommandButton(*this, "Command3", "Option OK", 7560, 5880, 1800);
    onLoad = [this] { Load(); };
    onActivate = [this] {
      if (!FirstActivation()) return;
      Label0->setCaption(" Johansen's cointegration test: Options");
      StyleTitleLabel(*this, *Label0);
    };
    // The chosen option is held as the caption of Label4, and Confirm reads it back from there.
    // Option OK stays disabled until a first double click has filled it; a later double click
    // simply replaces the choice.
    List1->onDblClick = [this] {
      if (List1->listIndex() < 0) return;
      Command3->setEnabled(true);
      Label4->setCaption(List1->list(List1->listIndex()));
    };
    Command3->onClick = [this] { Confirm(); };
    Command4->onClick = [] { RestartVariableSelection(); };
    Command5->onClick = [this] { References(); };
    Command1->onClick = [this] {
      setMousePointer(11);
      ShowVecrankHelp(pass_);
    };
  }

 private:
  void Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*Text1);
    Label4->setCaption("");
    Command3->setEnabled(false);
    Command5->setVisible(!pass_.referencesAsked);
    // Starts again from the results so far, dropping any model text the pass brought along;
    // Confirm later sets it from the text box.
    pass_.modelText = pass_.resultsText;
    // No option is chosen yet, so the model is described from a copy with default deterministics,
    // and pass_ itself stays untouched.
    VecmPass general = pass_;
    general.deterministics = {};
    std::string text =
        pass_.resultsText + kCrLf + VecmModelText(VecmTextModelOf(general, -1, -1), VecmTextDataOf(pass_));
    // References asked for earlier but not yet written are shown again, for instance after a visit
    // to the help, because the text box of the former form is gone. Once they are in the output
    // they are left out.
    if (pass_.referencesAsked && !pass_.referencesWritten) text += kCrLf + VecmReferencesText();
    Text1->setText(text);
    // Skipping the seasonal options shifts list positions against those in VecmOptions(). A list
    // index is therefore no key to an option, and Confirm compares texts instead.
    for (const VecmOption& o : VecmOptions())
      if (!o.seasonal || pass_.offersSeasonalDummies()) List1->addItem(o.text);
    show();
    Text1->setFocus();
    AlignRightEdges(*Command3, *Text1);
  }

  void Confirm() {
    const std::string chosen = Trimmed(Label4->caption());
    if (chosen.empty()) return;
    List1->setEnabled(false);
    Command3->setEnabled(false);
    setMousePointer(11);
    // The caption was trimmed, so an option's text must have no spaces at either end and must
    // differ from the others; without a match, the deterministics would stay as they were.
    for (const VecmOption& o : VecmOptions())
      if (chosen == o.text) pass_.deterministics = o.deterministics;
    // Takes the whole box, including the references if they were added, so they reach the results
    // along with the model description.
    pass_.modelText = Text1->text();
    ShowVecrankOrder(pass_);
  }

  void References() {
    Text1->setText(Text1->text() + kCrLf + VecmReferencesText());
    // The flag goes with the pass: it keeps the button hidden on later visits and tells
    // WriteVecmPassText that the references are part of what it writes.
    pass_.referencesAsked = true;
    Command5->setVisible(false);
    ShowMessage(
        "What Johansen's method does has been added to the text above. It is written to the output with the "
        "results of the pass.",
        0, "The methods");
  }

  // Strips spaces only, not tabs or line ends. For "  a b " the first other character is at 2 and
  // the last at 4, so three characters remain: "a b". A text of nothing but spaces gives an empty
  // string.
  static std::string Trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
  }

  VecmPass pass_;
  Control *Label0, *Text1, *Label1, *List1, *Label3, *Label4, *Command4, *Command5, *Command1, *Command3;
};

// --- VECRANKHelp: which option to choose -------------------------------------------

struct HelpPage {
  // The seasonal text is added below the main text when the data are seasonal.
  const char* caption;
  const char* text;
  const char* seasonal;
};

// The order matters: the position of an entry is also the page number by which Draw picks its
// picture, so entries cannot be swapped without changing Draw.
const HelpPage kHelpPages[3] = {
    {"Cointegrating restrictions on the intercept parameters",
     "If the time series seem to run parallel without drift like in this picture, you should impose cointegrating "
     "restrictions on the intercept parameters in the VECM, because these restrictions eliminate drift. ",
     "Since the time series involved are seasonal time series, you have the option to include seasonal dummy "
     "variables as well. "},
    {"No cointegrating restrictions on the intercept parameters",
     "If the time series run parallel with drift like in this picture then you should NOT impose cointegrating "
     "restrictions on the intercept parameters in the VECM, because the unrestricted intercepts now act as common "
     "drift parameters. Note that you should not include a time trend in the VECM because then the time series will "
     "veer apart. ",
     "Since the time series involved are seasonal time series, you have the option to include seasonal dummy "
     "variables as well. "},
    {"Cointegrating restrictions on the trend parameters",
     "If the time series have drift and VEER APART you need to include a time trend in the VECM and impose "
     "cointegrating restrictions on the time trend parameters. The latter cause the drifts to be time-invariant.  ",
     "However, although the time series involved are seasonal time series, you no longer have the option to include "
     "seasonal dummy variables, because the asymptotic theory of the tests does not cover seasonal dummies beside a "
     "restricted trend. "},
};

class VecrankHelp : public ui::Form {
 public:
  explicit VecrankHelp(VecmPass pass) : Form("VECRANKHelp"), pass_(std::move(pass)) {
    move(0, 0, 9480, 6480);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9480, 375);
    // Data types 2 to 4, both ends included, count as seasonal here.
    const bool seasonal = pass_.dataType >= 2 && pass_.dataType <= 4;
    for (int i = 0; i < 3; ++i) {
      const std::string n = std::to_string(i + 1);
      // The three frames lie on the same spot, and Turn leaves one of them visible.
      Control& frame = add(Kind::Frame, "Frame" + n, 120, 480, 9240, 5880);
      frame.setCaption(kHelpPages[i].caption);
      Control& picture = add(Kind::PictureBox, "Picture" + n, 2820, 360, 3600, 2400, &frame);
      picture.setBackColor(kWhite);
      Control& text = add(Kind::TextBox, "Text" + n, 120, 2880, 9000, 2280, &frame);
      text.setMultiLine(true);
      text.setLocked(true);
      text.setScrollBars(2);
      std::string body = kHelpPages[i].text;
      if (seasonal) body += std::string(kCrLf) + kHelpPages[i].seasonal;
      text.setText(body);
      Control& next =
          AddCommandButton(*this, "Command" + std::to_string(2 * i + 1), "Next option", 7320, 5340, 1800, &frame);
      Control& done = AddCommandButton(*this, "Command" + std::to_string(2 * i + 2), "Done", 120, 5340, 1800, &frame);
      // i is captured by value because the loop variable is gone when the button is clicked. The
      // remainder makes the pages go round: 0 leads to 1, 1 to 2, and 2 back to 0.
      next.onClick = [this, i] { Turn((i + 1) % 3); };
      // Goes back through ShowVecrankOptions, so the options form is built anew and an option
      // picked before the help has to be picked again.
      done.onClick = [this] { ShowVecrankOptions(pass_); };
      frames_[i] = &frame;
      pictures_[i] = &picture;
    }
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      Turn(0);
      show();
    };
    onActivate = [this] {
      if (!FirstActivation()) return;
      Label0->setCaption(" Which option to choose?");
      StyleTitleLabel(*this, *Label0);
      // All three pictures are drawn here once, hidden pages included, since Turn changes
      // visibility and draws nothing.
      for (int i = 0; i < 3; ++i) Draw(i);
    };
  }

 private:
  void Turn(int page) {
    for (int i = 0; i < 3; ++i) frames_[i]->setVisible(i == page);
  }

  // Two series on each page: parallel without drift, parallel with drift,
  // and with drifts that veer apart.
  void Draw(int page) {
    Control& p = *pictures_[page];
    p.cls();
    const double w = p.width(), h = p.height();
    const ui::Color colours[2] = {ui::Rgb(160, 0, 0), ui::Rgb(0, 0, 128)};
    for (int s = 0; s < 2; ++s) {
      double x0 = 0, y0 = 0;
      for (int step = 0; step <= 40; ++step) {
        const double x = w * step / 40.0;
        // A fixed zigzag in place of random noise, so the picture is the same each time. The
        // remainder runs from 0 to 4, which gives offsets between -0.04 h and 0.04 h: for the
        // first series, step 1 gives 7 % 5 = 2 and no offset, step 2 gives 14 % 5 = 4 and the full
        // 0.04 h.
        const double wave = 0.04 * h * ((step * 7 + s * 3) % 5 - 2) / 2.0;
        // Drift grows linearly with the step. On page 1 both series share 0.5, so apart from the
        // wave they move from 0.75 h to 0.25 h and from 0.55 h to 0.05 h with the gap unchanged;
        // on page 2 each has its own rate and the gap widens.
        const double drift = page == 0 ? 0 : (page == 1 ? 0.5 : 0.3 + 0.4 * s) * step / 40.0;
        const double y = h * (0.75 - 0.2 * s - drift) + wave;
        // Step 0 merely sets the starting point, so 41 points give 40 line pieces.
        if (step > 0) p.drawLine(x0, y0, x, y, colours[s], 2);
        x0 = x;
        y0 = y;
      }
    }
  }

  VecmPass pass_;
  Control* Label0;
  Control* frames_[3]{};
  Control* pictures_[3]{};
};

// --- VECRANK4: the results of the pass ----------------------------------------------

class Vecrank4 : public ui::Form {
 public:
  explicit Vecrank4(VecmPass pass) : Form("VECRANK4"), pass_(std::move(pass)) {
    move(0, 0, 9480, 6480);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9480, 375);
    Text1 = &TextPage(*this, 480, 9240, 4215);
    Frame1 = &add(Kind::Frame, "Frame1", 120, 4800, 9240, 1560);
    Frame1->setCaption("What to do next?");
    Command1 = &AddCommandButton(*this, "Command1", "Test parameter restrictions", 240, 360, 3000, Frame1);
    Command2 = &AddCommandButton(*this, "Command2", "Innovation response analysis", 3360, 360, 3000, Frame1);
    Command3 = &AddCommandButton(*this, "Command3", "Done/Other options", 6480, 360, 2640, Frame1);
    Check1 = &add(Kind::CheckBox, "Check1", 240, 960, 8880, 375, Frame1);
    Check1->setCaption("Write output to file TAVOLIN.DAT/OUTPUT.TXT when done");
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*Text1);
      Text1->setText(pass_.modelText);
      Check1->setValue(1);
      show();
      Command3->setFocus();
    };
    onActivate = [this] {
      if (!FirstActivation()) return;
      Label0->setCaption(" Estimation and test results");
      StyleTitleLabel(*this, *Label0);
    };
    Command3->onClick = [this] { Done(); };
    // The tests and the responses come back here with the pass.
    Command1->onClick = [this] {
      setMousePointer(11);
      // Released because the pass goes on to the tests and is not finished; otherwise its text
      // would be written on leaving and once more when the pass is done.
      kept_.Release();
      ShowVecrankRestrictions(pass_);
    };
    Command2->onClick = [this] {
      setMousePointer(11);
      kept_.Release();
      ShowVecrankResponses(pass_);
    };
    // Left otherwise (the frame's close) the pass is written as Done
    // writes it.
    kept_.Hold([this] {
      // Box and text are read at the moment of leaving, so the user's last setting of the check
      // box decides. The call may also mark the references in pass_ as written.
      if (Check1->value() == 1) WriteVecmPassText(pass_, Text1->text());
    });
  }

 private:
  void Done() {
    // Keeping comes before the next form is shown, because writing can set referencesWritten in
    // pass_ and the next form gets a copy of pass_. In the other order, the options form would
    // show the references again.
    kept_.Keep();
    if (S().LevelSwitches[ResearchTools] == 1)
      ShowVecrankTvTest(pass_);
    else
      ShowVecrankOptions(pass_);
  }

  VecmPass pass_;
  Control *Label0, *Text1, *Frame1, *Command1, *Command2, *Command3, *Check1;
  // Last among the members and so destroyed first, while pass_, which the held callback uses,
  // still exists.
  KeptOnLeaving kept_{*this};
};

}  // namespace

// The pass is taken by reference to record that its references have been written. After a failed
// append the mark stays off, so the references are offered to the output again with the next pass.
void WriteVecmPassText(VecmPass& pass, const std::string& text) {
  const std::string body = std::string(kCrLf) + "Johansen's cointegration analysis:" + kCrLf + kCrLf + text + kCrLf;
  const OutputAppend a = AppendSessionText(body);
  SayUnappendedText(a, "The results", "Tavolin");
  if (!a.failed() && pass.referencesAsked) pass.referencesWritten = true;
}

// Opens a new round on the same series and sample: the option, order and rank go back to their
// starting values, while the data, the results text and the reference flags are carried over. The
// factory given here builds the form from this pass, whereas the one in RegisterVecrankForms
// gathers a new pass from the selection.
void ShowVecrankOptions(const VecmPass& pass) {
  VecmPass fresh = pass;
  fresh.deterministics = {};
  fresh.order = 1;
  fresh.rank = 0;
  ShowMainForm("VECRANK1", [fresh] { return std::make_unique<Vecrank1>(fresh); });
}

void ShowVecrankHelp(const VecmPass& pass) {
  ShowMainForm("VECRANKHelp", [pass] { return std::make_unique<VecrankHelp>(pass); });
}

void ShowVecrankResults(const VecmPass& pass) {
  ShowMainForm("VECRANK4", [pass] { return std::make_unique<Vecrank4>(pass); });
}

// Makes VECRANK1 reachable by its name alone, which is how the selection forms arrive at it. The
// name must match YInfoNextForm in StartVecrank.
void RegisterVecrankForms() {
  RegisterSelectionForms();
  // The dependent-variable information continues by name.
  ui::RegisterForm("VECRANK1", []() -> std::unique_ptr<ui::Form> {
    std::optional<VecmPass> pass = PassFromSelection();
    if (!pass) {
      // With a gap in the sample there is no form to return. The way back to the sample choice is
      // posted, so that it runs after this factory has returned and not in the middle of opening
      // VECRANK1.
      ui::Post([] { ShowMainForm("SELOBS"); });
      return nullptr;
    }
    return std::make_unique<Vecrank1>(*std::move(pass));
  });
}

// Sets the route from the choice of series through SELOBS and the characteristics to VECRANK1, for
// two to five series. The settings object is shared by the selection forms, so SelObsNextForm is
// emptied explicitly and no earlier value can redirect the route.
void StartVecrank() {
  SelectionSettings& sel = Sel();
  sel.SelVarTitle = "Select the time series in your vector error correction model (VECM)";
  sel.SelVarMinimum = 2;
  sel.SelVarMaximum = 5;
  sel.SelVarNextForm = "SELOBS";
  sel.SelObsTitle = "Selected time series in the vector error correction model (VECM)";
  sel.SelObsNextForm.clear();
  sel.YInfoTitle = "Characteristics of the VECM variables";
  sel.YInfoNextForm = "VECRANK1";
}

void StartVecrankSession() {
  const ReadResult<DataSetHeader> header = ReadDataSetHeader(CurrentValuesFile());
  // If the header cannot be read, the session keeps the header it has.
  if (header) KeepAsSessionHeader(*header);
}

}  // namespace tav
