// MOMFIT5: the instruments of every equation (by default its own
// regressors), the identification check with the first-step estimate, the
// panel question for a model whose parameters are common to all equations,
// the two-step GMM estimation, and the hand-over to the post-estimation
// menu. Everything the run says is appended to the results box, which
// becomes OUTPUT.TMP at the hand-over.
#include <algorithm>
#include <optional>
#include <utility>

#include "common/folders.h"
#include "common/form_display.h"
#include "common/model_session.h"
#include "common/module_start.h"
#include "common/program_hooks.h"
#include "common/selection_settings.h"
#include "common/selection_stores.h"
#include "common/session.h"
#include "files/estimation_handover.h"
#include "files/fit_series_files.h"
#include "files/handover_lines.h"
#include "files/linear_gmm_files.h"
#include "files/model_files.h"
#include "files/momfit_files.h"
#include "forms/model_form_support.h"
#include "regression/MOMFIT/start_momfit.h"
#include "regression/linear/linear_gmm_equations.h"
#include "regression/linear/linear_gmm_road.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"
#include "text/regression/linear_gmm_text.h"

namespace tav {
namespace {

using model_forms::Guarded;
using model_forms::IsMarked;
using model_forms::ReportUnwritten;
using ui::Control;
using ui::Kind;

const char* const kRespecify = "RESPECIFY YOUR MODEL OR THE INSTRUMENTS!";

const char* const kPanelExplanation =
    "Since the parameters are common to all equations, it looks like the model is a panel data model.  If so, the "
    "variance matrix of the model errors is restricted: In the case of pooled panel data, this variance matrix is "
    "diagonal, with on the diagonal the common variance of the errors. In the case of a fixed effect panel data "
    "model where the fixed effect has been eliminated by taking all the variables involved in first differences, the "
    "variance matrix of the errors is band-diagonal, with two times the common variance of the original  errors on "
    "the diagonal,  and minus the original error variance on the two adjacent diagonals. Please indicate which case "
    "applies, and click 'Option OK'.";

// The buttons of the action place, one shown at a time, in the order of the steps.
constexpr double kActionLeft = 6900, kActionTop = 5640, kActionWidth = 2020, kButtonHeight = 375;

class Momfit5 : public ui::Form {
 public:
  explicit Momfit5(MomfitSystemInputs in) : Form("MOMFIT5"), in_(std::move(in)) {
    move(0, 0, 9480, 6495);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9495, 375);
    Label0->setCaption(" GMM estimation");
    Label1 = &add(Kind::Label, "Label1", 120, 480, 3000, 255);
    Label1->setCaption("GMM model:");
    Text1 = &add(Kind::TextBox, "Text1", 120, 735, 8800, 1845);
    Text1->setMultiLine(true);
    Text1->setLocked(true);
    Text1->setScrollBars(3);
    // The instruction's longest text (one equation, a zero coefficient and
    // no common parameter) takes six lines in the note's font.
    Label2 = &add(Kind::Label, "Label2", 120, 2640, 8800, 1305);
    model_forms::StyleNote(*Label2);
    List1 = &add(Kind::ListBox, "List1", 120, 3990, 8800, 1530);
    Label3 = &add(Kind::Label, "Label3", 120, 2640, 8800, 1575);
    Label3->setCaption(kPanelExplanation);
    model_forms::StyleNote(*Label3);
    const char* const options[] = {
        "The model is not a panel data model: The variance matrix of the model errors is unrestricted.",
        "The model is a fixed effect panel data model, with all the variables taken in first differences.",
        "The model is a pooled panel data model."};
    for (int i = 0; i < 3; ++i) {
      Option[i] = &add(Kind::OptionButton, "Option1", 120, 4320 + 390 * i, 8800, 315, nullptr, i);
      Option[i]->setCaption(options[i]);
      Option[i]->onClick = [this, i] { OptionClicked(i); };
      Option[i]->onDblClick = [this, i] { OptionClicked(i); };
    }
    Option[0]->setValue(1);
    Label4 = &add(Kind::Label, "Label4", 3420, 5700, 3360, 255);
    Label4->setCaption("The parameters are identified!");
    List2 = &add(Kind::ListBox, "List2", 3420, 5640, 1000, 375);
    Command1 = &add(Kind::CommandButton, "Command1", 120, 5640, 1500, kButtonHeight);
    Command1->setCaption("Cancel");
    Command2 = &add(Kind::CommandButton, "Command2", 1740, 5640, 1500, kButtonHeight);
    Command2->setCaption("Oops!");
    Command3 = &ActionButton("Command3", "Instruments OK");
    Command4 = &ActionButton("Command4", "Check identification");
    Command5 = &ActionButton("Command5", "Option OK");
    Command6 = &ActionButton("Command6", "Continue");
    Command7 = &ActionButton("Command7", "Continue");

