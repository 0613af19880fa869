// SurvivalOptions: after the baseline hazard is chosen, the unobserved
// heterogeneity of the model: none (order q = 1, where the form starts), a
// semi-nonparametric distribution of order q up to 15, or the Gamma family.
// The choice goes to the session text and to the inputs passed on, from
// which the final stage takes its parameters.
#include <algorithm>
#include <utility>

#include "common/form_display.h"
#include "common/program_hooks.h"
#include "forms/model_form_support.h"
#include "regression/duration/hazard_forms.h"
#include "text/core/numtext.h"
#include "text/core/output_text.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"
#include "text/duration/hazard_text.h"

namespace tav {
namespace {

using model_forms::Guarded;
using ui::Control;
using ui::Kind;

constexpr const char* kSnpSentence =
    "The semi-nonparametric unobserved heterogeneity distribution is approximated using Legendre polynomials with "
    "orders 0,1,...,q.";
constexpr const char* kGammaSentence =
    "The distribution of the common heterogeneity variable V is assumed to be Gamma(delta,1/delta).";

class SurvivalOptions : public ui::Form {
 public:
  explicit SurvivalOptions(HazardInputs in) : Form("SurvivalOptions"), in_(std::move(in)) {
    move(0, 0, 9450, 6840);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9465, 375);
    Label0->setCaption(" Options for the survival function");
    Frame3 = &add(Kind::Frame, "Frame3", 120, 480, 9195, 2775);
    Frame3->setCaption("Unobserved heterogeneity option");
    Label5 = &add(Kind::Label, "Label5", 120, 300, 8955, 495, Frame3);
    Label5->setCaption(kSnpSentence);
    Label5->setWordWrap(true);
    Label6 = &add(Kind::Label, "Label6", 120, 900, 500, 255, Frame3);
    Label6->setCaption("q =");
    qlabel = &add(Kind::Label, "qlabel", 660, 900, 600, 255, Frame3);
    Label4 = &add(Kind::Label, "Label4", 1380, 900, 1800, 255, Frame3);
    Label4->setCaption("Maximum = 15");
    Label4->setForeColor(kTitleBlue);
    for (Control* c : {Label6, qlabel}) c->setForeColor(kTextRed);
    qdown = &add(Kind::CommandButton, "qdown", 3300, 840, 1300, 375, Frame3);
    qdown->setCaption("q down");
    qup = &add(Kind::CommandButton, "qup", 4700, 840, 1300, 375, Frame3);
    qup->setCaption("q up");
    Label2 = &add(Kind::Label, "Label2", 6120, 780, 2955, 735, Frame3);
    Label2->setCaption("Note that q = 1 corresponds to the assumption that there is no unobserved heterogeneity!");
    Label2->setWordWrap(true);
    Label2->setForeColor(kTextRed);
    Label2->setBackColor(kWhite);
    Label2->setBorderStyle(1);
    Check1 = &add(Kind::CheckBox, "Check1", 120, 1560, 8955, 495, Frame3);
    Check1->setCaption(
        "Compute for each order p = 1,2,....,q the Akaike, Hannan-Quinn and Schwarz information criteria.");
    Label1 = &add(Kind::Label, "Label1", 420, 2040, 8655, 255, Frame3);
    Label1->setCaption("(This option enables you to determine the optimal q, but it will take longer)");
    Check2 = &add(Kind::CheckBox, "Check2", 120, 2340, 8955, 315, Frame3);
    Check2->setCaption("Unobserved heterogeneity distribution is Gamma(delta,1/delta)");
    Frame2 = &add(Kind::Frame, "Frame2", 120, 3360, 9195, 2775);
    Label3 = &add(Kind::Label, "Label3", 120, 240, 100, 100, Frame2);
    Label3->setVisible(false);
    Picture1 = &add(Kind::PictureBox, "Picture1", 1890, 300, 5415, 2355, Frame2);
    Picture1->setBackColor(kWhite);
    Command1 = &add(Kind::CommandButton, "Command1", 120, 6240, 1500, 375);
    Command1->setCaption("Cancel");
    Command2 = &add(Kind::CommandButton, "Command2", 1740, 6240, 1500, 375);
    Command2->setCaption("Help");
    Command3 = &add(Kind::CommandButton, "Command3", 7815, 6240, 1500, 375);
    Command3->setCaption("Options OK");
    Command4 = &add(Kind::CommandButton, "Command4", 7815, 6240, 1500, 375);
    Command4->setCaption("Continue");
    Command4->setVisible(false);
    Text1 = &add(Kind::TextBox, "Text1", 120, 480, 9195, 5655);
    Text1->setMultiLine(true);
    Text1->setScrollBars(3);
    Text1->setLocked(true);
    Text1->setVisible(false);
    Label7 = &add(Kind::Label, "Label7", 120, 6135, 100, 100);
    Label7->setVisible(false);
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*Text1);
      // No heterogeneity until the user asks for it.
      SetOrder(1);
    };
    onActivate = [this] {
      if (FirstActivation()) Guarded([this] { SetUp(); });
    };
    qup->onClick = [this] { SetOrder(Order() + 1); };
    qdown->onClick = [this] { SetOrder(Order() - 1); };
    Check2->onClick = [this] { GammaClicked(); };
    Command3->onClick = [this] { Guarded([this] { OptionsOk(); }); };
    Command4->onClick = [this] { Guarded([this] { Continue(); }); };
    Command1->onClick = [] { RestartVariableSelection(); };
    Command2->onClick = [] { ShowSideFormByName("SurvivalHelp"); };
  }

 private:
  void SetUp() {
    StyleTitleLabel(*this, *Label0);
    const HazardInputs& h = in_;
    Frame2->setCaption("Hazard function option: " + HazardOptionName(h.option));
    DrawHazardPicture(*Picture1, h.option);
    Picture1->setLeft((Frame2->width() - Picture1->width()) / 2);
    Picture1->setTop((Frame2->height() - Label3->top() - Picture1->height()) / 2 + Label3->top());
  }

  int Order() const { return order_; }

  // Moving the order ticks the criteria box, as comparing the orders is the
  // usual way to choose one; order 1 has nothing to compare with.
  void SetOrder(int q) {
    q = std::clamp(q, 1, kLargestHeterogeneityOrder);
    order_ = q;
    qlabel->setCaption(Whole(q));
    qdown->setEnabled(q > 1);
    qup->setEnabled(q < kLargestHeterogeneityOrder);
    const bool orders = q > 1 && Check2->value() != 1;
    Check1->setValue(orders ? 1 : 0);
    Check1->setEnabled(orders);
    Label1->setEnabled(orders);
  }

  void GammaClicked() {
    const bool gamma = Check2->value() == 1;
    if (gamma) {
      SetOrder(1);
      qdown->setEnabled(false);
      qup->setEnabled(false);
    } else {
      SetOrder(Order());
    }
    for (Control* c : {Label4, Label6, qlabel, Label2}) c->setVisible(!gamma);
    Label5->setCaption(gamma ? kGammaSentence : kSnpSentence);
  }

  Heterogeneity Chosen() const {
    if (Check2->value() == 1) return {HeterogeneityFamily::Gamma, 1};
    return {HeterogeneityFamily::SemiNonparametric, Order()};
  }

  void OptionsOk() {
    HazardInputs& h = in_;
    const Heterogeneity het = Chosen();
    std::string sentence = het.family == HeterogeneityFamily::Gamma ? kGammaSentence : kSnpSentence;
    if (het.family == HeterogeneityFamily::SemiNonparametric) {
      sentence += " Chosen: q = " + Whole(het.order) + ".";
      if (!het.active()) sentence += " There is no unobserved heterogeneity in the model.";
    }
    WrapText(sentence, 70);  // every line ends in CR LF
    h.sessionText += std::string(kCrLf) + Frame3->caption() + kCrLf + sentence;
    Text1->setText(h.sessionText);
    Text1->move(Frame3->left(), Frame3->top(), Frame3->width(), Label7->top() - Frame3->top());
    for (Control* c : {Frame2, Frame3, Command3}) c->setVisible(false);
    Command4->setTop(Command3->top());
    Command4->setVisible(true);
    Text1->setVisible(true);
  }

  void Continue() {
    HazardInputs& h = in_;
    h.heterogeneity = Chosen();
    h.orderCriteria = Check1->value() == 1 && h.heterogeneity.family == HeterogeneityFamily::SemiNonparametric &&
                      h.heterogeneity.order > 1;
    // Without covariates there is no first stage.
    ShowSurvivalParameters(h, h.k() == 0 ? FinalHazardStage(h, {}, {}) : FirstHazardStage(h), false);
  }

  HazardInputs in_;
  int order_ = 1;

  Control *Label0, *Frame3, *Label5, *Label6, *qlabel, *Label4, *qdown, *qup, *Label2, *Check1, *Label1, *Check2,
      *Frame2, *Label3, *Picture1, *Command1, *Command2, *Command3, *Command4, *Text1, *Label7;
};

}  // namespace

void ShowSurvivalOptions(const HazardInputs& in) {
  ShowMainForm("SurvivalOptions", [in] { return std::make_unique<SurvivalOptions>(in); });
}

}  // namespace tav
