// The co-trending program's start, the options form VDRIFTPAIR2 (the test's
// description, alpha and the detrending choice, the rank test and the choice
// of r) and the results menu VDRIFTPAIR1.
#include "timeseries/cotrending/driftpair_forms.h"

#include <memory>

#include "common/dataset_files.h"
#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/program_hooks.h"
#include "common/selection_settings.h"
#include "common/selection_stores.h"
#include "common/session.h"
#include "common/session_header.h"
#include "files/cotrending_files.h"
#include "files/handover_lines.h"
#include "forms/command_button.h"
#include "forms/kept_on_leaving.h"
#include "forms/model_form_support.h"
#include "forms/observation_label.h"
#include "forms/results_box.h"
#include "forms/selection_forms.h"
#include "forms/unappended_text.h"
#include "platform/ui.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"
#include "text/cotrending/cotrending_text.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

// The form keeps the label; the reference returned is what the callers store as a member pointer,
// so it must not be used after the form is gone.
Control& DriftLabel(ui::Form& f, const std::string& name, const std::string& caption, double left, double top,
                    double width = 2000) {
  Control& l = f.add(Kind::Label, name, left, top, width, 255);
  l.setCaption(caption);
  return l;
}

// Builds the pass from the variables and observations picked in the selection forms, with one row
// per observation and one column per variable. The analysis is left at its defaults until
// Vdriftpair2::Analyse fills it.
DriftpairPass DriftpairPassFromSelection() {
  DriftpairPass pass;
  const int k = SelectedVariableCount();
  const int first = Sel().FirstChosenObs, last = Sel().LastChosenObs;
  const int n = last - first + 1;
  pass.z.resize(n, k);
  for (int j = 1; j <= k; ++j) {
    pass.names.push_back(SelectedVariableName(j));
    const std::span<const double> column = SelectedDataColumn(j);
    // Observations count from 1 and the column from 0. With first = 11 and last = 50, n is 40, row
    // 0 takes column[10] and row 39 takes column[49].
    for (int t = 0; t < n; ++t) pass.z(t, j - 1) = column[static_cast<size_t>(first - 1) + static_cast<size_t>(t)];
  }
  pass.firstLabel = ObservationLabel(first);
  pass.lastLabel = ObservationLabel(last);
  pass.resultsText = Sel().SelectionSummary;
  return pass;
}

// The four files the later forms' readers and other programs find in the
// data folder; the first that cannot be written is named.
void WriteCotrendingHandOver(const DriftpairPass& pass) {
  // Needs a finished analysis, so Analyse calls it only after a successful status.
  const CotrendingAnalysis& a = pass.analysis;
  CotrendingSeriesFile series{a.m, a.detrended, pass.names, a.x};
  // The rank is not chosen yet, so its place is left empty here; ChooseRank appends it to this
  // same file later.
  CotrendingMatrixFile matrices{a.n, a.alpha, a.detrended, pass.names, a.M1, a.M2, a.standardizedM1, std::nullopt};
  // All four writes run, in this order, while the array is being filled. A failure of the first
  // therefore does not keep the other three from being tried; the loop below only looks at the
  // outcomes.
  const std::pair<const char*, bool> written[] = {
      {kCotrendingSeriesFile, WriteCotrendingSeriesFile(DataFolderFile(kCotrendingSeriesFile), series)},
      {kCotrendingMatrixFile, WriteCotrendingMatrixFile(DataFolderFile(kCotrendingMatrixFile), matrices)},
      {kCotrendingEigenM1File, WriteCotrendingEigenvectors(DataFolderFile(kCotrendingEigenM1File), a.vectorsM1)},
      {kCotrendingEigenM2File, WriteCotrendingEigenvectors(DataFolderFile(kCotrendingEigenM2File), a.vectorsM2)}};
  for (const auto& [name, ok] : written)
    if (!ok) {
      model_forms::ReportUnwritten(name);
      return;
    }
}

// --- VDRIFTPAIR2: options, rank test, choice of r ------------------------------------

