#pragma once
// SHAPETST's session: what the forms of the ICM test with chosen
// instruments hand on to one another (one value, shared along the chain),
// and the routines every form uses: the session text TMP.TMP, the exit to
// the post-estimation menu and the help document.
#include <Eigen/Core>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/dataset_files.h"
#include "files/variable_file.h"
#include "num/icm/icm_integrals.h"
#include "num/regression/observation_flags.h"
#include "platform/ui.h"

namespace tav {

struct ShapetstSession {
  DataSetHeader header;
  bool timeSeries() const { return header.dataType != 0; }
  // The data set, every variable in data-set order (N x k).
  std::vector<std::string> variableNames;
  Eigen::MatrixXd data;
  std::string dependentName;
  // The estimation sample (third flag of OBS.TMP) and its residuals and
  // derivatives, with the matrices of the estimation effect.
  std::vector<ObservationFlag> flags;
  Eigen::VectorXd residuals;
  Eigen::MatrixXd derivatives;
  IcmEstimationEffect effect;
  // The instruments the user chose, over every observation of the data set
  // (the program's own file), and their bounded values on the sample for
  // the list they were made of.
  SeriesSet instruments;
  std::vector<std::string> boundedFor;
  BoundedInstruments bounded;
  // The choices of the lag, c and weight form and the options form.
  std::vector<int> lags;
  double c = 0;
  IcmWeight weight = IcmWeight::CosSin;
  int64_t exactTimeLimit = 60;  // seconds
  // A test result stands in the session text.
  bool resultsReady = false;
  // The session text as TMP.TMP holds it, lines ended by CR LF.
  std::string text;
};
using ShapetstShared = std::shared_ptr<ShapetstSession>;

inline constexpr const char* kShapetstProgram = "SHAPETST";

std::filesystem::path ShapetstDataFile(const char* name);
// Replaces TMP.TMP by the session text; false when it cannot be written.
bool SaveShapetstText(const ShapetstSession& session);
// The session text extended by the text (which ends in CR LF) and saved.
void AppendShapetstText(ShapetstSession& session, const std::string& text);

// Leaves for the post-estimation menu: after a result the session text is
// appended to OUTPUT.TMP first. Returns only when POSTFIT cannot be started
// (its message shown) or the text cannot be appended: the form stays.
void ExitShapetstToPostfit(ShapetstSession& session);
// Opens SHAPETST.PDF of the main folder; disables the button when it fails.
void OpenShapetstHelp(ui::Form& form, ui::Control& button);

// The instrument names of the list, without the dependent variable.
std::vector<std::string> ShapetstListedInstruments(const ShapetstSession& session);
// The set without its column `name` (the last of that name), or with the
// data set's variable `name` (the last of that name) as its last column.
SeriesSet WithoutInstrument(const SeriesSet& set, const std::string& name);
SeriesSet WithInstrument(const SeriesSet& set, const std::vector<std::string>& variableNames,
                         const Eigen::MatrixXd& data, const std::string& name);
// The instruments' rows of the estimation sample, bounded: kept in the
// session for the list it was made of. False with a message when a value of
// the sample is missing or not a finite number.
bool BoundShapetstInstruments(ShapetstSession& session);

}  // namespace tav
