// ICMStart: CATFIT's hand-over files read into the run, the model
// described, and the way every form of the program leaves.
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/browser.h"
#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/module_start.h"
#include "common/read_failure.h"
#include "common/session.h"
#include "files/discrete_choice_files.h"
#include "files/estimation_handover.h"
#include "files/fit_series_files.h"
#include "files/handover_lines.h"
#include "files/variable_file.h"
#include "files/write_failure.h"
#include "icm/SHAPECAT/shapecat_forms.h"
#include "num/icm/sicm_test.h"
#include "platform/ui.h"
#include "text/core/numtext.h"
#include "text/core/output_text.h"
#include "text/core/text_lines.h"
#include "text/icm/sicm_text.h"

namespace tav {
namespace {

namespace fs = std::filesystem;
using ui::Control;
using ui::Kind;

// Why the test cannot start on an input that could not be read: the file
// and what is wrong with it, as the other post-estimation programs say it.
std::string UnreadInput(const ReadFailure& failure) {
  const char* lead = failure.missing() ? "Tavolin is unable to conduct the SICM test due to missing input files!"
                                       : "Tavolin is unable to conduct the SICM test due to a damaged input file!";
  return lead + std::string(kCrLf) + HandOverFileRefusal(failure);
}

// What stops the test before it starts: a file that is missing or cannot be
// read, or files that do not fit one another (said in the start form's text).
std::string ReadShapecatInputs(ShapecatRun& run) {
  const auto model = ReadIcmDiscreteModel(DataFolderFile(kIcmDiscreteModelFile));
  if (!model) return UnreadInput(model.failure());
  const auto wald = ReadWaldInputs(DataFolderFile(kWaldFileName));
  if (!wald) return UnreadInput(wald.failure());
  run.type = model->model;
  run.m = model->m;
  run.supported = DiscreteModelFromName(run.type, run.model) && IsSicmModel(run.model);
  run.n = wald->n;
  run.k = wald->k();
  run.b0 = wald->estimates;
  const auto y = ReadVariableFile(DataFolderFile(kYFile));
  if (!y) return UnreadInput(y.failure());
  const auto x = ReadVariableFile(DataFolderFile(kXFile));
  if (!x) return UnreadInput(x.failure());
  const std::string unfit = "The hand-over files of the estimated model do not fit one another: ";
  if (y->values.cols() != 1 || y->values.rows() != run.n)
    return unfit + "Y.TMP does not hold one variable of " + std::string(TrimBlanks(NumToText(run.n))) +
           " observations.";
  if (x->values.rows() != run.n || x->values.cols() != run.k)
    return unfit + "X.TMP does not hold the " + std::string(TrimBlanks(NumToText(run.k))) +
           " covariates of the estimates over the observations of the estimation.";
  double lo = 0, hi = 0;
  for (Eigen::Index t = 0; t < run.n; ++t) {
    const double v = y->values(t, 0);
    if (v != std::nearbyint(v) || std::fabs(v) > 1e9) return unfit + "Y.TMP holds a value that is no count.";
    if (t == 0 || v < lo) lo = v;
    if (t == 0 || v > hi) hi = v;
  }
  const auto minimum = static_cast<long>(lo);
  run.yName = ShiftedVariableName(y->names[0], minimum);
  run.y = y->values.col(0).array() - lo;
  run.yMax = static_cast<int>(hi - lo);
  // The shifted variable is the program's own copy of Y.TMP.
  bool written = false;
  if (minimum == 0) {
    std::error_code ec;
    written =
        fs::copy_file(DataFolderFile(kYFile), DataFolderFile(kShiftedYFile), fs::copy_options::overwrite_existing, ec);
    NoteWriteOutcome(DataFolderFile(kShiftedYFile), written, ec.message());
  } else {
    written = WriteVariableFile(DataFolderFile(kShiftedYFile), SeriesSet{{run.yName}, run.y});
  }
  if (!written)
    return "The shifted dependent variable could not be written to TAVOLIN.DAT/YCATFIT.TMP" +
           WriteFailureSuffix(DataFolderFile(kShiftedYFile)) + ".";
  run.xNames = x->names;
  run.X = x->values;
  if (run.supported && run.model == DiscreteModel::BinomialLogit && run.yMax < 1)
    return "The binomial logit model needs at least two values of Y.";
  return {};
}

class IcmStart : public ui::Form {
 public:
  IcmStart() : Form("ICMStart"), run_(std::make_shared<ShapecatRun>()) {
    move(0, 0, 9480, 6690);
    setFontBold(true);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9480, 375);
    Label0->setCaption(" Vanter-Halvic  SICM test of the correctness of conditional distribution specifications");
    Text1 = &add(Kind::TextBox, "Text1", 120, 480, 9120, 5280);
    Text1->setMultiLine(true);
    Text1->setScrollBars(2);
    Text1->setLocked(true);
    Command2 = &add(Kind::CommandButton, "Command2", 120, 5940, 1455, 495);
    Command2->setCaption("Cancel");
    Command3 = &add(Kind::CommandButton, "Command3", 3300, 5940, 2895, 495);
    Command3->setCaption("Read the paper (online only)");
    Command1 = &add(Kind::CommandButton, "Command1", 7785, 5940, 1455, 495);
    Command1->setCaption("Start SICM test");
    Command1->onClick = [this] { ShowShapecatInstruments(run_); };
    Command2->onClick = [this] { LeaveShapecat(*run_); };
    Command3->onClick = [this] { ReadPaper(); };
    onLoad = [this] { Form_Load(); };
    onActivate = [this] { Form_Activate(); };
  }

