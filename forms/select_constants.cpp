// SelectConstants: the user adds the deterministic regressors (intercept,
// time trend, seasonal dummies) to the model terms chosen so far; Continue
// makes them the model's constant terms and shows the program's next form,
// or refuses the time polynomials when the variables already hold constants.
#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/model_building.h"
#include "common/model_session.h"
#include "common/model_settings.h"
#include "common/program_hooks.h"
#include "common/selection_stores.h"
#include "common/session.h"
#include "forms/constant_items.h"
#include "forms/model_form_support.h"
#include "text/core/numtext.h"
#include "text/regression/model_terms_text.h"

namespace tav::model_forms {
namespace {

using ui::Control;
using ui::Kind;

// list_ holds the state of the choice, and the list box is only a picture of it, refilled after
// each change. The first activation fills list_ with the variable terms, the add buttons edit it
// through Toggle, and Continue hands it to AcceptConstantItems with the number of terms it started
// from.
class SelectConstants : public ui::Form {
 public:
  SelectConstants() : Form("SelectConstants") {
    move(0, 0, 9480, 6495);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9495, 375);
    Label2 = &add(Kind::Label, "Label2", 120, 480, 8800, 255);
    List2 = &add(Kind::ListBox, "List2", 120, 780, 8800, 495);
    Label1 = &add(Kind::Label, "Label1", 120, 1380, 8800, 495);
    Label1->setWordWrap(true);
    List1 = &add(Kind::ListBox, "List1", 120, 1920, 8800, 3555);
    Text3 = &add(Kind::TextBox, "Text3", 120, 5100, 2000, 285);
    Text3->setVisible(false);
    Command1 = &add(Kind::CommandButton, "Command1", 120, 5640, 1695, 375);
    Command1->setCaption(kAddIntercept);
    Command2 = &add(Kind::CommandButton, "Command2", 1920, 5640, 1695, 375);
    Command2->setCaption(kAddTrend);
    Command6 = &add(Kind::CommandButton, "Command6", 3720, 5640, 2295, 375);
    Command6->setCaption(kAddSeasonal);
    Command5 = &add(Kind::CommandButton, "Command5", 6120, 5640, 1335, 375);
    Command5->setCaption("Cancel");
    Command4 = &add(Kind::CommandButton, "Command4", 7585, 5640, 1335, 375);
    Command4->setCaption("Continue");

    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*List1);
      ApplyListFont(*List2);
      AlignRightEdges(*Command4, *List1);
    };
    onActivate = [this] {
      // The setup must run once: it appends the dependent variables to List2 without clearing it,
      // so a second run would list them twice.
      if (FirstActivation()) Guarded([this] { SetUpConstantsForm(); });
    };
    Command1->onClick = [this] { Toggle(ToggleIntercept); };
    Command2->onClick = [this] { Toggle(ToggleTimeTrend); };
    Command6->onClick = [this] { Toggle(ToggleSeasonalDummies); };
    Command4->onClick = [this] { Guarded([this] { AcceptConstantTerms(); }); };
    Command5->onClick = [] { RestartVariableSelection(); };
  }

 private:
  void SetUpConstantsForm() {
    const bool likelihood = CurrentModelTraits().likelihoodModel;
    const bool instruments = ModelSet().InstrumentsMode == 1;
    const Session& s = S();
    Label0->setCaption(" Selection of the X variables and instruments");
    StyleTitleLabel(*this, *Label0);
    if (likelihood) {
      Label0->setCaption(" Select deterministic variables");
      Label1->setCaption("Variables in the maximum likelihood model");
      Label2->setVisible(false);
      List2->setVisible(false);
      // The lower edge is taken before the list moves, so the list grows upwards over the hidden
      // controls and still ends where it did. With the constructor's sizes the edge is 1920 + 3555
      // = 5475, the new top 480 + 495 + 45 = 1020 and the new height 4455.
      const double bottom = List1->top() + List1->height();
      Label1->setTop(Label2->top());
      List1->setTop(Label1->top() + Label1->height() + 45);
      List1->setHeight(bottom - List1->top());
    } else {
      const int ny = IndexCount();
      Label2->setCaption(ny == 1 ? "Dependent (Y) variable:" : "Dependent (Y) variables:");
      for (int i = 1; i <= ny; ++i) List2->addItem(IndexedVariableName(i));
      Label1->setCaption(instruments ? "Independent (X) variables and instruments:" : "Independent (X) variables:");
      Label0->setCaption(instruments ? " Select deterministic X variables and instruments"
                                     : " Select deterministic X variables");
    }
    const std::vector<std::string> terms = VariableTermNames();
    // Counted before any button adds a constant, so at Continue it still tells how many leading
    // items were there from the start.
    variableTerms_ = static_cast<int>(terms.size());
    list_ = {};
    list_.items = terms;
    list_.periodsPerYear = s.PeriodsPerYear;
    list_.trendItem = TrendItemText(DatingOf(Model()));
    preselected_ = FindPreselectedConstants(terms);
    // From here to the preselection checks, buttons are only switched off, never on again, so one
    // condition is enough to bar a constant whatever the later ones say.
    if (s.LevelSwitches[BivariateOnly] == 1 || s.LevelSwitches[MultipleRegression] == 0) {
      Command2->setEnabled(false);
      Command6->setEnabled(false);
    }
    if (s.DataType > 0) {
      // Drops the first 3 and the last 5 characters: an item of 20 characters leaves the 12 from
      // index 3. A change in the item's wording must be matched here.
      Text3->setText(list_.trendItem.substr(3, list_.trendItem.size() - 3 - 5));  // the date alone
      // Data type 1 keeps the trend but not the seasonal dummies; types above 1 may have both, and
      // type 0 or below neither.
      if (s.DataType == 1) Command6->setEnabled(false);
    } else {
      Command2->setEnabled(false);
      Command6->setEnabled(false);
    }
    setMousePointer(0);
    if (preselected_.intercept > 0) Command1->setEnabled(false);
    if (preselected_.trend > 0) Command2->setEnabled(false);
    if (preselected_.seasonal > 0 && s.DataType > 1) Command6->setEnabled(false);
    ShowList();
    // An intercept found among the variables has switched the button off above, so the default
    // does not add a second one.
    if (CurrentModelTraits().interceptByDefault && Command1->enabled()) Toggle(ToggleIntercept);
    // Must follow the default: with the button already off, the line above would not add the
    // intercept. Once it is in, switching the button off keeps the user from taking it out.
    if (CurrentModelTraits().interceptAlways) Command1->setEnabled(false);
    if (Command1->enabled()) Command1->setFocus();
    Command4->setEnabled(List1->listCount() > 0);
  }

  // The press functions know nothing of the form: the captions and the seasonal button's state are
  // copied into list_, press edits list_, and the captions are copied back. The enabled state goes
  // in only. What press returns serves as the seasonal flag of the caption over the list.
  void Toggle(bool (*press)(ConstantItems&)) {
    list_.interceptCaption = Command1->caption();
    list_.trendCaption = Command2->caption();
    list_.seasonalCaption = Command6->caption();
    list_.seasonalEnabled = Command6->enabled();
    const bool seasonal = press(list_);
    Command1->setCaption(list_.interceptCaption);
    Command2->setCaption(list_.trendCaption);
    Command6->setCaption(list_.seasonalCaption);
    ShowList();
    RefreshConstantsCaption(seasonal);
  }

  // Refills the box from list_ and ties Continue to it, so taking out the last item switches
  // Continue off again.
  void ShowList() {
    List1->clear();
    for (const std::string& item : list_.items) List1->addItem(item);
    Command4->setEnabled(List1->listCount() > 0);
  }

  void RefreshConstantsCaption(bool seasonal) {
    // A constant counts whether it was added here (a position from 0 up) or was already among the
    // variables (a preselected value above 0).
    const bool intercept = list_.InterceptPosition() >= 0 || preselected_.intercept > 0;
    const bool trend = list_.TrendPosition() >= 0 || preselected_.trend > 0;
    Label1->setCaption(ConstantsCaption(CurrentModelTraits().likelihoodModel, intercept, trend, seasonal));
  }

  void AcceptConstantTerms() {
    setMousePointer(11);
    // Off at once, so that a second click cannot apply the choice again.
    Command4->setEnabled(false);
    const AcceptedConstants accepted = AcceptConstantItems(list_, variableTerms_);
    ModelSpec& m = Model();
    ApplyConstantChoice(m, accepted.choice);
    // Stored before the next form is chosen, so the constants are kept on either path below.
    KeepModelInStores(m);
    std::string next = ModelSet().FormAfterConstants.Resolve();
    // Compared in upper case, so the spelling of the setting may differ in case. Other next forms
    // are shown even with preselected constants.
    if (UpperCase(next) == "CHEBISHEVPOL" && preselected_.any()) {
      ShowMessage("Since you have selected " + PreselectedPhrase(preselected_) +
                      "in advance, you cannot select Chebyshev time polynomials!",
                  0, "Chebyshev time polynomials");
      // Steps over the polynomial form to the one set to follow it, or to ModelForY1 when none is
      // set.
      next = ModelSet().FormAfterPolynomials.Resolve();
      if (next.empty()) next = "ModelForY1";
    }
    ShowFormByName(next);
  }

  ConstantItems list_;
  int variableTerms_ = 0;
  PreselectedConstants preselected_;
  Control *Label0, *Label2, *List2, *Label1, *List1, *Text3, *Command1, *Command2, *Command6, *Command5, *Command4;
};

}  // namespace

std::unique_ptr<ui::Form> MakeSelectConstants() { return std::make_unique<SelectConstants>(); }

}  // namespace tav::model_forms
