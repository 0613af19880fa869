// SelVarSurvivalTime of the right-censored program: the user marks the
// duration T and then the censoring dummy C among the selected variables;
// the other selected variables are the covariates. The data of the chosen
// observations are checked (T not negative, C coded 0/1, the covariates
// neither constant nor dependent) and written to TIME.TMP, CENSOR.TMP and
// X.TMP.
#include <set>

#include "common/form_display.h"
#include "common/program_hooks.h"
#include "common/selection_settings.h"
#include "common/selection_stores.h"
#include "common/session.h"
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

class SelVarSurvivalTime : public ui::Form {
 public:
  SelVarSurvivalTime() : Form("SelVarSurvivalTime") {
    move(0, 0, 9390, 6840);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9405, 375);
    Label0->setCaption(" Select the survival time variable");
    Label1 = &add(Kind::Label, "Label1", 120, 480, 9135, 495);
    Label1->setCaption("Double click a variable (the selected variable will be indicated by an asterisk: *)");
    Label1->setWordWrap(true);
    List1 = &add(Kind::ListBox, "List1", 120, 1080, 9135, 4935);
    Text1 = &add(Kind::TextBox, "Text1", 120, 480, 9135, 5535);
    Text1->setMultiLine(true);
    Text1->setScrollBars(3);
    Text1->setLocked(true);
    Text1->setVisible(false);
    Command2 = &add(Kind::CommandButton, "Command2", 120, 6240, 1500, 375);
    Command2->setCaption("Back");
    Command1 = &add(Kind::CommandButton, "Command1", 7755, 6240, 1500, 375);
    Command1->setCaption("O.K.");
    Command3 = &add(Kind::CommandButton, "Command3", 7755, 6240, 1500, 375);
    Command3->setCaption("Continue");
    Command3->setVisible(false);
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*List1);
      ApplyListFont(*Text1);
      Command1->setEnabled(false);
      for (int j = 1; j <= SelectedVariableCount(); ++j) List1->addItem(SelectedVariableName(j));
    };
    onActivate = [this] {
      if (FirstActivation()) StyleTitleLabel(*this, *Label0);
    };
    List1->onDblClick = [this] { Mark(List1->listIndex() + 1); };
    Command1->onClick = [this] { Guarded([this] { Ok(); }); };
    Command2->onClick = [] { RestartVariableSelection(); };
    Command3->onClick = [this] { ShowHazardOptions(in_); };
  }

 private:
  void Mark(int p) {
    if (p < 1 || p == time_) return;
    for (int e = 1; e <= List1->listCount(); ++e)
      if (e != time_ && e != censor_ && IsMarked(List1->list(e - 1)))
        List1->setList(e - 1, Trimmed(List1->list(e - 1).substr(2)));
    List1->setList(p - 1, "* " + List1->list(p - 1));
    pending_ = p;
    Command1->setEnabled(true);
  }

  void Ok() {
    if (pending_ > 0 && time_ < 0) {
      time_ = pending_;
      pending_ = -1;
      Label0->setCaption(" Select the right-censoring dummy variable");
      return;
    }
    if (!(pending_ > 0 && time_ > 0 && censor_ < 0)) {
      pending_ = -1;
      return;
    }
    censor_ = pending_;
    Command1->setEnabled(false);
    Label1->setVisible(false);
    List1->setEnabled(false);
    Check();
  }

  void Check() {
    HazardInputs& h = in_;
    h.rightCensored = true;
    const int a = SelectedVariableCount();
    std::vector<int> cov;
    h.covariateNames.clear();
    for (int j = 1; j <= a; ++j)
      if (j != time_ && j != censor_) {
        cov.push_back(j);
        h.covariateNames.push_back(SelectedVariableName(j));
      }
    const std::vector<int> rows = CompleteChosenObservations();
    const auto n = static_cast<Eigen::Index>(rows.size());
    TakeSurvivalData(h, rows, {time_, censor_}, cov);
    const std::string tName = SelectedVariableName(time_), cName = SelectedVariableName(censor_);
    h.yNames = {tName, cName};
    const bool written = WriteVariableFile(DataFolderFile(kDurationFile), {{tName}, h.Y.col(0)}) &&
                         WriteVariableFile(DataFolderFile(kCensoringFile), {{cName}, h.Y.col(1)}) &&
                         WriteVariableFile(DataFolderFile(kXFile), {h.covariateNames, h.X});
    if (!written) model_forms::ReportUnwritten(std::string(kDurationFile) + ", " + kCensoringFile + ", " + kXFile);
    Label0->setCaption(" Checking the validity of the chosen variables ....");
    if (n == 0) {
      Label0->setCaption(" There are no complete observations in the chosen range!");
      return;
    }
    if (h.Y.col(0).minCoeff() < 0) {
      Label0->setCaption(" Variable " + tName + " takes negative values!");
      return;
    }
    h.zeroDuration = h.Y.col(0).minCoeff() == 0.0;
    const SurvivalDataCheck c = CheckSurvivalData(h.Y.col(1), h.X);
    if (!c.notDummy.empty()) {
      // The dummy is taken as it is coded: shifting it by its minimum would
      // turn data that are all censored into data without any censoring.
      Label0->setCaption(" Variable " + cName + " is not a dummy variable coded 1 (censored) and 0 (not censored)");
      return;
    }
    if (!c.constantCovariates.empty()) {
      Label0->setCaption(" Covariate " + h.covariateNames[static_cast<size_t>(c.constantCovariates.front())] +
                         " is (almost) constant!");
      return;
    }
    if (c.dependent) {
      Label0->setCaption(" The covariates are multicollinear!");
      return;
    }
    h.sessionText = RightCensoredModelDescription(h);
    Text1->setText(h.sessionText);
    List1->setVisible(false);
    Text1->setVisible(true);
    Command1->setVisible(false);
    Command3->setVisible(true);
    Label0->setCaption(" Chosen model variables");
  }

  int time_ = -1, censor_ = -1, pending_ = -1;
  HazardInputs in_;
  Control *Label0, *Label1, *List1, *Text1, *Command2, *Command1, *Command3;
};

}  // namespace

std::unique_ptr<ui::Form> MakeSelVarSurvivalTime() { return std::make_unique<SelVarSurvivalTime>(); }

}  // namespace tav