    onLoad = [this] { Form_Load(); };
    onActivate = [this] {
      if (FirstActivation()) Guarded([this] { SetUpInstrumentLists(); });
    };
    List1->onDblClick = [this] { ToggleInstrument(); };
    Command1->onClick = [] { EndModule(); };
    Command2->onClick = [] { RestartVariableSelection(); };
    Command3->onClick = [this] { Guarded([this] { InstrumentsOk(); }); };
    Command4->onClick = [this] { Guarded([this] { CheckIdentification(); }); };
    Command5->onClick = [this] { OptionOk(); };
    Command6->onClick = [this] { Guarded([this] { Estimate(); }); };
    Command7->onClick = [this] { HandOver(); };
  }

 private:
  Control& ActionButton(const char* name, const char* caption) {
    Control& c = add(Kind::CommandButton, name, kActionLeft, kActionTop, kActionWidth, kButtonHeight);
    c.setCaption(caption);
    return c;
  }

  void Form_Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*List1);
    ApplyListFont(*Text1);
    Text1->setText("");
    for (Control* c : {Label4, List2, Command4, Command5, Command6, Command7, Label3}) c->setVisible(false);
    for (Control* c : Option) c->setVisible(false);
  }

  // Appends to the results box and shows its end, where the new lines are.
  void Append(const std::string& text) {
    Text1->setText(Text1->text() + text);
    Text1->setSelStart(static_cast<int>(Text1->text().size()));
  }
  void AppendLine(const std::string& line) { Append(line + kCrLf); }

  // The results box reaches down to the instrument list's bottom unless the
  // instruction or the panel explanation is shown.
  void FitResultsBox() {
    const double bottom = List1->top() + List1->height();
    Text1->setHeight(Label2->visible() || Label3->visible() ? designHeight_ : bottom - Text1->top());
  }

  // One action button at a time.
  void ShowAction(Control* button) {
    for (Control* c : {Command3, Command4, Command5, Command6, Command7}) c->setVisible(c == button);
  }

  void SetUpInstrumentLists() {
    StyleTitleLabel(*this, *Label0);
    designHeight_ = Text1->height();
    m_ = IndexCount();
    k_ = RegressorCount();
    for (int j = 1; j <= k_; ++j) names_.push_back(Trimmed(RegressorName(j)));

    std::vector<bool> excluded = in_.excluded;
    excluded.resize(static_cast<size_t>(m_) * static_cast<size_t>(k_), false);
    const bool anyMarked = std::find(excluded.begin(), excluded.end(), true) != excluded.end();

    Append(Sel().SelectionSummary);
    Append(kCrLf);
    AppendLine("Model specification:");
    for (const std::string& line : in_.specificationLines) AppendLine(line);

    for (const std::string& line : InstrumentLines(m_, names_, excluded)) List1->addItem(line);
    Label2->setCaption(InstrumentInstruction(m_, k_, anyMarked, in_.commonParameterCount));
    StorePanelOption();
    FitResultsBox();
    List1->setFocus();
  }

  void ToggleInstrument() {
    const int i = List1->listIndex();
    if (i < 0 || i >= List1->listCount()) return;
    const std::string entry = List1->list(i);
    List1->setList(i, IsMarked(entry) ? Trimmed(entry.substr(2)) : "* " + entry);
  }

  std::string EquationName(int i) const {
    return m_ == 1 ? "Y = " + IndexedVariableName(1) : "Y(" + Whole(i) + ") = " + IndexedVariableName(i);
  }

  void InstrumentsOk() {
    AppendLine("Instruments:");
    InstrumentSelection selection{m_, k_, {}};
    bool everyEquation = true;
    for (int i = 1; i <= m_; ++i) {
      AppendLine(EquationName(i));
      std::vector<int> kept;
      for (int j = 1; j <= k_; ++j) {
        if (IsMarked(List1->list((i - 1) * k_ + j - 1))) continue;
        kept.push_back(j);
        const std::string q = Whole(static_cast<double>(kept.size()));
        AppendLine("  Z(" + (m_ == 1 ? q : Whole(i) + "," + q) + ") = " + names_[static_cast<size_t>(j - 1)]);
      }
      everyEquation = everyEquation && !kept.empty();
      selection.instruments.push_back(std::move(kept));
    }
    List1->setVisible(false);
    Label2->setVisible(false);
    if (everyEquation) {
      if (!WriteInstrumentSelection(DataFolderFile(kInstrumentSelectionFileName), selection))
        ReportUnwritten(kInstrumentSelectionFileName);
      ShowAction(Command4);
    } else {
      AppendLine("No instruments specified for one of the equations!");
      Command3->setEnabled(false);
    }
    FitResultsBox();
  }

  void CheckIdentification() {
    setMousePointer(11);
    const GatheredSystem g = GatherCurrentSystem(kDataFolder);
    LinearGmmEstimate first;
    if (g.system) first = EstimateFirstStep(*g.system);
    if (first.status == NumericStatus::Success) {
      Label4->setVisible(true);
      List2->clear();
      for (Eigen::Index l = 0; l < first.b.size(); ++l) List2->addItem(NumToText(first.b(l)));
      if (ParametersCommonToAllEquations(*g.system)) {
        Label3->setVisible(true);
        for (Control* c : Option) c->setVisible(true);
        ShowAction(Command5);
      } else {
        ShowAction(Command6);
      }
    } else {
      // No usable observation, a work file that cannot be read or a rank
      // deficient first step: the parameters are not identified.
      if (!g.system) AppendLine(g.problem);
      AppendLine("The model parameters cannot be identified!");
      AppendLine(kRespecify);
      Command4->setEnabled(false);
    }
    setMousePointer(0);
    FitResultsBox();
  }

  void OptionClicked(int i) {
    for (int o = 0; o < 3; ++o) Option[o]->setValue(o == i ? 1 : 0);
    StorePanelOption();
  }

  void StorePanelOption() {
    panel_ = Option[1]->value() == 1   ? PanelOption::FirstDifferences
             : Option[2]->value() == 1 ? PanelOption::Pooled
                                       : PanelOption::Unrestricted;
  }

  void OptionOk() {
    Label4->setVisible(false);
    switch (panel_) {
      case PanelOption::Unrestricted:
        AppendLine("The variance matrix of the model errors is unrestricted");
        break;
      case PanelOption::FirstDifferences:
        AppendLine("This is a fixed effect panel data model, with all the");
        AppendLine("variables in first differences.");
        break;
      case PanelOption::Pooled:
        AppendLine("This is a pooled panel data model.");
        break;
    }
    Label3->setVisible(false);
    for (Control* c : Option) c->setVisible(false);
    ShowAction(Command6);
    setMousePointer(0);
    FitResultsBox();
  }

  void Estimate() {
    Command6->setEnabled(false);
    Label4->setVisible(false);
    setMousePointer(11);
    Eigen::VectorXd start(List2->listCount());
    for (int l = 0; l < List2->listCount(); ++l) start(l) = ReadNumber(List2->list(l)).value;
    const GatheredSystem g = GatherCurrentSystem(kDataFolder);
    LinearGmmResult r;
    if (g.system) r = EstimateLinearGmm(*g.system, start, panel_);
    if (r.status != NumericStatus::Success) {
      if (!g.system) AppendLine(g.problem);
      Append(LinearGmmFailureText(r));
    } else {
      const LinearGmmText text = WriteLinearGmmResults(r);
      estimate_ = LinearGmmHandOver{r, text.parameterLabels, in_.specificationLines, {}};
      Append(text.text);
      ShowAction(Command7);
      Command7->setFocus();
    }
    FitResultsBox();
    setMousePointer(0);
  }

  void HandOver() {
    Label4->setVisible(false);
    if (!estimate_) return;
    estimate_->sessionText = Text1->text();
    const std::vector<std::string> unwritten = WriteLinearGmmHandOver(kDataFolder, *estimate_);
    for (const std::string& name : unwritten) ReportUnwritten(name);
    if (unwritten.empty()) StartModule("POSTFIT");
    // Still here: the post-estimation menu is missing and its message has
    // been shown, or it would have nothing to work on; the results stay,
    // and Cancel or Oops! lead on.
  }

  Control *Label0, *Label1, *Text1, *Label2, *List1, *Label3, *Label4, *List2;
  Control* Option[3];
  Control *Command1, *Command2, *Command3, *Command4, *Command5, *Command6, *Command7;
  MomfitSystemInputs in_;
  int m_ = 0, k_ = 0;
  std::vector<std::string> names_;
  double designHeight_ = 0;
  PanelOption panel_ = PanelOption::Unrestricted;  // as the option buttons stand
  // The estimate shown, handed over by Continue.
  std::optional<LinearGmmHandOver> estimate_;
};

}  // namespace

std::unique_ptr<ui::Form> MakeMomfit5(MomfitSystemInputs in) { return std::make_unique<Momfit5>(std::move(in)); }

}  // namespace tav
