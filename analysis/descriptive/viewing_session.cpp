/*
 * Applies a program's selection settings, now and at each restart, and pulls the chosen values out
 * of the selection store. UsableValues gives one variable and CompleteObservations a matrix of all
 * selected ones, both testing values against the session's missing-value code.
 */
#include "analysis/descriptive/viewing_session.h"

#include "common/program_hooks.h"
#include "common/selection_settings.h"
#include "common/selection_stores.h"
#include "common/session.h"

namespace tav {
namespace {

bool IsMissing(double value) {
  // A code of 0 means that none is set, so zeros in the data count as ordinary values.
  const double code = S().MissingValueCode;
  return code != 0 && value == code;
}

bool CompleteAt(int t) {
  const int k = SelectedVariableCount();
  for (int i = 1; i <= k; ++i)
    if (IsMissing(SelectedDataValue(t, i))) return false;
  return true;
}

}  // namespace

void StartViewingProgram(std::function<void()> setSettings) {
  // Must run before the move below, which leaves setSettings without a usable target.
  setSettings();
  SetRestartDeletesHandOverFiles(false);
  SetRestartHook(std::move(setSettings));
}

void StartViewingProgram(const ViewingSelection& selection, std::function<void()> before) {
  StartViewingProgram([selection, before = std::move(before)] {
    if (before) before();
    SelectionSettings& sel = Sel();
    sel.SelVarMinimum = selection.minimum;
    sel.SelVarMaximum = selection.maximum;
    sel.SelVarTitle = selection.variablesTitle;
    sel.SelVarNextForm = selection.observationsForm;
    sel.SelObsTitle = selection.observationsTitle;
    sel.SelObsNextForm = selection.firstForm;
  });
}

std::vector<double> UsableValues(int j, int first, int last, MissingValueSkip skip) {
  std::vector<double> values;
  // A reversed range such as 5..3 gives -1, which max turns into 0; converted unclamped, it would
  // ask for an enormous size.
  values.reserve(static_cast<std::size_t>(std::max(0, last - first + 1)));
  for (int t = first; t <= last; ++t) {
    const double v = SelectedDataValue(t, j);
    const bool usable = skip == MissingValueSkip::WholeObservation ? CompleteAt(t) : !IsMissing(v);
    if (usable) values.push_back(v);
  }
  return values;
}

Eigen::MatrixXd CompleteObservations(int first, int last) {
  const int k = SelectedVariableCount();
  // The rows are collected first because the matrix needs its row count up front; with none
  // complete it has 0 rows and k columns.
  std::vector<int> rows;
  for (int t = first; t <= last; ++t)
    if (CompleteAt(t)) rows.push_back(t);
  Eigen::MatrixXd x(static_cast<Eigen::Index>(rows.size()), k);
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (int i = 1; i <= k; ++i) x(static_cast<Eigen::Index>(r), i - 1) = SelectedDataValue(rows[r], i);
  return x;
}

}  // namespace tav
