// SELFITVar: finds the pair "Missing is zero[Y]" and "Dummy not missing[Y]"
// among the selected variables, gathers the selection into the inputs the
// later forms receive, writes the pair to Y.TMP and hands on to the model
// form.
#include "common/folders.h"
#include "common/form_display.h"
#include "common/program_hooks.h"
#include "common/selection_settings.h"
#include "common/selection_stores.h"
#include "common/session.h"
#include "files/handover_lines.h"
#include "files/variable_file.h"
#include "forms/model_form_support.h"
#include "forms/wallpaper.h"
#include "platform/app.h"
#include "regression/selection/selfit_forms.h"
#include "regression/selection/selfit_road.h"
#include "text/core/numtext.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

// The offer stands only while the frame found a tour and the user has not
// answered "Never" since: the marker is looked at each time, not only when
// the frame loaded.
bool TourOffered() {
  return Frame().TourAvailability > 0 && FileExists(InFolder(S().WorkFolder, ProgramName() + ".NOT")) != 1;
}

class SelfitVar : public ui::Form {
 public:
  SelfitVar() : Form("SELFITVar") {
    move(-15, 195, 9450, 6240);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9450, 255);
    Label0->setCaption(" Dependent variables in the sample selection model");
    List1 = &add(Kind::ListBox, "List1", 120, 480, 9135, 2535);
    List1->setBackColor(kWhite);
    Label1 = &add(Kind::Label, "Label1", 120, 3120, 9135, 2295);
    Label1->setBackColor(kWhite);
    Label1->setForeColor(kTextRed);
    Label1->setBorderStyle(1);
    Label1->setWordWrap(true);
    Command2 = &add(Kind::CommandButton, "Command2", 120, 5640, 1935, 375);
    Command2->setCaption("Back");
    Command3 = &add(Kind::CommandButton, "Command3", 2880, 5640, 3495, 375);
    Command3->setCaption("Take the guided tour");
    Command1 = &add(Kind::CommandButton, "Command1", 7320, 5640, 1935, 375);
    Command1->setCaption("Continue");

    onLoad = [this] { model_forms::Guarded([this] { Load(); }); };
    onActivate = [this] { StyleTitleLabel(*this, *Label0); };
    Command1->onClick = [this] { model_forms::Guarded([this] { Continue(); }); };
    Command2->onClick = [] { RestartVariableSelection(); };
    Command3->onClick = [this] {
      if (!TourOffered()) {
        Command3->setVisible(false);
        return;
      }
      ShowSideForm("GuidedTour");
    };
  }

 private:
  void Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*List1);
    Command1->setEnabled(false);
    Command3->setVisible(false);
    Label1->setCaption(DependentPairExplanation());
    names_.clear();
    for (int j = 1; j <= SelectedVariableCount(); ++j) names_.push_back(SelectedVariableName(j));
    const DependentPair p = FindDependentPair(names_);
    for (size_t k = 0; k < names_.size(); ++k) {
      const int pos = static_cast<int>(k) + 1;
      const bool marked = pos == p.outcome || pos == p.dummy;
      List1->addItem((marked ? "* " : "") + names_[k]);
    }
    pair_ = p;
    if (p.ok) {
      Command1->setEnabled(true);
      return;
    }
    Label1->setCaption(Label1->caption() + p.refusal);
    if (TourOffered()) {
      Command3->setVisible(true);
      Label1->setCaption(std::string(TrimBlanks(Label1->caption())) +
                         " Moreover, I recommend that you take the guided tour first!");
    }
  }

  // The selection and the session are read here, where the choices are
  // gathered, and nowhere after.
  SelfitInputs Gathered() const {
    SelfitInputs in;
    in.names = names_;
    in.outcomePosition = pair_.outcome;
    in.dummyPosition = pair_.dummy;
    in.columns.missingCode = S().MissingValueCode;
    for (int j = 1; j <= SelectedVariableCount(); ++j) {
      const auto col = SelectedDataColumn(j);
      in.columns.columns.emplace_back(col.begin(), col.end());
    }
    const SelectionSettings& sel = Sel();
    in.firstChosen = sel.FirstChosenObs;
    in.lastChosen = sel.LastChosenObs;
    in.firstAvailable = sel.FirstAvailableObs;
    in.lastAvailable = sel.LastAvailableObs;
    return in;
  }

  void Continue() {
    Command1->setEnabled(false);
    setMousePointer(11);
    const SelfitInputs in = Gathered();
    const int n = SelectedObservationCount();
    SeriesSet y;
    y.names = {in.names[static_cast<size_t>(in.outcomePosition - 1)],
               in.names[static_cast<size_t>(in.dummyPosition - 1)]};
    y.values.resize(n, 2);
    for (int t = 1; t <= n; ++t) {
      y.values(t - 1, 0) = in.columns.at(t, in.outcomePosition);
      y.values(t - 1, 1) = in.columns.at(t, in.dummyPosition);
    }
    // ROUTE.TMP is left for the results it describes (written with them).
    if (!WriteVariableFile(DataFolderFile(kYFile), y)) model_forms::ReportUnwritten(kYFile);
    setMousePointer(0);
    ShowSelfitModel(in);
  }

  Control *Label0, *List1, *Label1, *Command1, *Command2, *Command3;
  std::vector<std::string> names_;
  DependentPair pair_;
};

}  // namespace

std::unique_ptr<ui::Form> MakeSelfitVar() { return std::make_unique<SelfitVar>(); }

}  // namespace tav