class Vdriftpair2 : public ui::Form {
 public:
  // Two sets of controls share one area: those for alpha and detrending, and those for the rank.
  // The pass is the form's own copy, which Analyse and SetRank change and ChooseRank hands on.
  explicit Vdriftpair2(DriftpairPass pass) : Form("VDRIFTPAIR2"), pass_(std::move(pass)) {
    move(0, 0, 9480, 6510);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9495, 255);
    Label0->setCaption(" Options for nonlinear co-trending analysis");
    Text1 = &add(Kind::TextBox, "Text1", 120, 480, 9000, 4575);
    Text1->setMultiLine(true);
    Text1->setLocked(true);
    Text1->setScrollBars(3);
    Text1->setBackColor(kWhite);
    Label5 = &DriftLabel(*this, "Label5", "", 120, 5160);
    Label1 = &DriftLabel(*this, "Label1", "Default value of alpha =", 120, 5520, 2030);
    Label4 = &DriftLabel(*this, "Label4", ".5", 2160, 5520, 900);
    Command1 = &AddCommandButton(*this, "Command1", "alpha up", 3240, 5280, 1215);
    Command2 = &AddCommandButton(*this, "Command2", "alpha down", 3240, 5760, 1215);
    Label2 = &DriftLabel(*this, "Label2", "Detrend the variables?", 4680, 5280);
    Label3 = &DriftLabel(*this, "Label3", "No", 6840, 5280, 900);
    Command3 = &AddCommandButton(*this, "Command3", "Yes", 7920, 5280, 1215);
    Command4 = &AddCommandButton(*this, "Command4", "Continue", 4680, 5760, 1932);
    Command5 = &AddCommandButton(*this, "Command5", "Cancel", 7200, 5760, 1935);
    Label6 = &DriftLabel(*this, "Label6", "Conclusion: r =", 120, 5880, 1320);
    Label7 = &DriftLabel(*this, "Label7", "", 1440, 5880, 600);
    // Command6 and Command7 lie exactly on Command1 and Command2, and Command8 on Command4. Only
    // one set may be visible at a time: onLoad hides this one and Analyse swaps them.
    Command6 = &AddCommandButton(*this, "Command6", "r up", 3240, 5280, 1215);
    Command7 = &AddCommandButton(*this, "Command7", "r down", 3240, 5760, 1215);
    Command8 = &AddCommandButton(*this, "Command8", "r OK", 4680, 5760, 1935);
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*Text1);
      for (Control* c : {Command6, Command7, Command8, Label6, Label7}) c->setVisible(false);
    };
    onActivate = [this] {
      // Describe sets the text box anew, so running it again after the analysis would replace the
      // results by the description.
      if (!FirstActivation()) return;
      Describe();
    };
    Command1->onClick = [this] { StepAlpha(+1); };
    Command2->onClick = [this] { StepAlpha(-1); };
    // The label shows the choice in force and the button the one a click would change to, so the
    // two captions are always opposites.
    Command3->onClick = [this] {
      detrend_ = !detrend_;
      Label3->setCaption(detrend_ ? "Yes" : "No");
      Command3->setCaption(detrend_ ? "No" : "Yes");
    };
    Command4->onClick = [this] { Analyse(); };
    Command5->onClick = [] { RestartVariableSelection(); };
    Command6->onClick = [this] { SetRank(pass_.rank + 1); };
    Command7->onClick = [this] { SetRank(pass_.rank - 1); };
    Command8->onClick = [this] { ChooseRank(); };
  }

 private:
  int n() const { return static_cast<int>(pass_.z.rows()); }
  int k() const { return static_cast<int>(pass_.z.cols()); }
  // alpha in steps of 0.05 from 0.5, kept as a count so it never drifts.
  double alpha() const { return (10 + steps_) / 20.0; }

  // Shows the data and the window m for the starting alpha. When the sample is too small, every
  // way to the analysis is disabled and only Cancel is left.
  void Describe() {
    StyleTitleLabel(*this, *Label0);
    Text1->setText(CotrendingDescriptionText(pass_.resultsText, n()));
    const int m = CotrendingWindow(n(), alpha());
    if (CotrendingSampleLargeEnough(n(), k(), alpha())) {
      Label5->setCaption("m =" + NumToText(m));
      Command4->setFocus();
      return;
    }
    Text1->setText(Text1->text() + kCotrendingSampleTooSmall + kCrLf);
    for (Control* c : {Command1, Command2, Command3, Command4}) c->setEnabled(false);
    Label5->setCaption("");
    Command5->setFocus();
  }

  // Tries the new alpha first and changes nothing when its window is out of range. Going up needs
  // m < n - k, so with n = 100 and k = 3 a window of 97 is refused; going down needs m of at least
  // 2.
  void StepAlpha(int direction) {
    const int steps = steps_ + direction;
    const double a = (10 + steps) / 20.0;
    const int m = CotrendingWindow(n(), a);
    if (direction > 0 ? !(n() - k() > m) : m < 2) return;
    // Set only after the check, so that alpha(), which Analyse uses, agrees with the captions
    // below.
    steps_ = steps;
    Label5->setCaption("m =" + NumToText(m));
    Label4->setCaption(Trimmed(NumToText(a)));
    Label1->setCaption(steps_ == 0 ? "Default value of alpha" : "New value of alpha");
  }

  // Runs the test with the alpha and detrending in force and turns the form from options into the
  // choice of a rank. The options are hidden first, so one form runs one analysis.
  void Analyse() {
    setMousePointer(11);
    Label0->setCaption(" Nonlinear co-trending test results");
    for (Control* c : {Command1, Command2, Command3, Label1, Label2, Label3, Label4, Label5}) c->setVisible(false);
    Command4->setVisible(false);
    pass_.analysis = AnalyseCotrending({pass_.z, alpha(), detrend_});
    // A reference into pass_, so it stays valid for the hand-over and the texts below as long as
    // pass_.analysis is not assigned again.
    const CotrendingAnalysis& a = pass_.analysis;
    std::string text = Text1->text() + CotrendingOptionsLine(alpha(), a.m, detrend_);
    if (a.status != NumericStatus::Success) {
      // Nothing is offered for a rank: only Cancel leads on. The reason
      // ends a box of options and data, so it is scrolled into sight.
      Text1->setText(text);
      AppendToTextBoxInView(*Text1, CotrendingFailureText(a, pass_.names));
      setMousePointer(0);
      Command5->setFocus();
      return;
    }
    WriteCotrendingHandOver(pass_);
    Text1->setText(text + CotrendingResultsText(a, pass_.names));
    for (Control* c : {Label6, Label7, Command6, Command7, Command8}) c->setVisible(true);
    // The choice starts from the rank r10 of the analysis; the user can move it before accepting
    // it.
    SetRank(a.r10);
    setMousePointer(0);
    Command8->setFocus();
  }

  void SetRank(int r) {
    // A rank outside 0 to k is ignored and the old one stays. With k = 3, "r up" at 3 asks for 4
    // and leaves 3; the buttons rely on this and make no check of their own.
    if (r >= 0 && r <= k()) pass_.rank = r;
    Label7->setCaption(Whole(pass_.rank));
  }

  void ChooseRank() {
    setMousePointer(11);
    for (Control* c : {Command6, Command7}) c->setVisible(false);
    // Disabled before the file is touched, so that a second click cannot append the rank twice.
    Command8->setEnabled(false);
    const int r = pass_.rank;
    // Only a rank strictly between 0 and k is added to the matrix file that Analyse wrote. For r =
    // 0 or r = k the file stays without one, and the menu disables the steps that build on it. A
    // failed append is reported, but the menu still opens.
    if (r > 0 && r < k() && !AppendCotrendingRank(DataFolderFile(kCotrendingMatrixFile), r))
      model_forms::ReportUnwritten(kCotrendingMatrixFile);
    pass_.resultsText = Text1->text() + ChosenRankText(pass_.analysis, r, pass_.names);
    ShowDriftpairMenu(pass_);
  }

  DriftpairPass pass_;
  // Steps of 0.05 away from 0.5, negative below it: 0 gives 10/20 = 0.5, 1 gives 0.55 and -1 gives
  // 0.45.
  int steps_ = 0;
  bool detrend_ = false;
  Control *Label0, *Text1, *Label5, *Label1, *Label4, *Command1, *Command2, *Label2, *Label3, *Command3, *Command4,
      *Command5, *Label6, *Label7, *Command6, *Command7, *Command8;
};

