// MEDICM3: a lower and an upper bound for each parameter, one parameter at a
// time; "Continue" writes them to MEDBOUND.TMP and shows the test form.
#include <memory>

#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/read_failure.h"
#include "common/session.h"
#include "files/handover_lines.h"
#include "files/quantile_icm_files.h"
#include "files/write_failure.h"
#include "icm/SHAPEMED/shapemed_forms.h"
#include "platform/ui.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"
#include "text/icm/quantile_icm_text.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

class Medicm3 : public ui::Form {
 public:
  explicit Medicm3(ShapemedInputs in) : Form(kShapemedBoundsForm), in_(in) {
    move(0, 0, 9480, 6525);
    setFontBold(true);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9480, 375);
    Label0->setCaption(" Lower and upper bounds of the median regression parameters");
    Label1 = &add(Kind::Label, "Label1", 120, 480, 9240, 300);
    Label1->setCaption("Median regression model:");
    Text1 = &add(Kind::TextBox, "Text1", 120, 780, 9240, 2520);
    Text1->setMultiLine(true);
    Text1->setScrollBars(3);
    Text1->setLocked(true);
    Label2 = &add(Kind::Label, "Label2", 120, 3420, 9240, 780);
    Label2->setBackColor(kWhite);
    Label2->setForeColor(kTextRed);
    Label2->setBorderStyle(1);
    Label2->setWordWrap(true);
    Label2->setCaption(
        "In order to conduct ICM estimation and testing of the median regression model, the parameter space should "
        "be compact. Therefore, enter the lower and upper bound of each parameter, where the lower bound should be "
        "smaller and the upper bound larger than the LAD estimator.");
    Label3 = &add(Kind::Label, "Label3", 120, 4320, 1200, 300);
    Label3->setCaption("Parameter ");
    ParNo = &add(Kind::Label, "ParNo", 1320, 4320, 600, 300);
    ParNo->setCaption("1");
    Label4 = &add(Kind::Label, "Label4", 1920, 4320, 1200, 300);
    Label4->setCaption("estimator:");
    LAD = &add(Kind::Label, "LAD", 3120, 4320, 3000, 300);
    Label5 = &add(Kind::Label, "Label5", 120, 4740, 2700, 300);
    Label5->setCaption("Enter the lower bound:");
    Lowerbound = &add(Kind::TextBox, "Lowerbound", 2880, 4695, 2400, 345);
    Label6 = &add(Kind::Label, "Label6", 120, 5160, 2700, 300);
    Label6->setCaption("Enter the upper bound:");
    Upperbound = &add(Kind::TextBox, "Upperbound", 2880, 5115, 2400, 345);
    Label7 = &add(Kind::Label, "Label7", 5400, 4740, 3960, 720);
    Label7->setWordWrap(true);
    Label7->setCaption("and hit the enter key or click the 'Bounds OK' button");
    Command4 = &add(Kind::CommandButton, "Command4", 120, 5820, 1455, 495);
    Command4->setCaption("Cancel");
    Command2 = &add(Kind::CommandButton, "Command2", 4012, 5820, 1455, 495);
    Command2->setCaption("Oops");
    Command1 = &add(Kind::CommandButton, "Command1", 7905, 5820, 1455, 495);
    Command1->setCaption("Bounds OK");
    Command1->setDefault(true);
    Command3 = &add(Kind::CommandButton, "Command3", 7905, 5820, 1455, 495);
    Command3->setCaption("Continue");
    Command3->setVisible(false);

