#include "regression/POSTFIT/item_actions.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/browser.h"
#include "common/dataset_rewrite.h"
#include "common/dialogs.h"
#include "common/folders.h"
#include "common/form_display.h"
#include "common/module_start.h"
#include "common/session.h"
#include "files/fit_series_files.h"
#include "files/output_text_file.h"
#include "files/viewer_handover.h"
#include "forms/model_form_support.h"
#include "platform/files.h"
#include "platform/process.h"
#include "regression/POSTFIT/fpostfit.h"
#include "regression/POSTFIT/menu_inputs.h"
#include "regression/POSTFIT/postfit_state.h"
#include "regression/postfit/postfit_windows.h"
#include "regression/postfit/series_writeback.h"
#include "regression/postfit/session_text.h"

namespace tav::postfit {
namespace {

// The note's lines as the session text holds them; its last line end goes.
std::vector<std::string> SplitNoteLines(std::string note) {
  if (note.size() >= 2 && note.compare(note.size() - 2, 2, "\r\n") == 0) note.resize(note.size() - 2);
  std::vector<std::string> lines;
  for (size_t start = 0;;) {
    const size_t end = note.find("\r\n", start);
    lines.push_back(note.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return lines;
    start = end + 2;
  }
}

void StartCurveViewer(FPostfit& f, const char* item, const char* curveFile) {
  // The viewer finds nothing to show without its hand-over file.
  if (!WriteCurveViewHandOver(DataFile(kCurveViewFile), std::string(kDataFolderName) + "\\" + curveFile,
                              "POSTFIT.EXE")) {
    model_forms::ReportUnwritten(kCurveViewFile);
    return;
  }
  if (!StartModule("CURVEVIEW")) f.menu().enable(item, false);
}

void WriteSeries(FPostfit& f, SeriesKind kind, const char* item) {
  f.refresh();
  f.setMousePointer(11);
  f.setEnabled(false);
  f.menu().enable(item, false);
  const WriteBackResult r = WriteSeriesToDataSet(kind, DataFolder(), S().WorkFolder);
  f.setEnabled(true);
  f.setMousePointer(0);
  if (r.status == WriteBackStatus::DataSetUnreadable) {
    ShowMessage("Error encountered while reading file " + r.failedFile, 0, "Tavolin module " + ProgramName());
    EndModule();
  }
  if (r.status == WriteBackStatus::HandOverUnusable || r.status == WriteBackStatus::NotWritten) {
    ShowMessage(r.message, 0, "Tavolin module " + ProgramName());
    return;
  }
  if (r.status == WriteBackStatus::Pending) ShowMessage(r.message, 0, "Tavolin module " + ProgramName());
  ReportCsvCopyNotice(r.notice);
  // The note goes at the end of the session text and of the text box. The
  // session text is the session's own lines, never the text box, which may
  // show only its last part under the notice of what did not fit.
  const std::string note = WriteBackNote(kind, r.names);
  f.AppendNote(note);
  if (!AppendSessionLines(DataFile(kSessionTextFile), SplitNoteLines(note)))
    ShowMessage("The note of this write could not be added to the session text TAVOLIN.DAT/OUTPUT.TMP:\r\n" + note, 0,
                "Tavolin module " + ProgramName());
  f.menu()[item].visible = false;
  if (kind == SeriesKind::Residuals) P().residualsWritten = true;
  if (kind == SeriesKind::GarchVariances) P().garchVariancesWritten = true;
}

void StartIcmTest(FPostfit& f) {
  f.refresh();
  f.setMousePointer(11);
  f.menu().enable("OptionCommand5", false);
  const std::string& R = P().route;
  // A discrete model goes to its own test when that applies; when its
  // program is missing, to the test of the data type below.
  if (R == "CATFIT" && IcmDiscreteAvailable(GatherAvailabilityInputs())) StartModule("SHAPECAT");
  if (R == "MEDIAN" || R == "QUANTILE")
    StartModule("SHAPEMED");
  else
    StartModule(P().header.dataType != 0 ? "SHAPESER" : "SHAPEIND");
  f.setMousePointer(0);
}

}  // namespace

void RunMenuItemByCaption(FPostfit& f) {
  const std::string item = f.menu().ItemForCaption(P().chosenCaption);
  if (item.empty()) return;
  static const std::map<std::string, const char*> kWindows = {
      {"OptionCommand2", kWaldTestForm},    {"OptionKVB", kKvbTestForm},      {"OptionCommand4", "SForc1"},
      {"ManualForec", kManualForecastForm}, {"OptionCommand7", "ARCHTEST"},   {"OptionCommand9", "Density"},
      {"OptionCommand11", "FPlotFit"},      {"OptionCommand12", "FPlotTrend"}};
  if (const auto w = kWindows.find(item); w != kWindows.end()) {
    ShowMainForm(w->second);
    return;
  }
  for (const CurveItem& c : kCurveItems)
    if (item == c.item) return StartCurveViewer(f, c.item, c.file);
  if (item == "OptionCommand1") return WriteSeries(f, SeriesKind::Residuals, "OptionCommand1");
  if (item == "OptionCommand0") return WriteSeries(f, SeriesKind::GarchVariances, "OptionCommand0");
  if (item == "WriteProb") return WriteSeries(f, SeriesKind::Probabilities, "WriteProb");
  if (item == "OptionCommand3") {
    if (!StartModule("BOXPOST")) f.menu().enable("OptionCommand3", false);
    return;
  }
  if (item == "OptionCommand10") {
    if (!StartModule("VOLPOST")) f.menu().enable("OptionCommand10", false);
    return;
  }
  if (item == "OptionCommand5") return StartIcmTest(f);
  if (item == "ShowPictures") {
    if (!WriteImageViewReturn(DataFile(kImageViewReturnFile), "POSTFIT.EXE")) {
      model_forms::ReportUnwritten(kImageViewReturnFile);
      return;
    }
    if (!StartModule("IMGSHOW")) f.menu().enable("ShowPictures", false);
    return;
  }
  if (item == "ShowOutputFile") {
    ShowInTextEditor(DataFile(kOutputTextFile));
    return;
  }
  if (item == "InfCrit") {
    OpenWithBrowser(&f, ui::JoinPath(S().MainFolder, "INFCRIT.PDF"));
    return;
  }
}

}  // namespace tav::postfit
