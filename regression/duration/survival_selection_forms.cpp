// SelVarY2 of the hazard programs: the user marks the bracket dummies among
// the selected variables, in the order of marking (Y(1) is the first
// marked); SurvivalModelVar checks the data of the chosen observations,
// takes the bracket of every dummy and shows the model summary.
#include <algorithm>
#include <set>

#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/program_hooks.h"
#include "common/selection_settings.h"
#include "common/selection_stores.h"
#include "common/session.h"
#include "files/fit_series_files.h"
#include "files/handover_lines.h"
#include "files/survival_files.h"
#include "files/variable_file.h"
#include "forms/model_form_support.h"
#include "regression/duration/hazard_forms.h"
#include "regression/duration/hazard_road.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"

namespace tav {
namespace {

using model_forms::Guarded;
using model_forms::IsMarked;
using ui::Control;
using ui::Kind;

class SurvivalSelVarY2 : public ui::Form {
 public:
  SurvivalSelVarY2() : Form("SelVarY2") {
    move(0, 0, 9480, 6495);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9495, 375);
    Label1 = &add(Kind::Label, "Label1", 120, 480, 9120, 855);
    Label1->setCaption(
        "Double click to select an item or undo the selection of an item. The selected item(s) are indicated by *. "
        "Alternatively, you may highlight multiple items by clicking them while holding the shift key down, and "
        "click 'Select all highlighted items at once'.");
    Label1->setWordWrap(true);
    Label1->setForeColor(kTextRed);
    Label1->setBackColor(kWhite);
    Label1->setBorderStyle(1);
    List2 = &add(Kind::ListBox, "List2", 120, 1440, 9120, 4215);
    List2->setMultiSelectMode(2);
    List1 = &add(Kind::ListBox, "List1", 120, 1440, 1000, 500);
    List1->setVisible(false);
    Command2 = &add(Kind::CommandButton, "Command2", 120, 5880, 1500, 375);
    Command2->setCaption("Back");
    Command3 = &add(Kind::CommandButton, "Command3", 2400, 5880, 4200, 375);
    Command3->setCaption("Select all highlighted items at once");
    Command1 = &add(Kind::CommandButton, "Command1", 7740, 5880, 1500, 375);
    Command1->setCaption("Continue");
    onLoad = [this] { Guarded([this] { Load(); }); };
    onActivate = [this] {
      if (FirstActivation()) StyleTitleLabel(*this, *Label0);
    };
    List2->onClick = [this] { Command3->setEnabled(true); };
    List2->onDblClick = [this] { Toggle(List2->listIndex()); };
    Command3->onClick = [this] { SelectHighlighted(); };
    Command2->onClick = [] { RestartVariableSelection(); };
    Command1->onClick = [this] { Guarded([this] { Accept(); }); };
  }

 private:
  void Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*List2);
    Label0->setCaption(" Select the interval-censored duration dummy (Y) variables");
    Command1->setEnabled(false);
    Command3->setEnabled(false);
    for (int j = 1; j <= SelectedVariableCount(); ++j) List2->addItem(SelectedVariableName(j));
  }

  void Mark(int p) {
    List1->addItem(Whole(p));
    List2->setList(p, "* " + List2->list(p));
  }
  void Unmark(int p) {
    List2->setList(p, List2->list(p).substr(2));
    for (int e = 0; e < List1->listCount(); ++e)
      if (List1->list(e) == Whole(p)) {
        List1->removeItem(e);
        break;
      }
  }
  void Toggle(int p) {
    if (p < 0 || p >= List2->listCount()) return;
    if (IsMarked(List2->list(p)))
      Unmark(p);
    else
      Mark(p);
    Command1->setEnabled(true);
  }
  void SelectHighlighted() {
    for (int p = 0; p < List2->listCount(); ++p)
      if (List2->selected(p) && IsMarked(List2->list(p))) Unmark(p);
    for (int p = 0; p < List2->listCount(); ++p)
      if (List2->selected(p) && !IsMarked(List2->list(p))) Mark(p);
    if (List1->listCount() == List2->listCount()) Command3->setEnabled(false);
    Command1->setEnabled(true);
  }

  void Accept() {
    Command1->setEnabled(false);
    int count = List1->listCount(), position = 0;
    IndexStore(kReset, count, 0, position);
    for (int i = 1; i <= count; ++i) {
      position = static_cast<int>(ReadNumber(List1->list(i - 1)).value) + 1;
      IndexStore(kSet, count, i, position);
    }
    ShowMainForm("SelvarYInfo");
  }

  Control *Label0, *Label1, *List2, *List1, *Command2, *Command3, *Command1;
};

