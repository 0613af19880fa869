// SelectLags: for time-series data the user chooses, variable by variable,
// the lags that enter the model: lags 1..m of each dependent variable and
// lags 0..m of each X variable (lag 0 the variable itself). The choices are
// kept variable by variable; after the last variable they are written to
// LAGY.TMP and LAGX.TMP, which are read back into the model and deleted.
#include <cmath>
#include <filesystem>
#include <vector>

#include "common/dialogs.h"
#include "common/folders.h"
#include "common/form_display.h"
#include "common/model_session.h"
#include "common/model_settings.h"
#include "common/program_hooks.h"
#include "common/selection_settings.h"
#include "common/selection_stores.h"
#include "common/session.h"
#include "files/handover_lines.h"
#include "files/lag_list_file.h"
#include "forms/model_form_support.h"
#include "text/core/numtext.h"
#include "text/regression/model_terms_text.h"

namespace tav::model_forms {
namespace {

using ui::Control;
using ui::Kind;

const char* const kTitle = " Lagged independent (X) variables and instruments";

// The largest lag offered: a fifth of the sample, to the nearest whole
// number, computed in single precision (a quotient by 5 never ends in .5).
int LargestOfferedLag(int first, int last) {
  return static_cast<int>(std::lround(static_cast<float>(last - first + 1) / 5.0f));
}

class SelectLags : public ui::Form {
 public:
  SelectLags() : Form("SelectLags") {
    move(0, 0, 9480, 6495);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9495, 375);
    Label0->setCaption(kTitle);
    Label1 = &add(Kind::Label, "Label1", 120, 480, 8800, 495);
    Label1->setCaption(
        "Double click to select variables. Selected variables are indicated by *. Double-click again "
        "to undo.");
    Label1->setWordWrap(true);
    List1 = &add(Kind::ListBox, "List1", 120, 1080, 8800, 3495);
    Label2 = &add(Kind::Label, "Label2", 120, 4680, 8800, 735);
    StyleNote(*Label2);
    Label3 = &add(Kind::Label, "Label3", 120, 5460, 8800, 135);
    Label3->setVisible(false);
    Command3 = &add(Kind::CommandButton, "Command3", 120, 5640, 1500, 375);
    Command3->setCaption("Back");
    Command2 = &add(Kind::CommandButton, "Command2", 1740, 5640, 1500, 375);
    Command2->setCaption("Oops!");
    Command4 = &add(Kind::CommandButton, "Command4", 3360, 5640, 1500, 375);
    Command4->setCaption("Skip all");
    Command1 = &add(Kind::CommandButton, "Command1", 7420, 5640, 1500, 375);
    Command1->setCaption("Selection OK");

    onLoad = [this] { Form_Load(); };
    onActivate = [this] {
      if (FirstActivation()) {
        lagVariableIndex_ = 0;
        Guarded([this] { ShowNextLagList(); });
      }
    };
    List1->onDblClick = [this] { ToggleLag(); };
    Command1->onClick = [this] { Guarded([this] { AcceptLagSelection(); }); };
    Command4->onClick = [this] { Guarded([this] { Command4Clicked(); }); };
    Command2->onClick = [] { ShowFormByName("SelectLags"); };
    Command3->onClick = [] { RestartVariableSelection(); };
  }

