// MOMFIT4: the system of equations. Every equation starts with all
// regressors; the user excludes coefficients (zero restrictions), then
// groups coefficients that share a parameter; "Done" gives every other
// coefficient a parameter of its own and writes the parameter map, and
// "Continue" hands the system to the instrument form and writes the
// coefficient lines, the number of common parameters and the model's lines.
#include "common/form_display.h"
#include "common/model_session.h"
#include "common/selection_stores.h"
#include "common/session.h"
#include "files/handover_lines.h"
#include "files/linear_gmm_files.h"
#include "files/momfit_files.h"
#include "forms/model_form_support.h"
#include "platform/app.h"
#include "regression/MOMFIT/start_momfit.h"
#include "regression/linear/linear_gmm_equations.h"
#include "text/core/text_cells.h"

namespace tav {
namespace {

using model_forms::Guarded;
using model_forms::ReportUnwritten;
using ui::Control;
using ui::Kind;

const char* const kFirstInstruction =
    "Double click the X variables to be EXCLUDED  from the model, and click the 'Zeros OK' button when done. The "
    "excluded variables may still serve as instrumental variables in a GMM model.";

class Momfit4 : public ui::Form {
 public:
  Momfit4() : Form("MOMFIT4") {
    move(0, 0, 9480, 6495);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9495, 375);
    Label0->setCaption(" Specification of the GMM model");
    Label1 = &add(Kind::Label, "Label1", 120, 480, 4000, 255);
    Label1->setCaption("Y-variables:");
    List1 = &add(Kind::ListBox, "List1", 120, 735, 8800, 870);
    Label2 = &add(Kind::Label, "Label2", 120, 1680, 6000, 255);
    Label2->setCaption("X-variables:");
    List2 = &add(Kind::ListBox, "List2", 120, 1935, 8800, 2550);
    Label3 = &add(Kind::Label, "Label3", 120, 4560, 8800, 975);
    Label3->setCaption(kFirstInstruction);
    model_forms::StyleNote(*Label3);
    Command1 = &add(Kind::CommandButton, "Command1", 120, 5640, 1500, 375);
    Command1->setCaption("Cancel");
    Command2 = &add(Kind::CommandButton, "Command2", 1800, 5640, 1500, 375);
    Command2->setCaption("Oops!");
    Command3 = &add(Kind::CommandButton, "Command3", 4980, 5640, 1500, 375);
    Command3->setCaption("Zeros OK");
    Command5 = &add(Kind::CommandButton, "Command5", 4980, 5640, 1500, 375);
    Command5->setCaption("Next b(.)");
    Command4 = &add(Kind::CommandButton, "Command4", 7420, 5640, 1500, 375);
    Command4->setCaption("Done");

    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*List1);
      ApplyListFont(*List2);
    };
    onActivate = [this] {
      if (FirstActivation()) Guarded([this] { ListEquationVariables(); });
    };
    List2->onDblClick = [this] { LineDoubleClicked(); };
    Command1->onClick = [] { EndModule(); };
    Command2->onClick = [] { ui::Post([] { ShowFormByName("MOMFIT4"); }); };
    Command3->onClick = [this] { ZerosOk(); };
    Command5->onClick = [this] { NextParameter(); };
    Command4->onClick = [this] { Guarded([this] { DoneOrContinue(); }); };
  }

 private:
  void ListEquationVariables() {
    StyleTitleLabel(*this, *Label0);
    setMousePointer(11);
    const int m = IndexCount(), k = RegressorCount();
    for (int i = 1; i <= m; ++i) yNames_.push_back(IndexedVariableName(i));
    std::vector<std::string> names;
    for (int j = 1; j <= k; ++j) names.push_back(RegressorName(j));
    lines_ = std::make_unique<CoefficientLines>(m, names);
    for (const std::string& y : CoefficientLines::YLines(yNames_)) List1->addItem(y);
    ShowLines();
    if (m > 1) Label2->setCaption("X variables for each dependent variable Y(i):");
    Command5->setVisible(false);
    setMousePointer(0);
  }

  void ShowLines() {
    List2->clear();
    for (const std::string& line : lines_->lines()) List2->addItem(line);
  }

  void LineDoubleClicked() {
    if (!lines_) return;
    const int i = List2->listIndex();
    const int top = List2->topIndex();
    switch (lines_->step()) {
      case CoefficientLines::Step::Exclusions:
        if (lines_->Exclude(i)) List2->setList(i, lines_->lines()[static_cast<size_t>(i)]);
        break;
      case CoefficientLines::Step::CommonParameters: {
        const CoefficientLines::GroupClick click = lines_->Group(i);
        if (i >= 0 && i < List2->listCount()) List2->setList(i, lines_->lines()[static_cast<size_t>(i)]);
        if (click.enableNext) Command5->setEnabled(true);
        if (click.finished) {
          Label3->setVisible(false);
          Command5->setVisible(false);
          Command4->setFocus();
        }
        break;
      }
      case CoefficientLines::Step::Specified:
      case CoefficientLines::Step::Failed:
        // The equations are final once Done has been clicked.
        break;
    }
    List2->setTopIndex(top);
  }

  void GroupInstruction() {
    Label3->setCaption("Double click the X variables that have a common parameter b(" +
                       Whole(lines_->NextParameterNumber()) +
                       "), and click the 'Next b(.)' button for the next common parameter, or click'Done'.");
  }

  void ZerosOk() {
    if (!lines_) return;
    lines_->ZerosOk();
    GroupInstruction();
    Command3->setVisible(false);
    Command5->setVisible(true);
    Command5->setEnabled(false);
  }

  void NextParameter() {
    if (!lines_) return;
    lines_->CloseGroup();
    GroupInstruction();
    Command5->setEnabled(false);
    Command4->setFocus();
  }

  void DoneOrContinue() {
    if (!lines_) return;
    if (lines_->step() == CoefficientLines::Step::Specified) {
      Continue();
      return;
    }
    Label3->setVisible(false);
    const CoefficientLines::DoneOutcome outcome = lines_->Done();
    ShowLines();
    // The exclusion step ends with Done as well.
    Command3->setVisible(false);
    if (outcome != CoefficientLines::DoneOutcome::Specified) {
      List2->addItem(outcome == CoefficientLines::DoneOutcome::NoModel
                         ? "No model has been specified!"
                         : "No model has been specified for one of the Y variables!");
      Command5->setEnabled(false);
      Command4->setEnabled(false);
      return;
    }
    if (!WriteParameterMap(DataFolderFile(kParameterMapFileName), lines_->ParameterMap()))
      ReportUnwritten(kParameterMapFileName);
    Command5->setVisible(false);
    Command4->setCaption("Continue");
    Command4->setFocus();
  }

  void Continue() {
    Label3->setVisible(false);
    MomfitSystemInputs in;
    for (const std::string& line : lines_->lines()) in.excluded.push_back(Trimmed(line).compare(0, 3, "0 *") == 0);
    in.commonParameterCount = lines_->commonParameterCount();
    in.specificationLines = lines_->SpecificationLines(yNames_);
    // The files stay part of the hand-over in the data folder.
    if (!WriteQuotedLinesFile(DataFolderFile(kCoefficientLinesFile), lines_->lines()))
      ReportUnwritten(kCoefficientLinesFile);
    if (!WriteCommonParameterCount(DataFolderFile(kCommonParameterCountFile), in.commonParameterCount))
      ReportUnwritten(kCommonParameterCountFile);
    if (!WriteQuotedLinesFile(DataFolderFile(kModelSpecificationFile), in.specificationLines))
      ReportUnwritten(kModelSpecificationFile);
    ShowMainForm("MOMFIT5", [in] { return MakeMomfit5(in); });
  }

  Control *Label0, *Label1, *List1, *Label2, *List2, *Label3, *Command1, *Command2, *Command3, *Command5, *Command4;
  std::unique_ptr<CoefficientLines> lines_;
  std::vector<std::string> yNames_;
};

}  // namespace

std::unique_ptr<ui::Form> MakeMomfit4() { return std::make_unique<Momfit4>(); }

}  // namespace tav
