// F2SLS3: the user splits the model's variables into endogenous regressors,
// exogenous regressors and excluded instruments, in three steps of one
// button; the files of the estimation are selections of X.TMP and Z.TMP.
#include <algorithm>
#include <utility>

#include "common/form_display.h"
#include "common/selection_settings.h"
#include "common/session.h"
#include "files/fit_series_files.h"
#include "files/handover_lines.h"
#include "files/variable_file.h"
#include "forms/model_form_support.h"
#include "regression/IVFIT/start_2sls.h"
#include "regression/linear/two_stage_road.h"
#include "text/core/numtext.h"

namespace tav {
namespace {

using model_forms::IsMarked;
using model_forms::ReportUnwritten;
using ui::Control;
using ui::Kind;

std::string Unmarked(const std::string& item) { return IsMarked(item) ? item.substr(2) : item; }

std::vector<std::string> Items(const Control& list) {
  std::vector<std::string> items;
  items.reserve(static_cast<size_t>(std::max(list.listCount(), 0)));
  for (int i = 0; i < list.listCount(); ++i) items.push_back(list.list(i));
  return items;
}

bool Contains(const std::vector<std::string>& items, const std::string& name) {
  return std::find(items.begin(), items.end(), name) != items.end();
}

class F2sls3 : public ui::Form {
 public:
  F2sls3() : Form("F2SLS3") {
    move(-15, 210, 9480, 6510);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 7335, 255);
    Label0->setCaption(" 2SLS Model variables");
    Label1 = &add(Kind::Label, "Label1", 120, 480, 6375, 255);
    Label1->setCaption("Dependent (Y)  variable:");
    Label4 = &add(Kind::Label, "Label4", 120, 720, 9000, 375);
    Label4->setBackColor(kWhite);
    Label4->setBorderStyle(1);
    Label2 = &add(Kind::Label, "Label2", 120, 1200, 9000, 495);
    Label2->setCaption(
        "Double click the endogenous X variables among the variables in the list below. The chosen variables are "
        "indicated by *. The other variables will be used as instruments.");
    Label2->setWordWrap(true);
    List2 = &add(Kind::ListBox, "List2", 120, 1800, 9000, 1635);
    Label3 = &add(Kind::Label, "Label3", 120, 3480, 9015, 615);
    Label3->setCaption("Instrumental variables:");
    Label3->setWordWrap(true);
    List3 = &add(Kind::ListBox, "List3", 120, 4200, 9000, 1185);
    Command3 = &add(Kind::CommandButton, "Command3", 120, 5640, 2532, 372);
    Command3->setCaption("Cancel");
    Command2 = &add(Kind::CommandButton, "Command2", 3360, 5640, 2532, 372);
    Command2->setCaption("Oops");
    Command1 = &add(Kind::CommandButton, "Command1", 6600, 5640, 2532, 372);
    Command1->setCaption("Endogenous variables OK");

    onLoad = [this] { model_forms::Guarded([this] { Load(); }); };
    onActivate = [this] { StyleTitleLabel(*this, *Label0); };
    List2->onDblClick = [this] { MarkEndogenous(); };
    List3->onDblClick = [this] { MarkExcluded(); };
    Command1->onClick = [this] { model_forms::Guarded([this] { Confirm(); }); };
    Command2->onClick = [] { ShowMainForm("F2SLS3"); };
    Command3->onClick = [] { EndModule(); };
  }

