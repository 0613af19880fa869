// F2SLS5: the two-stage least-squares estimation, run as the window loads,
// and its results; Continue hands over to the post-estimation menu, Cancel
// keeps the session text in the output text and returns to the main program.
#include <utility>

#include "common/folders.h"
#include "common/form_display.h"
#include "common/module_start.h"
#include "common/session.h"
#include "common/session_header.h"
#include "files/codepage.h"
#include "files/estimation_handover.h"
#include "files/fit_series_files.h"
#include "files/handover_lines.h"
#include "files/variable_file.h"
#include "forms/model_form_support.h"
#include "forms/unappended_text.h"
#include "regression/IVFIT/start_2sls.h"
#include "regression/linear/two_stage_road.h"

namespace tav {
namespace {

using model_forms::ReportUnwritten;
using ui::Control;
using ui::Kind;

class F2sls5 : public ui::Form {
 public:
  explicit F2sls5(TwoStageChoice chosen) : Form("F2SLS5"), chosen_(std::move(chosen)) {
    move(0, 240, 9480, 6465);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 7215, 255);
    Label0->setCaption(" Two-stage least squares estimation results");
    Text1 = &add(Kind::TextBox, "Text1", 120, 480, 9000, 5055);
    Text1->setMultiLine(true);
    Text1->setLocked(true);
    Text1->setScrollBars(3);
    Command2 = &add(Kind::CommandButton, "Command2", 120, 5640, 2535, 375);
    Command2->setCaption("Cancel");
    Command1 = &add(Kind::CommandButton, "Command1", 6600, 5640, 2535, 375);
    Command1->setCaption("Continue");

    onLoad = [this] { model_forms::Guarded([this] { Estimate(); }); };
    onActivate = [this] { StyleTitleLabel(*this, *Label0); };
    Command1->onClick = [this] { ContinueToMenu(); };
    Command2->onClick = [this] { CancelToMain(); };
  }

 private:
  void Estimate() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*Text1);
    Text1->setText("");
    Text1->setVisible(false);
    Command1->setVisible(false);
    Command2->setVisible(false);
    const std::vector<std::string> session =
        ReadSessionLines(DataFolderFile(kSessionTextFile)).value_or(std::vector<std::string>{});
    const std::optional<TwoStageFiles> files =
        ReadTwoStageFiles(std::string(kDataFolder), chosen_.regressors ? &*chosen_.regressors : nullptr,
                          chosen_.instruments ? &*chosen_.instruments : nullptr);
    if (!files) {
      Text1->setText("The model files in TAVOLIN.DAT cannot be read.\r\nRespecify your model!\r\n");
      Failed();
      return;
    }
    const TwoStageSession result = RunTwoStageLeastSquares(*files, S().DataType > 0, session);
    Text1->setText(result.text);
    if (!result.estimated) {
      Failed();
      return;
    }
    for (const std::string& name : WriteTwoStageResults(kDataFolder, *files, result, S().MissingValueCode))
      ReportUnwritten(name);
    show();
    Text1->setVisible(true);
    Command2->setVisible(true);
    Command1->setVisible(true);
    Command1->setFocus();
    setMousePointer(0);
  }

  void Failed() {
    Text1->setVisible(true);
    show();
    setMousePointer(0);
    Command2->setVisible(true);
  }

  void ContinueToMenu() {
    setMousePointer(11);
    const std::vector<std::string> unwritten = WriteTwoStageRoute(kDataFolder);
    for (const std::string& name : unwritten) ReportUnwritten(name);
    if (unwritten.empty()) StartModule("POSTFIT");
    // Still here: the post-estimation menu is missing (its message has
    // been shown) or has nothing to work on; Cancel leads back to the main
    // program.
    setMousePointer(0);
  }

  void CancelToMain() {
    setMousePointer(11);
    // Appended in one piece, never by rewriting the output text: a failure
    // leaves it as it was and keeps the session text for the next append.
    std::string bytes = "\r\n";
    if (const auto session = ReadSessionLines(DataFolderFile(kSessionTextFile)))
      for (const std::string& line : *session) bytes += Utf8ToCp1252(line) + "\r\n";
    const OutputAppend appended = AppendOutputText(std::filesystem::path(S().StartFolder) / OutputTextPath(), bytes);
    SayUnappendedText(appended, "The text", "Module " + ProgramName());
    EndModule();
  }

  Control *Label0, *Text1, *Command1, *Command2;
  TwoStageChoice chosen_;
};

}  // namespace

void ShowF2sls5(TwoStageChoice chosen) {
  ShowMainForm("F2SLS5", [chosen = std::move(chosen)] { return std::make_unique<F2sls5>(chosen); });
}

}  // namespace tav
