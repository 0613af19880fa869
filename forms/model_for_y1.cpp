// ModelForY1: the model summary. Shows the dependent variable and the
// numbered regressors with the degrees of freedom they leave and writes
// MODEL.TMP; Continue writes the estimation hand-over files (X.TMP with
// every regressor, OBS.TMP, the model file) and hands over to the program.
#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/model_session.h"
#include "common/model_settings.h"
#include "common/program_hooks.h"
#include "common/selection_settings.h"
#include "common/selection_stores.h"
#include "common/session.h"
#include "files/handover_lines.h"
#include "files/model_files.h"
#include "files/observation_flags_file.h"
#include "files/variable_file.h"
#include "forms/model_form_support.h"
#include "forms/observation_label.h"
#include "num/regression/model_terms.h"
#include "num/regression/observation_flags.h"
#include "platform/app.h"
#include "text/regression/model_summary_text.h"
#include "text/regression/model_terms_text.h"

namespace tav::model_forms {
namespace {

using ui::Control;
using ui::Kind;

const char* const kModelVariablesTitle = " Model variables";

// The model with its regressors at every observation and the flags of the
// observations, computed once when the form loads.
struct ModelData {
  std::vector<std::string> names;
  Eigen::MatrixXd regressors;
  ObservationFlagsResult flags;
};

ModelData ComputeModelData(const ModelSpec& m) {
  const Eigen::MatrixXd data = SelectedDataMatrix();
  const double code = S().MissingValueCode;
  ModelData d;
  d.names = RegressorNames(m);
  d.regressors = RegressorMatrix(m, data, code);
  // Without a dependent variable (a chain that skipped the Y form) the
  // flags judge the regressors alone.
  Eigen::VectorXd y = Eigen::VectorXd::Zero(data.rows());
  if (!m.y.empty()) y = data.col(m.y[0].position - 1);
  // Regressors count as missing against the code the data set gets as soon
  // as X.TMP holds a lagged value from before the first observation.
  d.flags = ComputeObservationFlags(m, d.regressors, y, EffectiveMissingCode(m, code));
  return d;
}

class ModelForY1 : public ui::Form {
 public:
  ModelForY1() : Form("ModelForY1") {
    move(0, 0, 9480, 6495);
    Label1 = &add(Kind::Label, "Label1", 0, 0, 9495, 375);
    Label1->setCaption(kModelVariablesTitle);
    Text1 = &add(Kind::TextBox, "Text1", 120, 480, 8800, 4455);
    Text1->setMultiLine(true);
    Text1->setLocked(true);
    Text1->setScrollBars(2);
    Check1 = &add(Kind::CheckBox, "Check1", 120, 5040, 6200, 255);
    Check1->setCaption("Display the estimation results in floating point notation");
    Check1->setVisible(false);
    Check2 = &add(Kind::CheckBox, "Check2", 120, 5340, 6200, 255);
    Check2->setCaption("Do not display variance matrices in output");
    Check2->setValue(1);
    Check2->setVisible(false);
    Command1 = &add(Kind::CommandButton, "Command1", 6120, 5640, 1335, 375);
    Command1->setCaption("Cancel");
    Command2 = &add(Kind::CommandButton, "Command2", 7585, 5640, 1335, 375);
    Command2->setCaption("Continue");

    onLoad = [this] { Guarded([this] { SetUpModelSummary(); }); };
    onActivate = [this] {
      if (FirstActivation()) {
        Label1->setCaption(kModelVariablesTitle);
        StyleTitleLabel(*this, *Label1);
      }
    };
    Check1->onClick = [this] {
      if (CurrentModelTraits().displaySwitches) ModelSet().FloatingPointDisplay = Check1->value() == 1 ? 1 : 0;
    };
    Check2->onClick = [this] {
      if (CurrentModelTraits().displaySwitches) ModelSet().NoVarianceMatrices = Check2->value() == 1 ? 1 : 0;
    };
    Command1->onClick = [] { RestartVariableSelection(); };
    Command2->onClick = [this] { Guarded([this] { AcceptModel(); }); };
  }