 private:
  void Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*List3);
    ApplyListFont(*List2);
    ApplyListFont(*Label4);
    chosen_ = {};
    if (!WriteSessionText(DataFolderFile(kSessionTextFile), Sel().SelectionSummary)) ReportUnwritten(kSessionTextFile);
    const auto y = ReadVariableFile(DataFolderFile(kYFile));
    x_ = ReadVariableFile(DataFolderFile(kXFile)).optional();
    z_ = ReadVariableFile(DataFolderFile(kZFile)).optional();
    // The files written from here on are read by no window of this program
    // (the estimation takes their sets from here): none is kept.
    SetWrittenVariableFileMemory(WrittenFileMemory::kUseKept);
    if (!y || !x_ || !z_ || y->names.empty()) {
      // The model forms wrote these files just before; without them there
      // is nothing to choose from.
      Label0->setCaption(" The model files cannot be read: respecify your model!");
      Command1->setEnabled(false);
      return;
    }
    yName_ = Trimmed(y->names[0]);
    Label4->setCaption(yName_);
    for (const std::string& name : x_->names) List3->addItem(Trimmed(name));
    for (const std::string& name : z_->names)
      if (Trimmed(name) != yName_) List2->addItem(Trimmed(name));
  }

  static std::string Trimmed(const std::string& s) { return std::string(TrimBlanks(s)); }

  void MarkEndogenous() {
    const int i = List2->listIndex();
    if (!List2->enabled() || i < 0 || IsMarked(List2->list(i))) return;
    const std::string name = List2->list(i);
    List2->setList(i, "* " + name);
    for (int j = List3->listCount() - 1; j >= 0; --j)
      if (List3->list(j) == name) List3->removeItem(j);
  }

  void MarkExcluded() {
    const int i = List3->listIndex();
    if (List2->enabled() || !List3->enabled() || i < 0 || IsMarked(List3->list(i))) return;
    List3->setList(i, "* " + List3->list(i));
  }

  void Confirm() {
    setMousePointer(11);
    if (List3->enabled() && !List2->enabled())
      ConfirmExcluded();
    else if (!List3->enabled() && !List2->enabled())
      ConfirmChoice();
    else
      ConfirmEndogenous();
    setMousePointer(0);
  }

  // The kept columns of a file: those whose name the rule keeps, in the
  // file's order; the names are compared trimmed, as the lists hold them.
  // The set written goes on to the estimation window as the file's
  // stand-in: its source was read from a file, so its values and names are
  // those that writing and reading again give back.
  std::optional<SeriesSet> WriteKept(const SeriesSet& source, const char* file,
                                     const std::function<bool(const std::string&)>& keep) {
    SeriesSet kept = KeepSeries(source, [&](const std::string& name) { return keep(Trimmed(name)); });
    if (!WriteVariableFile(DataFolderFile(file), kept)) {
      ReportUnwritten(file);
      return std::nullopt;
    }
    return kept;
  }

  void ConfirmEndogenous() {
    const std::vector<std::string> candidates = Items(*List2);
    std::vector<std::string> marked, unmarked;
    for (const std::string& item : candidates) (IsMarked(item) ? marked : unmarked).push_back(Unmarked(item));
    WriteKept(*z_, kKeptInstrumentFile, [&](const std::string& name) { return Contains(unmarked, name); });
    Label2->setCaption("Endogenous X variables:");
    List2->clear();
    for (const std::string& name : marked) List2->addItem(name);
    List2->setEnabled(false);
    const int m = static_cast<int>(marked.size());
    if (m == 0) {
      Label0->setCaption(" Estimate this model by OLS!");
      StyleTitleLabel(*this, *Label0);
      List3->setEnabled(false);
      Command1->setEnabled(false);
      return;
    }
    const std::vector<std::string> instruments = Items(*List3);
    chosen_.instruments =
        WriteKept(*x_, kIvInstrumentFile, [&](const std::string& name) { return Contains(instruments, name); });
    RefillInXOrder([&](const std::string& name) { return Contains(instruments, name); });
    Label3->setCaption(m == 1 ? "Double click at least one variable to be removed from the list of exogenous X "
                                "variables below. The chosen variables are indicated by *."
                              : "Double click at least" + NumToText(m) +
                                    " variables to be removed from the list of exogenous X variables below. The "
                                    "chosen variables are indicated by *.");
    Command1->setCaption("Exogenous variables OK");
  }

  void ConfirmExcluded() {
    const std::vector<std::string> endogenous = Items(*List2);
    std::vector<std::string> unmarked;
    int r = 0;
    for (const std::string& item : Items(*List3)) {
      if (IsMarked(item))
        ++r;
      else
        unmarked.push_back(item);
    }
    const int m = static_cast<int>(endogenous.size());
    if (r < m) {
      Label3->setCaption("Double click at least" + NumToText(m - r) +
                         " variables more to be removed from the list of exogenous X variables below. The chosen "
                         "variables are indicated by *.");
      return;
    }
    const auto regressor = [&](const std::string& name) {
      return Contains(endogenous, name) || Contains(unmarked, name);
    };
    chosen_.regressors = WriteKept(*x_, kIvRegressorFile, regressor);
    RefillInXOrder(regressor);
    Label3->setCaption("Endogenous and exogenous X variables:");
    List3->setEnabled(false);
    Command1->setCaption("Continue");
  }

  void ConfirmChoice() {
    if (!CopyHandOverFile(DataFolderFile(kKeptInstrumentFile), DataFolderFile(kZFile))) ReportUnwritten(kZFile);
    const std::vector<std::string> endogenous = Items(*List2);
    const std::vector<std::string> regressors = Items(*List3);
    if (!AppendSessionLines(DataFolderFile(kSessionTextFile), EndogenousChoiceLines(endogenous, regressors)))
      ReportUnwritten(kSessionTextFile);
    if (regressors.size() > endogenous.size())
      ShowF2sls5(std::move(chosen_));
    else
      Command1->setEnabled(false);
  }

  void RefillInXOrder(const std::function<bool(const std::string&)>& keep) {
    List3->clear();
    for (const std::string& name : x_->names)
      if (keep(Trimmed(name))) List3->addItem(Trimmed(name));
  }

  std::optional<SeriesSet> x_, z_;
  std::string yName_;
  // The sets written so far, for the estimation window.
  TwoStageChoice chosen_;
  Control *Label0, *Label1, *Label2, *Label3, *Label4, *List2, *List3, *Command1, *Command2, *Command3;
};

}  // namespace

std::unique_ptr<ui::Form> MakeF2sls3() { return std::make_unique<F2sls3>(); }

}  // namespace tav
