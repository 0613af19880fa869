/*
 * Keeps the session's text in step with its file, leads the user out of the test and prepares the
 * instruments. Text grows in memory and is written out whole after each addition; on leaving with
 * a result, the saved lines are appended to the main output before POSTFIT starts. The instrument
 * list is edited by building new sets, never in place. BoundShapetstInstruments then cuts the list
 * to the estimation sample and must succeed before the choice of lags and c, because later forms
 * read its values from the session.
 */
#include "icm/shapetst/shapetst_session.h"

#include "common/browser.h"
#include "common/dialogs.h"
#include "common/folders.h"
#include "common/module_start.h"
#include "common/session.h"
#include "files/fit_series_files.h"
#include "files/icm_test_files.h"
#include "files/write_failure.h"
#include "text/core/text_lines.h"

namespace tav {

std::filesystem::path ShapetstDataFile(const char* name) { return std::filesystem::path(kDataFolder) / name; }

bool SaveShapetstText(const ShapetstSession& session) {
  return WriteSessionText(ShapetstDataFile(kIcmSessionTextFile), session.text);
}

void AppendShapetstText(ShapetstSession& session, const std::string& text) {
  // The text is extended before the write is tried, so a failed write loses nothing, and the next
  // addition writes the whole text again.
  session.text += text;
  if (!SaveShapetstText(session))
    ShowMessage("TAVOLIN.DAT/TMP.TMP could not be written" + WriteFailureSuffix(ShapetstDataFile(kIcmSessionTextFile)) +
                    ". The session text stays in this window.",
                0, kShapetstProgram);
}

void ExitShapetstToPostfit(ShapetstSession& session) {
  if (session.resultsReady) {
    // The lines come from the saved file, not from session.text. If reading or appending fails,
    // resultsReady stays true and the user can try to leave again.
    const auto lines = ReadSessionLines(ShapetstDataFile(kIcmSessionTextFile));
    if (!lines || !AppendSessionLines(ShapetstDataFile(kSessionTextFile), *lines)) {
      ShowMessage("The results could not be appended to TAVOLIN.DAT/OUTPUT.TMP. They are still shown here.", 0,
                  kShapetstProgram);
      return;
    }
    // Appended once: a second try after POSTFIT failed to start must not repeat them.
    session.resultsReady = false;
  }
  // Without an estimation's session text the menu could only refuse to
  // start: the user goes back to the main program, where the test started.
  if (FileExists(ShapetstDataFile(kSessionTextFile).string()) == 0) EndModule();
  (void)StartModule("POSTFIT");
}

void OpenShapetstHelp(ui::Form& form, ui::Control& button) {
  AroundOpen around;
  // The callback holds a reference to the button, which must therefore still exist when the
  // callback runs.
  around.ended = [&button](bool shown) {
    if (!shown) button.setEnabled(false);
  };
  OpenWithBrowser(&form, InFolder(S().MainFolder, "SHAPETST.PDF"), std::move(around));
}

std::vector<std::string> ShapetstListedInstruments(const ShapetstSession& session) {
  std::vector<std::string> names;
  for (const std::string& name : session.instruments.names)
    if (name != session.dependentName) names.push_back(name);
  return names;
}

SeriesSet WithoutInstrument(const SeriesSet& set, const std::string& name) {
  int r = -1;
  for (int j = 0; j < static_cast<int>(set.names.size()); ++j)
    if (set.names[static_cast<std::size_t>(j)] == name) r = j;
  // An unknown name, such as the empty one MarkedName gives when nothing is marked, returns the
  // set unchanged.
  if (r < 0) return set;
  SeriesSet out;
  const Eigen::Index m = set.values.cols();
  out.values.resize(set.values.rows(), m - 1);
  // j walks the old columns and k the new ones. Dropping column 1 of three copies 0 to 0 and 2 to
  // 1.
  for (Eigen::Index j = 0, k = 0; j < m; ++j) {
    if (j == r) continue;
    out.names.push_back(set.names[static_cast<std::size_t>(j)]);
    out.values.col(k++) = set.values.col(j);
  }
  return out;
}

SeriesSet WithInstrument(const SeriesSet& set, const std::vector<std::string>& variableNames,
                         const Eigen::MatrixXd& data, const std::string& name) {
  int v = -1;
  for (int j = 0; j < static_cast<int>(variableNames.size()); ++j)
    if (variableNames[static_cast<std::size_t>(j)] == name) v = j;
  if (v < 0) return set;
  SeriesSet out = set;
  out.names.push_back(name);
  // A list emptied of every column still spans the data set's observations.
  out.values.resize(data.rows(), set.values.cols() + 1);
  // resize does not keep the old values, so they are copied from set again. Both matrices must
  // have one row per observation.
  if (set.values.cols() > 0) out.values.leftCols(set.values.cols()) = set.values;
  out.values.col(set.values.cols()) = data.col(v);
  return out;
}

bool BoundShapetstInstruments(ShapetstSession& session) {
  // The bounded values are reused only for the same names in the same order.
  if (session.boundedFor == session.instruments.names && session.bounded.status == NumericStatus::Success) return true;
  const Eigen::MatrixXd& z = session.instruments.values;
  Eigen::MatrixXd rows(static_cast<Eigen::Index>(session.residuals.size()), z.cols());
  Eigen::Index r = 0;
  for (Eigen::Index t = 0; t < z.rows() && t < static_cast<Eigen::Index>(session.flags.size()); ++t)
    if (session.flags[static_cast<std::size_t>(t)].c == 1 && r < rows.rows()) rows.row(r++) = z.row(t);
  // A missing code of 0 means that none is defined, so zeros in the data count as ordinary values.
  const bool missing = session.header.missingCode != 0 && (rows.array() == session.header.missingCode).any();
  BoundedInstruments b;
  // Bounding needs one flagged observation for each residual; with fewer, some rows would be
  // unfilled.
  if (r == rows.rows() && !missing) b = BoundIcmInstruments(rows);
  if (b.status != NumericStatus::Success) {
    ShowMessage("An instrument has a missing value in the estimation sample. Remove it from the list.", 0,
                kShapetstProgram);
    return false;
  }
  session.bounded = std::move(b);
  session.boundedFor = session.instruments.names;
  return true;
}

}  // namespace tav