// --- VDRIFTPAIR1: the results and what to do next --------------------------------------

class Vdriftpair1 : public ui::Form {
 public:
  // Shows the results as an editable text with the ways on. The steps that lead to other forms go
  // through Next, and only Done ends with the kept action.
  explicit Vdriftpair1(DriftpairPass pass) : Form("VDRIFTPAIR1"), pass_(std::move(pass)) {
    move(0, 0, 9420, 6480);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9495, 255);
    Label0->setCaption(" Test results");
    Text1 = &add(Kind::TextBox, "Text1", 120, 480, 9000, 4215);
    Text1->setMultiLine(true);
    Text1->setScrollBars(3);
    Text1->setBackColor(kWhite);
    Frame1 = &add(Kind::Frame, "Frame1", 120, 4800, 9000, 1455);
    Frame1->setCaption("What to do next?");
    Command1 = &AddCommandButton(*this, "Command1", "Test parameter restrictions", 120, 360, 2775, Frame1);
    Command4 = &AddCommandButton(*this, "Command4", "Plot F(x) and F'(x)", 3120, 360, 2775, Frame1);
    Command2 = &AddCommandButton(*this, "Command2", "Plot co-trending relations", 6120, 360, 2775, Frame1);
    Check1 = &add(Kind::CheckBox, "Check1", 120, 960, 5880, 255, Frame1);
    Check1->setCaption("Write output to file TAVOLIN.DAT/OUTPUT.TXT when done");
    Command3 = &AddCommandButton(*this, "Command3", "Done", 6120, 840, 2775, Frame1);
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*Text1);
      // The further steps need a rank strictly inside the range: with k = 3 they are open for r =
      // 1 and 2, and closed for 0 and 3.
      const bool between = pass_.rank > 0 && pass_.rank < pass_.analysis.k;
      for (Control* c : {Command1, Command2, Command4}) c->setEnabled(between);
      Text1->setText(pass_.resultsText);
      Check1->setValue(1);
      show();
      Command3->setFocus();
    };
    onActivate = [this] { StyleTitleLabel(*this, *Label0); };
    // The box and the text are read when the action runs, not here, so later edits and a cleared
    // check box count.
    kept_.Hold([this] {
      if (Check1->value() == 1) WriteDriftpairResults(Text1->text());
    });
    Command1->onClick = [this] { Next([this] { ShowDriftpairRestrictions(Edited()); }); };
    Command2->onClick = [this] {
      Next([this] {
        DriftpairPass p = Edited();
        // Set on the copy from Edited, so the form's own pass_ is unchanged.
        p.current = 1;
        ShowDriftpairRelations(p);
      });
    };
    Command4->onClick = [this] { Next([this] { ShowDriftpairPlot(Edited(), 1); }); };
    Command3->onClick = [this] { Done(); };
  }

 private:
  // The user's edits of the results stay with them.
  DriftpairPass Edited() const {
    DriftpairPass p = pass_;
    p.resultsText = Text1->text();
    return p;
  }

  // The forms on carry the results and come back here with them.
  void Next(const std::function<void()>& show) {
    setMousePointer(11);
    // Released before the next form opens: the text travels on in the pass and returns to a new
    // menu, and would otherwise be written here as well as at the end.
    kept_.Release();
    show();
  }

  void Done() {
    // The output is dealt with before the restart, while this form and its text are still there.
    kept_.Keep();
    RestartVariableSelection();
  }

  DriftpairPass pass_;
  Control *Label0, *Text1, *Frame1, *Command1, *Command4, *Command2, *Check1, *Command3;
  // Declared last and so destroyed first, while the pointers its action reads and the form behind
  // them still exist.
  KeptOnLeaving kept_{*this};
};

}  // namespace