    Command1->onClick = [this] { BoundsOk(); };
    Command2->onClick = [this] { ShowShapemedBounds(in_); };
    Command3->onClick = [this] { Continue(); };
    Command4->onClick = [] { ReturnToPostfit(); };
    onLoad = [this] { Form_Load(); };
    onActivate = [this] {
      if (FirstActivation()) StyleTitleLabel(*this, *Label0);
    };
  }

 private:
  void Form_Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*Text1);
    if (!in_.median()) {
      Label0->setCaption(" Lower and upper bounds of the quantile regression parameters");
      Label1->setCaption(Whole(IcmQuantilePercent(in_.q)) + "% Quantile regression model:");
      Label2->setCaption(
          "In order to conduct ICM estimation and testing of the quantile regression model, the parameter space "
          "should be compact. Therefore, enter the lower and upper bound of each parameter, where the lower bound "
          "should be smaller and the upper bound larger than the quantile estimator.");
    }
    const auto b = ReadQuantileIcmParameters(DataFolderFile(kQuantileIcmParameterFile));
    if (!b) EndOnReadFailure(b.failure());
    const auto data = ReadQuantileIcmData(DataFolderFile(kQuantileIcmDataFile));
    if (!data) EndOnReadFailure(data.failure());
    b_ = *b;
    const int K = static_cast<int>(b_.size());
    std::string text = Label1->caption() + kCrLf + QuantileIcmModelLine(K, in_.q) + kCrLf;
    text += "Y = " + data->yName + kCrLf;
    for (int i = 0; i < K && i < static_cast<int>(data->xNames.size()); ++i)
      text += "X(" + Whole(i + 1) + ") = " + data->xNames[static_cast<size_t>(i)] + kCrLf;
    text += std::string(in_.median() ? "LAD estimators:" : "Quantile estimators:") + kCrLf;
    for (int i = 0; i < K; ++i) text += QuantileIcmEstimateLine(i + 1, b_(i)) + kCrLf;
    Text1->setText(text);
    ShowParameter(0);
  }

  void ShowParameter(int i) {
    ParNo->setCaption(Whole(i + 1));
    LAD->setCaption(Trimmed(NumToText(b_(i))));
    Lowerbound->setText("");
    Upperbound->setText("");
    Lowerbound->setFocus();
  }

  void BoundsOk() {
    if (Trimmed(Lowerbound->text()).empty()) {
      Lowerbound->setText("");
      return Lowerbound->setFocus();
    }
    if (Trimmed(Upperbound->text()).empty()) {
      Upperbound->setText("");
      return Upperbound->setFocus();
    }
    const int i = static_cast<int>(lower_.size());
    const std::optional<double> lower = BoxNumber(Lowerbound->text());
    const std::optional<double> upper = BoxNumber(Upperbound->text());
    if (!lower) {
      Lowerbound->setText("");
      return Lowerbound->setFocus();
    }
    if (!upper) {
      Upperbound->setText("");
      return Upperbound->setFocus();
    }
    Lowerbound->setText(Trimmed(NumToText(*lower)));
    Upperbound->setText(Trimmed(NumToText(*upper)));
    if (*lower >= *upper) {
      Lowerbound->setText("");
      Upperbound->setText("");
      return Lowerbound->setFocus();
    }
    if (b_(i) < *lower) {
      Lowerbound->setText("");
      return Lowerbound->setFocus();
    }
    if (b_(i) > *upper) {
      Upperbound->setText("");
      return Upperbound->setFocus();
    }
    lower_.push_back(*lower);
    upper_.push_back(*upper);
    std::string text = Text1->text();
    if (i == 0) text += std::string("Parameter space:") + kCrLf;
    text += Trimmed(NumToText(*lower)) + " <= b(" + Whole(i + 1) + ") <= " + Trimmed(NumToText(*upper)) + kCrLf;
    Text1->setText(text);
    if (i + 1 < b_.size()) return ShowParameter(i + 1);
    for (Control* c : {Label2, Label3, Label4, Label5, Label6, Label7, ParNo, LAD, Lowerbound, Upperbound})
      c->setVisible(false);
    Command1->setDefault(false);
    Command1->setVisible(false);
    Command3->setVisible(true);
    Command3->setDefault(true);
    Command3->setFocus();
  }

  void Continue() {
    QuantileIcmBounds bounds{
        Eigen::Map<const Eigen::VectorXd>(lower_.data(), static_cast<Eigen::Index>(lower_.size())),
        Eigen::Map<const Eigen::VectorXd>(upper_.data(), static_cast<Eigen::Index>(upper_.size()))};
    if (!WriteQuantileIcmBounds(DataFolderFile(kQuantileIcmBoundsFile), bounds)) {
      ShowMessage("The bounds could not be written to TAVOLIN.DAT/MEDBOUND.TMP" +
                      WriteFailureSuffix(DataFolderFile(kQuantileIcmBoundsFile)) + ".",
                  0, "Tavolin module " + ProgramName());
      return;
    }
    ShowShapemedTest(in_);
  }

  ShapemedInputs in_;
  Eigen::VectorXd b_;
  std::vector<double> lower_, upper_;  // accepted so far, in parameter order
  Control *Label0, *Label1, *Text1, *Label2, *Label3, *ParNo, *Label4, *LAD, *Label5, *Lowerbound, *Label6, *Upperbound,
      *Label7, *Command1, *Command2, *Command3, *Command4;
};

}  // namespace

void ShowShapemedBounds(const ShapemedInputs& in) {
  ShowMainForm(kShapemedBoundsForm, [in] { return std::make_unique<Medicm3>(in); });
}

}  // namespace tav
