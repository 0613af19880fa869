#include "regression/nonlinear/moment_model.h"

#include "common/dataset_files.h"
#include "common/dialogs.h"
#include "common/model_session.h"
#include "common/program_hooks.h"
#include "common/selection_settings.h"
#include "common/selection_stores.h"
#include "common/session.h"
#include "files/handover_lines.h"
#include "files/model_files.h"
#include "files/observation_flags_file.h"
#include "files/variable_file.h"
#include "files/write_failure.h"
#include "forms/observation_availability.h"
#include "num/regression/model_terms.h"
#include "num/regression/observation_flags.h"
#include "regression/nonlinear/nonlinear_mode.h"
#include "regression/nonlinear/nonlinear_program.h"
#include "text/core/numtext.h"
#include "text/regression/model_terms_text.h"

namespace tav {
namespace {

constexpr const char* kHeading = "GMM model variables, including instrumental variables:";

int16_t& KeptDataType() {
  static int16_t type = 0;
  return type;
}

void KeepDataTypeOfDataSet() {
  if (const auto h = ReadDataSetHeader(DataFolderFile("INPUT1.RAN"))) KeptDataType() = h->dataType;
}

std::string LabelPart(int t) {
  const std::string label = InformativeLabel(t);
  return label.empty() ? std::string() : "(=" + label + ")";
}

void AddRange(std::vector<std::string>& lines, const char* which, int first, int last) {
  lines.push_back(std::string("First ") + which + " observation: t =" + NumToText(first) + " " + LabelPart(first));
  lines.push_back(std::string("Last ") + which + " observation: t =" + NumToText(last) + " " + LabelPart(last));
}

// Nothing is estimated on a part of the hand-over files: the selection starts again.
void Unwritten(const std::string& name) {
  ShowMessage(
      "The file " + name + " could not be written in the data folder" + WriteFailureSuffix(DataFolderFile(name)) + ".",
      0, NL().name);
  RestartVariableSelection();
}

}  // namespace

int SavedDataType() { return KeptDataType(); }

void StartMomentProgram() {
  StartNonlinearProgram(NonlinearEstimator::Moments);
  const NonlinearMode& mode = NL();
  SelectionSettings& sel = Sel();
  sel.SelVarTitle = mode.selVarTitle;
  sel.SelVarMinimum = 2;
  sel.SelVarMaximum = -1;
  sel.SelVarNextForm = "SELOBS";
  sel.SelObsTitle = mode.selObsTitle;
  sel.SelObsNextForm.clear();
  sel.ContinueAfterSelection = [] { (void)GuardSelection(PrepareMomentModel); };
  SV().CurrentY = 0;
  SetRestartHook([] { S().DataType = KeptDataType(); });
}

ModuleSetup MomentProgramSetup() {
  ModuleSetup setup = NonlinearProgramSetup(NonlinearEstimator::Moments);
  setup.start = [] { StartMomentProgram(); };
  setup.startInSession = [checkAndClear = setup.startInSession] {
    checkAndClear();
    KeepDataTypeOfDataSet();
  };
  return setup;
}

ModelSpec MomentModelOf(const std::vector<std::string>& selectedNames, int observations, int sampleFirst,
                        int sampleLast) {
  ModelSpec m;
  m.dataType = 0;
  m.observations = observations;
  m.sampleFirst = sampleFirst;
  m.sampleLast = sampleLast;
  bool namedOne = false;
  for (size_t j = 0; j < selectedNames.size(); ++j) {
    const int position = static_cast<int>(j) + 1;
    if (j == 0) m.y = {ModelVariable{position, selectedNames[j], {}}};
    m.x.push_back(ModelVariable{position, selectedNames[j], {}});
    if (TrimBlanks(selectedNames[j]) == "1") namedOne = true;
  }
  if (!namedOne) {
    m.constantChoice.intercept = true;
    m.constants = {ConstantTerm{ConstantKind::Intercept, 0, "1"}};
  }
  return m;
}

std::vector<std::string> MomentModelDescription(const std::vector<std::string>& initialNames) {
  std::vector<std::string> lines = {kHeading};
  for (size_t i = 0; i < initialNames.size(); ++i)
    lines.push_back("X(" + std::to_string(i + 1) + ") = " + initialNames[i]);
  return lines;
}

std::string MomentModelSummary(const std::vector<std::string>& initialNames,
                               const std::vector<std::string>& rangeLines) {
  std::string text = "Nonlinear GMM\r\n";
  for (const std::string& line : MomentModelDescription(initialNames)) text += line + "\r\n";
  text += "\r\n\r\n";
  for (const std::string& line : rangeLines) text += line + "\r\n";
  return text + "\r\n";
}

void PrepareMomentModel() {
  Session& s = S();
  const SelectionSettings& sel = Sel();
  const int16_t dataType = KeptDataType();
  const int k = SelectedVariableCount();
  const int n = SelectedObservationCount();
  std::vector<std::string> selected;
  for (int j = 1; j <= k; ++j) selected.push_back(SelectedVariableName(j));
  ModelSpec model = MomentModelOf(selected, n, sel.FirstChosenObs, sel.LastChosenObs);
  model.firstYear = s.FirstYear;
  model.firstPeriod = s.FirstPeriod;
  model.periodsPerYear = s.PeriodsPerYear;
  Model() = model;
  KeepModelInStores(model);
  const std::vector<std::string> names = RegressorNames(model);

  // The ranges are told under the data set's own type: dated labels for a
  // time series, whose gaps inside the common range refuse it.
  s.DataType = dataType;
  const int t1 = FirstCommonObservation(), t2 = LastCommonObservation();
  std::vector<std::string> ranges;
  AddRange(ranges, "available", t1, t2);
  const int incomplete = IncompleteObservationCount(0);
  if (incomplete > 0) {
    ranges.push_back("Number of missing variables in between: " + NumToText(incomplete));
    if (dataType > 0) {
      ShowMessage(InnerGapMessage(0), 0, "Error in data file");
      RestartVariableSelection();
      return;
    }
  }
  if (sel.FirstChosenObs == t1 && sel.LastChosenObs == t2)
    ranges.emplace_back("= chosen");
  else
    AddRange(ranges, "chosen", sel.FirstChosenObs, sel.LastChosenObs);
  s.DataType = 0;

  const Eigen::MatrixXd data = SelectedDataMatrix();
  const Eigen::MatrixXd regressors = RegressorMatrix(model, data, s.MissingValueCode);
  const Eigen::VectorXd y = data.col(0);
  // The sample flags judge the gaps by the data set's own type.
  ModelSpec judged = model;
  judged.dataType = dataType;
  const ObservationFlagsResult flags = ComputeObservationFlags(judged, regressors, y, s.MissingValueCode);
  if (flags.gapInRange > 0) {
    ShowMessage(
        "For time series data missing values are only allowed at the beginning and end of the series. The selected "
        "time series data contain missing variables in between (as well). Therefore, this module will be aborted.",
        0, "Module " + ProgramFileName());
    EndModule();
  }
  ObservationFlagsFile obs;
  // Observation numbers: a dated series' cross-section label would be its
  // first year counted on, not the number of the observation.
  for (int t = 1; t <= n; ++t) obs.labels.push_back(std::to_string(t));
  obs.flags = flags.flags;

  if (!WriteVariableFile(DataFolderFile(kYFile), SeriesSet{{selected.front()}, y})) {
    Unwritten(kYFile);
    return;
  }
  if (!WriteVariableFile(DataFolderFile(kXFile), SeriesSet{names, regressors})) {
    Unwritten(kXFile);
    return;
  }
  if (!WriteObservationFlagsFile(DataFolderFile(kObservationFlagsFile), obs)) {
    Unwritten(kObservationFlagsFile);
    return;
  }
  if (!WriteModelDescriptionFile(DataFolderFile(kModelDescriptionFile), MomentModelDescription(names))) {
    Unwritten(kModelDescriptionFile);
    return;
  }
  Sel().SelectionSummary = MomentModelSummary(names, ranges);
  OpenModelBuilder();
}

}  // namespace tav