// Sets the text off by a line break before and after it. A failed append is told to the user here;
// the caller gets no result.
void WriteDriftpairResults(const std::string& text) {
  const OutputAppend a = AppendSessionText(std::string(kCrLf) + text + kCrLf);
  SayUnappendedText(a, "The text", "Module " + ProgramName());
}

void ShowDriftpairOptions(const DriftpairPass& pass) {
  // The lambda holds its own copy of the pass, so it does not depend on the form that called.
  ShowMainForm("VDRIFTPAIR2", [pass] { return std::make_unique<Vdriftpair2>(pass); });
}

void ShowDriftpairMenu(const DriftpairPass& pass) {
  ShowMainForm("VDRIFTPAIR1", [pass] { return std::make_unique<Vdriftpair1>(pass); });
}

void RegisterDriftpairForms() {
  RegisterSelectionForms();
  // The description of the series continues by name.
  ui::RegisterForm("VDRIFTPAIR2", []() -> std::unique_ptr<ui::Form> {
    // The selection is read when the form is made, not at registration, so it holds what the user
    // has picked by then.
    return std::make_unique<Vdriftpair2>(DriftpairPassFromSelection());
  });
}

// Sets the road through the selection forms: variables, then SELOBS, then the description of the
// series, then VDRIFTPAIR2. That last name must match the one registered above. At least two
// series are asked for.
void StartDriftpair() {
  SelectionSettings& sel = Sel();
  sel.SelVarTitle = "Select the time series to be tested for nonlinear co-trending";
  sel.SelVarMinimum = 2;
  sel.SelVarMaximum = kMaxCotrendingSeries;
  sel.SelVarNextForm = "SELOBS";
  sel.SelObsTitle = "Selected time series to be tested for nonlinear co-trending";
  sel.SelObsNextForm.clear();
  sel.YInfoTitle = "Characteristics of the selected time series";
  sel.YInfoNextForm = "VDRIFTPAIR2";
}

void StartDriftpairSession() {
  const ReadResult<DataSetHeader> header = ReadDataSetHeader(CurrentValuesFile());
  // The session header is replaced only when the file could be read.
  if (header) KeepAsSessionHeader(*header);
}

}  // namespace tav