class SurvivalModelVar : public ui::Form {
 public:
  SurvivalModelVar() : Form("SurvivalModelVar") {
    move(0, 0, 9390, 6840);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9405, 375);
    Label0->setCaption(" Survival model variables");
    Frame1 = &add(Kind::Frame, "Frame1", 120, 480, 9135, 2775);
    Frame1->setCaption("Bracketed duration variables");
    List1 = &add(Kind::ListBox, "List1", 120, 300, 8895, 2355, Frame1);
    Frame2 = &add(Kind::Frame, "Frame2", 120, 3360, 9135, 2655);
    Frame2->setCaption("Covariates");
    List2 = &add(Kind::ListBox, "List2", 120, 300, 8895, 2235, Frame2);
    Frame3 = &add(Kind::Frame, "Frame3", 120, 3360, 9135, 2655);
    Frame3->setVisible(false);
    Text1 = &add(Kind::TextBox, "Text1", 240, 360, 8655, 375, Frame3);
    Text1->setLocked(true);
    Label1 = &add(Kind::Label, "Label1", 240, 960, 1800, 255, Frame3);
    Label1->setCaption("Lower bound");
    LB = &add(Kind::TextBox, "LB", 2160, 900, 2055, 375, Frame3);
    Label2 = &add(Kind::Label, "Label2", 240, 1500, 1800, 255, Frame3);
    Label2->setCaption("Upper bound");
    UB = &add(Kind::TextBox, "UB", 2160, 1440, 2055, 375, Frame3);
    Label3 = &add(Kind::Label, "Label3", 4440, 960, 4455, 495, Frame3);
    Label3->setCaption("Enter the bracket bounds and click Bounds OK");
    Label3->setWordWrap(true);
    LUBOK = &add(Kind::CommandButton, "LUBOK", 4440, 1440, 1695, 375, Frame3);
    LUBOK->setCaption("Bounds OK");
    Text2 = &add(Kind::TextBox, "Text2", 120, 480, 9135, 5535);
    Text2->setMultiLine(true);
    Text2->setScrollBars(3);
    Text2->setLocked(true);
    Text2->setVisible(false);
    Command1 = &add(Kind::CommandButton, "Command1", 120, 6240, 1500, 375);
    Command1->setCaption("Cancel");
    Command5 = &add(Kind::CommandButton, "Command5", 1800, 6240, 1500, 375);
    Command5->setCaption("Help");
    Command2 = &add(Kind::CommandButton, "Command2", 6555, 6240, 2700, 375);
    Command2->setCaption("Check data validity");
    Command3 = &add(Kind::CommandButton, "Command3", 6555, 6240, 2700, 375);
    Command3->setCaption("Get brackets");
    Command3->setVisible(false);
    Command4 = &add(Kind::CommandButton, "Command4", 6555, 6240, 2700, 375);
    Command4->setCaption("Continue");
    Command4->setVisible(false);
    onLoad = [this] { Guarded([this] { Load(); }); };
    onActivate = [this] {
      if (FirstActivation()) StyleTitleLabel(*this, *Label0);
    };
    Command1->onClick = [] { RestartVariableSelection(); };
    Command5->onClick = [] { ShowSideForm("SurvivalHelp"); };
    Command2->onClick = [this] { Guarded([this] { CheckData(); }); };
    Command3->onClick = [this] {
      Command3->setEnabled(false);
      NextBracket(true);
    };
    LUBOK->onClick = [this] { Guarded([this] { BoundsOk(); }); };
    Command4->onClick = [this] { Guarded([this] { Continue(); }); };
  }

 private:
  void Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*List1);
    ApplyListFont(*List2);
    ApplyListFont(*Text2);
    const int m = IndexCount(), k = SelectedVariableCount();
    std::set<int> ys;
    for (int j = 1; j <= m; ++j) {
      pos_.push_back(IndexPosition(j));
      ys.insert(IndexPosition(j));
      List1->addItem("Y(" + Whole(j) + ") = " + SelectedVariableName(IndexPosition(j)));
    }
    HazardInputs& h = in_;
    for (int j = 1; j <= m; ++j) h.yNames.push_back(SelectedVariableName(pos_[static_cast<size_t>(j - 1)]));
    for (int p = 1; p <= k; ++p)
      if (!ys.count(p)) {
        cov_.push_back(p);
        h.covariateNames.push_back(SelectedVariableName(p));
        List2->addItem("X(" + Whole(static_cast<double>(cov_.size())) + ") = " + SelectedVariableName(p));
      }
    if (cov_.empty()) {
      Label0->setCaption(" There are no covariates!");
      Command2->setCaption("Continue");
      List2->addItem("NONE");
      List2->setListIndex(0);
    }
  }

  void CheckData() {
    Command2->setEnabled(false);
    const SelectionSettings& sel = Sel();
    const int N = S().ObservationCount;
    const std::vector<int> rows = CompleteChosenObservations();
    Eigen::VectorXd flags = Eigen::VectorXd::Zero(N);
    for (int t : rows) flags(t - 1) = 1;
    const auto n = static_cast<Eigen::Index>(rows.size());
    HazardInputs& h = in_;
    h.firstChosen = sel.FirstChosenObs;
    h.lastChosen = sel.LastChosenObs;
    TakeSurvivalData(h, rows, pos_, cov_);
    std::vector<bool> inSample(static_cast<size_t>(N));
    for (int t = 0; t < N; ++t) inSample[static_cast<size_t>(t)] = flags(t) == 1;
    const bool written = WriteVariableFile(DataFolderFile(kYFile), {h.yNames, h.Y}) &&
                         WriteVariableFile(DataFolderFile(kXFile), {h.covariateNames, h.X}) &&
                         WriteSubsampleFile(DataFolderFile(kSubsampleFile), inSample);
    if (!written) model_forms::ReportUnwritten(std::string(kYFile) + ", " + kXFile + ", " + kSubsampleFile);
    const SurvivalDataCheck c = CheckSurvivalData(h.Y, h.X);
    for (int i : c.constantCovariates) List2->setList(i, List2->list(i) + " (*)");
    if (!c.constantCovariates.empty()) {
      Frame2->setCaption(c.constantCovariates.size() == 1 ? "The X variable indicated by (*) is constant"
                                                          : "The X variables indicated by (*) are constant");
      Frame2->setForeColor(kTextRed);
    }
    if (c.dependent) {
      Frame2->setCaption("Covariates are linear dependent!");
      Frame2->setForeColor(kTextRed);
    }
    for (int j : c.notDummy) {
      List1->setList(j, List1->list(j) + " (*)");
      List1->setListIndex(j);
    }
    if (!c.notDummy.empty()) {
      Frame1->setCaption(c.notDummy.size() == 1 ? "The Y variable indicated by (*) is not a dummy variable!"
                                                : "The Y variables indicated by (*) are not dummy variables!");
      Frame1->setForeColor(kTextRed);
    }
    if (n == 0) Frame1->setCaption("There are no usable observations in the chosen range!");
    if (c.error() || n == 0) {
      Label0->setCaption(" Error in data!");
      return;
    }
    Command2->setVisible(false);
    Command3->setVisible(true);
    Command3->setEnabled(true);
  }

  void NextBracket(bool first) {
    current_ = first ? 1 : current_ + 1;
    if (current_ > List1->listCount()) return;
    const std::string name = in_.yNames[static_cast<size_t>(current_ - 1)];
    Text1->setText(name);
    Frame3->setCaption("Brackets of Y(" + NumToText(current_) + ")");
    Frame2->setVisible(false);
    Frame3->setVisible(true);
    const NamedBounds b = BoundsFromName(name);
    LB->setText(b.lower);
    UB->setText(b.upper);
    LB->setFocus();
  }

  void BoundsOk() {
    const std::string lt = LB->text(), ut = UB->text();
    if (!IsNumberText(lt)) {
      LB->setText("");
      LB->setFocus();
      return;
    }
    if (!IsNumberText(ut)) {
      UB->setText("");
      UB->setFocus();
      return;
    }
    const double lo = ReadNumber(lt).value, up = ReadNumber(ut).value;
    if (std::min(lo, up) < 0 || !(up > lo)) {
      LB->setText("");
      UB->setText("");
      LB->setFocus();
      return;
    }
    lower_.push_back(lo);
    upper_.push_back(up);
    texts_.push_back(lt + "," + ut);
    const int c = static_cast<int>(lower_.size());
    List1->setList(c - 1, List1->list(c - 1) + " Brackets: " + lt + "," + ut);
    List1->setListIndex(c - 1);
    if (c < List1->listCount()) {
      NextBracket(false);
      return;
    }
    Eigen::MatrixXd B(2, c);
    for (int i = 0; i < c; ++i) {
      B(0, i) = lower_[static_cast<size_t>(i)];
      B(1, i) = upper_[static_cast<size_t>(i)];
    }
    const std::string problem = BracketProblemMessage(CheckBrackets(B), in_.yNames);
    if (!problem.empty()) {
      ShowMessage(problem, 16, "Brackets");
      // Every bracket is entered again.
      lower_.clear();
      upper_.clear();
      texts_.clear();
      for (int j = 0; j < List1->listCount(); ++j) {
        const std::string item = List1->list(j);
        const size_t at = item.find(" Brackets: ");
        if (at != std::string::npos) List1->setList(j, item.substr(0, at));
      }
      NextBracket(true);
      return;
    }
    in_.bounds = B;
    in_.sessionText = IntervalModelDescription(in_, texts_);
    Text2->setText(in_.sessionText);
    Frame1->setVisible(false);
    Frame2->setVisible(false);
    Frame3->setVisible(false);
    Command3->setVisible(false);
    Text2->setVisible(true);
    Command4->setVisible(true);
  }

  void Continue() {
    const BracketPointCount c = CountBracketPoints(in_.bounds);
    in_.alphaCount = c.M();
    in_.smallestPoint = c.smallestPositive;
    ShowHazardOptions(in_);
  }

  std::vector<int> pos_, cov_;
  std::vector<double> lower_, upper_;
  std::vector<std::string> texts_;  // the brackets as typed
  int current_ = 0;
  HazardInputs in_;
  Control *Label0, *Frame1, *List1, *Frame2, *List2, *Frame3, *Text1, *Label1, *LB, *Label2, *UB, *Label3, *LUBOK,
      *Text2, *Command1, *Command5, *Command2, *Command3, *Command4;
};

}  // namespace

std::unique_ptr<ui::Form> MakeSurvivalSelVarY2() { return std::make_unique<SurvivalSelVarY2>(); }
std::unique_ptr<ui::Form> MakeSurvivalModelVar() { return std::make_unique<SurvivalModelVar>(); }

}  // namespace tav
