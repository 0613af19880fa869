#pragma once
// What every generator window of MOCKGEN shares: the menu ARTDATA0, the
// registry of the program's forms, the staging of a generated data set in
// the work folder, and the two ends of a run: "Done" hands the staged data
// set to the installation (StartupDir), "Cancel" goes back to the menu with
// the start-up folder of program start and nothing staged.
#include <cstdint>
#include <string>
#include <vector>

#include "files/generator_files.h"  // kGeneratorModelTextFile, the model text a window builds step by step
#include "platform/ui.h"

namespace tav {

// The installation forms, ARTDATA0 and the generator windows.
void RegisterGeneratorForms();
// Makes the installation's Cancel come back to the menu.
void SetGeneratorRestart();

// A generated data set: k variables of n observations, variable j's
// observation i at values[j * n + i], and the model text as its comment.
struct GeneratedDataSet {
  int n = 0;
  int k = 0;
  std::vector<double> values;
  std::vector<std::string> names;
  int16_t dataType = 0;  // 0 cross-section, 1 annual time series
  std::string modelText;
};

// Lines appended to the model text (kGeneratorModelTextFile in the work
// folder), each ended by CR LF; fresh begins the file anew.
void AppendModelTextLines(const std::vector<std::string>& lines, bool fresh = false);
// The model text read back, its lines joined by CR LF with none after the
// last, and the file deleted: the comment of the data set about to be staged.
std::string TakeModelText();
// The length of the model text so far, and the text cut back to such a
// length: a step taken again after a design that gave no data is not
// described twice.
std::uintmax_t ModelTextLength();
void CutModelText(std::uintmax_t length);

// "Y", then "X" for one regressor, else "X(1)".."X(m)".
std::vector<std::string> RegressionVariableNames(int m);

// Stages the data set as INPUT1.RAN and INPUT2.RAN through the suite's
// writer (missing-value code 0, first year 1, period 0, one period a year),
// the form disabled and the label showing the progress meanwhile. False
// after a message saying why; the data set staged before is then unchanged.
bool StageGeneratedDataSet(ui::Form& form, ui::Control& progressLabel, const GeneratedDataSet& data);

// The generator's own work files deleted: ART*.??? (its model text and
// design state among them) and the matrix and panel scratch files. Files
// other programs keep in the work folder are left alone.
void CleanGeneratorFiles();

// "Done": clean-up, then StartupDir installs the staged data set.
void FinishGeneratorRun();
// "Cancel": clean-up, the staged data set dropped, the start-up folder of
// program start restored, the menu shown again.
void CancelGeneratorRun();

// A window that is not there yet: its title and one button back to the menu.
std::unique_ptr<ui::Form> MakeWindowNotBuilt(const std::string& name, const std::string& title);

}  // namespace tav