 private:
  void Form_Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*Text1);
    paper_ = SicmPaperAddress(HomeAddress());
    const std::string refusal = ReadShapecatInputs(*run_);
    if (!refusal.empty()) {
      Text1->setText(refusal);
      run_->resultsPending = false;
      Command1->setVisible(false);
      return;
    }
    SicmModelTexts t;
    t.type = run_->type;
    t.yName = run_->yName;
    t.m = run_->model == DiscreteModel::BinomialLogit ? run_->yMax : run_->m;
    t.k = run_->k;
    t.xNames = run_->xNames;
    t.paperAddress = paper_;
    t.supported = run_->supported;
    run_->report = SicmModelDescription(t);
    WrapText(run_->report, 70);
    Text1->setText(run_->report);
    if (!run_->supported) Command1->setVisible(false);
  }

  void Form_Activate() {
    if (FirstActivation()) StyleTitleLabel(*this, *Label0);
  }

  void ReadPaper() {
    Command3->setEnabled(false);
    if (!IsWebAddress(paper_)) {
      ShowMessage("The address of the paper, " + paper_ +
                      ", is not a web address. The home address of Tavolin is the first line of the file URLNWT.TXT "
                      "in its main folder.",
                  0, "Oops");
      return;
    }
    // A failure has been told by the browser's own message.
    OpenWithBrowser(this, paper_);
  }

  ShapecatRunPtr run_;
  Control *Label0, *Text1, *Command1, *Command2, *Command3;
  std::string paper_;
};

}  // namespace

bool LeaveShapecat(const ShapecatRun& run) {
  if (run.resultsPending) {
    std::vector<std::string> lines{""};
    for (std::string& line : SplitResultLines(run.report)) lines.push_back(std::move(line));
    if (!AppendSessionLines(DataFolderFile(kSessionTextFile), lines)) {
      ShowMessage("The results could not be appended to TAVOLIN.DAT/OUTPUT.TMP. They are still shown here.", 0,
                  ProgramName());
      return false;
    }
  }
  return StartModule("POSTFIT");
}

void RegisterShapecatForms() {
  ui::RegisterForm("ICMSTART", [] { return std::make_unique<IcmStart>(); });
}

void StartShapecat() { S().ReturnModule = "POSTFIT"; }

}  // namespace tav
