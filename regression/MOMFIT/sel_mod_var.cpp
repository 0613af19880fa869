// SelModVar: the summary of the model's variables (the dependent variables,
// the regressors, which also serve as the candidate instruments) and of the
// observations the model can use: the range without missing values, the
// gaps inside it and the chosen sample fitted into it. Continue keeps the
// fitted sample and shows the form of the system's equations.
#include "common/form_display.h"
#include "common/model_session.h"
#include "common/observation_label.h"
#include "common/program_hooks.h"
#include "common/selection_settings.h"
#include "common/selection_stores.h"
#include "forms/model_form_support.h"
#include "regression/MOMFIT/start_momfit.h"
#include "regression/linear/linear_gmm_road.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"

namespace tav {
namespace {

using model_forms::Guarded;
using ui::Control;
using ui::Kind;

class SelModVar : public ui::Form {
 public:
  SelModVar() : Form("SelModVar") {
    move(0, 0, 9480, 6495);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9495, 375);
    Label0->setCaption(" Variables and observations of the GMM model");
    List1 = &add(Kind::ListBox, "List1", 120, 480, 8800, 4935);
    Command2 = &add(Kind::CommandButton, "Command2", 120, 5640, 1500, 375);
    Command2->setCaption("Back");
    Command1 = &add(Kind::CommandButton, "Command1", 7420, 5640, 1500, 375);
    Command1->setCaption("Continue");
    Command1->setDefault(true);

    onLoad = [this] { Guarded([this] { Form_Load(); }); };
    onActivate = [this] {
      if (FirstActivation()) StyleTitleLabel(*this, *Label0);
    };
    Command1->onClick = [this] { Guarded([this] { Continue(); }); };
    Command2->onClick = [] { RestartVariableSelection(); };
  }

 private:
  void Form_Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*List1);
    AlignRightEdges(*Command1, *List1);
    const SystemData d = CurrentSystemData();
    const int m = IndexCount(), k = RegressorCount();
    List1->addItem(m == 1 ? "Dependent variable:" : "Dependent variables:");
    for (int i = 1; i <= m; ++i)
      List1->addItem((m == 1 ? std::string("Y = ") : "Y(" + Whole(i) + ") = ") + IndexedVariableName(i));
    List1->addItem("");
    List1->addItem("Explanatory and instrumental variables:");
    for (int j = 1; j <= k; ++j) List1->addItem("X(" + Whole(j) + ") = " + RegressorName(j));
    List1->addItem("");
    const int from = FirstModelObservation(d), to = LastModelObservation(d);
    int first = Sel().FirstChosenObs, last = Sel().LastChosenObs;
    const int gaps = ModelGapCount(d, false, first, last);
    const int chosenGaps = ModelGapCount(d, true, first, last);
    fittedFirst_ = first;
    fittedLast_ = last;
    if (from < 1 || to < from) {
      List1->addItem("There are no observations without missing values!");
      Command1->setEnabled(false);
      return;
    }
    List1->addItem("Observations without missing values at the ends: " + Label(from) + " - " + Label(to));
    List1->addItem("Observations with missing values in between: " + Whole(gaps));
    if (last < first) {
      List1->addItem("The chosen observations hold no usable observation!");
      Command1->setEnabled(false);
      return;
    }
    List1->addItem("Chosen observations: " + Label(first) + " - " + Label(last));
    List1->addItem("Effective number of observations: " + Whole(last - first + 1 - chosenGaps));
  }

  static std::string Label(int t) { return Trimmed(ObservationLabel(t)); }

  void Continue() {
    Sel().FirstChosenObs = fittedFirst_;
    Sel().LastChosenObs = fittedLast_;
    ShowFormByName("MOMFIT4");
  }

  Control *Label0, *List1, *Command2, *Command1;
  int fittedFirst_ = 0, fittedLast_ = 0;
};

}  // namespace

std::unique_ptr<ui::Form> MakeSelModVar() { return std::make_unique<SelModVar>(); }

}  // namespace tav