 private:
  void SetUpModelSummary() {
    const ModelTraits& traits = CurrentModelTraits();
    ModelSettings& set = ModelSet();
    ApplyStandardFontToForm(*this);
    ApplyListFont(*Text1);
    Check2->setVisible(false);
    if (S().LevelSwitches[UserLevel] > 0 && traits.displaySwitches) {
      Check1->setVisible(true);
      Check2->setVisible(true);
      set.NoVarianceMatrices = Check2->value() == 1 ? 1 : 0;
    } else if (S().LevelSwitches[UserLevel] == 0) {
      Check1->setValue(0);
      Check2->setValue(1);
      Check1->setVisible(false);
      Check2->setVisible(false);
      set.NoVarianceMatrices = 1;
    }

    const ModelSpec& m = Model();
    data_ = ComputeModelData(m);
    const ModelWording wording{traits.likelihoodModel, set.InstrumentsMode == 1};
    const int d = DegreesOfFreedom(data_.flags, static_cast<int>(data_.names.size()));
    std::string& modelText = Sel().SelectionSummary;
    if (traits.likelihoodModel) modelText.clear();
    const std::string text = ModelSummaryText(modelText, wording, data_.names, m.polynomials, d);
    Text1->setText(text);
    Command2->setEnabled(Estimable(d));
    modelText = text;
    const std::string yName = m.y.empty() ? std::string() : SelectedVariableName(m.y[0].position);
    const std::vector<std::string> lines = ModelDescriptionLines(wording, yName, data_.names);
    if (!WriteModelDescriptionFile(DataFolderFile(kModelDescriptionFile), lines))
      ReportUnwritten(kModelDescriptionFile);
    AlignRightEdges(*Command2, *Text1);
  }

  void AcceptModel() {
    Command2->setEnabled(false);
    setMousePointer(11);
    const ModelSpec& m = Model();
    WriteRegressorFile();
    WriteObservationFlags(m);
    WriteLinearModelFile();
    const std::string next = ModelSet().FormAfterModelSummary.Resolve();
    if (!next.empty()) {
      ShowFormByName(next);
      return;
    }
    setMousePointer(0);
    if (ModelSet().ContinueAfterModelSummary) ModelSet().ContinueAfterModelSummary(*Text1);
  }

  void WriteRegressorFile() {
    if (!WriteVariableFile(DataFolderFile(kXFile), SeriesSet{data_.names, data_.regressors})) ReportUnwritten(kXFile);
  }

  // A time series with a gap inside the estimation range cannot be
  // estimated: the program ends, and OBS.TMP is not written at all.
  void WriteObservationFlags(const ModelSpec& m) {
    if (data_.flags.gapInRange > 0) {
      const std::string program = ProgramName();
      ShowMessage(
          "For time series data missing values are only allowed at the beginning and end of the series. The "
          "selected time series data contain missing variables in between (as well). Therefore, this module "
          "will be aborted.",
          0, "Module " + program);
      EndModule();
    }
    ObservationFlagsFile file;
    for (int t = 1; t <= m.observations; ++t) file.labels.push_back(ObservationLabel(t));
    file.flags = data_.flags.flags;
    if (!WriteObservationFlagsFile(DataFolderFile(kObservationFlagsFile), file)) ReportUnwritten(kObservationFlagsFile);
  }

  void WriteLinearModelFile() {
    const std::string name = ModelStepFileName(ProgramName(), CurrentModelTraits().modelFileName);
    if (!WriteModelStepList(DataFolderFile(name), LinearModelSteps(static_cast<int>(data_.names.size()))))
      ReportUnwritten(name);
  }

  ModelData data_;
  Control *Label1, *Text1, *Check1, *Check2, *Command1, *Command2;
};

}  // namespace

std::unique_ptr<ui::Form> MakeModelForY1() { return std::make_unique<ModelForY1>(); }

}  // namespace tav::model_forms