 private:
  void Form_Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*List1);
    Label1->setVisible(false);
    Label2->setVisible(false);
    List1->setVisible(false);
    Command4->setEnabled(true);
    Command1->setEnabled(false);
    AlignRightEdges(*Command1, *List1);
  }

  int YCount() const { return static_cast<int>(Model().y.size()); }
  int XCount() const { return static_cast<int>(Model().x.size()); }

  void ShowNextLagList() {
    const bool likelihood = CurrentModelTraits().likelihoodModel;
    const bool instruments = ModelSet().InstrumentsMode == 1;
    Label0->setCaption(kTitle);
    StyleTitleLabel(*this, *Label0);
    setMousePointer(11);
    if (lagVariableIndex_ == 0) {
      yLags_ = {};
      xLags_ = {};
      std::error_code ec;
      std::filesystem::remove(DataFolderFile(kLagYFile), ec);
      std::filesystem::remove(DataFolderFile(kLagXFile), ec);
    }
    const int k = ++lagVariableIndex_;
    List1->setEnabled(true);
    const int m = LargestOfferedLag(Sel().FirstChosenObs, Sel().LastChosenObs);
    const bool isX = k > YCount();
    std::string name;
    if (isX) {
      name = std::string(TrimBlanks(Model().x[static_cast<size_t>(k - YCount() - 1)].name));
      Label0->setCaption(
          std::string(likelihood ? "  Select lagged variables" : "  Select (lagged) independent X variables") +
          (instruments ? " and instruments" : ""));
      Label2->setCaption(std::string(likelihood ? "The previously chosen unlagged variables "
                                                : "The previously chosen unlagged X variables ") +
                         (instruments ? "and instruments " : "") + "are NOT automatically " +
                         "included in your model. If you do not choose any variables from this list, " +
                         "no variables of the type " + name + " will be included.");
      Label2->setVisible(true);
    } else {
      name = std::string(TrimBlanks(Model().y[static_cast<size_t>(k - 1)].name));
      Label0->setCaption(std::string(likelihood ? "  Select lagged variables"
                                                : "  Select lagged dependent Y variables as X variables") +
                         (instruments ? " and/or instruments" : ""));
      Label2->setVisible(false);
    }
    Label1->setVisible(true);
    List1->setVisible(true);
    const bool constant = NamesConstantTerm(name);
    std::vector<std::string> lags;
    for (int lag = isX ? 0 : 1; lag <= m; ++lag)
      if (lag == 0 || !constant) lags.push_back(LagTermName(name, lag));
    // The next variable's lags in the rows of the last one's: a repaint,
    // not a new layout of thousands of rows.
    List1->setItems(lags);
    marks_.assign(lags.size(), 0);
    markedCount_ = 0;
    Command1->setEnabled(false);
    Command4->setEnabled(true);
    setMousePointer(0);
    List1->setFocus();
    if (likelihood && k == 1) {
      Command4Clicked();  // the dependent variable the Y form took gets no lags
      Label0->setCaption("  Select lagged variables");
    }
  }

  void ToggleLag() {
    const int i = List1->listIndex();
    if (i < 0 || i >= List1->listCount()) return;
    const std::string entry = List1->list(i);
    const bool marking = !IsMarked(entry);
    List1->setList(i, marking ? "* " + entry : entry.substr(2));
    // The marks are kept beside the list, which offers a lag for every
    // fifth of the sample: thousands of entries on a long series.
    if (static_cast<size_t>(i) < marks_.size() && marks_[static_cast<size_t>(i)] != marking) {
      marks_[static_cast<size_t>(i)] = marking;
      markedCount_ += marking ? 1 : -1;
    }
    const bool any = markedCount_ > 0;
    Command1->setEnabled(any);
    Command4->setEnabled(!any);
  }

  void AcceptLagSelection() { RecordLags(false); }
  void Command4Clicked() { RecordLags(true); }

  // The variable's block goes to its lag file: the count, then the lags in
  // list order (the list index for an X variable, which is offered lag 0
  // first; the index + 1 for a dependent variable).
  void RecordLags(bool none) {
    Command1->setEnabled(false);
    List1->setEnabled(false);
    setMousePointer(11);
    const int k = lagVariableIndex_;
    const bool isX = k > YCount();
    std::vector<int> lags;
    if (!none)
      for (size_t e = 0; e < marks_.size(); ++e)
        if (marks_[e]) lags.push_back(static_cast<int>(isX ? e : e + 1));
    LagLists& lists = isX ? xLags_ : yLags_;
    lists.counts.push_back(static_cast<int>(lags.size()));
    lists.lags.push_back(lags);
    if (k < YCount() + XCount()) {
      ShowNextLagList();
      return;
    }
    // Each file is written once, when all its variables are chosen: no one
    // reads it before.
    if (YCount() > 0 && !WriteLagListFile(DataFolderFile(kLagYFile), yLags_)) ReportUnwritten(kLagYFile);
    if (XCount() > 0 && !WriteLagListFile(DataFolderFile(kLagXFile), xLags_)) ReportUnwritten(kLagXFile);
    if (!LoadLagFile(kLagYFile, Model().y) || !LoadLagFile(kLagXFile, Model().x)) return;
    KeepModelInStores(Model());
    setMousePointer(0);
    ShowFormByName(ModelSet().FormAfterLags.Resolve());
  }

  // Reads one lag file into the model's variables and deletes it; false
  // (after telling the user, who starts the selection again) when the file
  // cannot be read back.
  static bool LoadLagFile(const char* file, std::vector<ModelVariable>& variables) {
    if (variables.empty()) return true;
    const auto path = DataFolderFile(file);
    const auto lists = ReadLagListFile(path, static_cast<int>(variables.size()));
    if (!lists) {
      ShowMessage(std::string("The lags could not be read back from ") + kDataFolder + "/" + file +
                      ". The selection of the variables starts again.",
                  0, "Module " + ProgramName());
      RestartVariableSelection();
      return false;
    }
    for (size_t v = 0; v < variables.size(); ++v) variables[v].lags = lists->lags[v];
    std::error_code ec;
    std::filesystem::remove(path, ec);
    return true;
  }

  int lagVariableIndex_ = 0;
  LagLists yLags_, xLags_;
  std::vector<char> marks_;  // for each entry of the list, whether it is marked
  int markedCount_ = 0;
  Control *Label0, *Label1, *List1, *Label2, *Label3, *Command3, *Command2, *Command4, *Command1;
};

}  // namespace

std::unique_ptr<ui::Form> MakeSelectLags() { return std::make_unique<SelectLags>(); }

}  // namespace tav::model_forms
