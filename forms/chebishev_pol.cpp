// ChebishevPol: the user may augment a time-series model with Chebishev
// time polynomials up to an order q, after the constant terms were chosen.
// "q OK" rebuilds the constant terms with the polynomials; "Oops" starts
// over and "Skip this option" goes on without them, both with the constant
// terms the constant terms form chose.
#include <optional>

#include "common/form_display.h"
#include "common/model_building.h"
#include "common/model_session.h"
#include "common/model_settings.h"
#include "common/selection_settings.h"
#include "common/selection_stores.h"
#include "forms/model_form_support.h"
#include "forms/polynomial_order_buttons.h"
#include "num/regression/model_terms.h"
#include "text/core/numtext.h"
#include "text/regression/model_summary_text.h"
#include "text/regression/model_terms_text.h"

namespace tav::model_forms {
namespace {

using ui::Control;
using ui::Kind;

const char* const kTitle = " Inclusion of Chebyshev time polynomials?";

// The form has two states. At first the user moves q with the buttons, confirms it or skips; after
// "q OK" the buttons for q give way to "Oops" and "Continue". The choice itself lives in the
// shared model, not in the form: each handler that changes the model calls KeepModelInStores
// afterwards, and a new one must do the same or the stores fall behind the model.
class ChebishevPol : public ui::Form {
 public:
  ChebishevPol() : Form("ChebishevPol") {
    move(0, 0, 9480, 6495);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9495, 375);
    Label0->setCaption(kTitle);
    Text1 = &add(Kind::TextBox, "Text1", 120, 480, 8800, 2895);
    Text1->setMultiLine(true);
    Text1->setLocked(true);
    Text1->setScrollBars(2);
    Label2 = &add(Kind::Label, "Label2", 120, 3480, 8800, 2175);
    Label2->setCaption(
        "In order to capture possible data heterogeneity, you may wish to add a nonlinear time trend to your model, "
        "by augmenting the vector of X variables with Chebyshev time polynomials: cosine waves of rising frequency "
        "in time, which together can follow any smooth trend.");
    StyleNote(*Label2);
    Label3 = &add(Kind::Label, "Label3", 120, 5760, 360, 255);
    Label3->setCaption("q = ");
    Label3->setForeColor(kRed);
    qval = &add(Kind::Label, "qval", 480, 5760, 480, 255);
    qval->setCaption("0");
    qval->setForeColor(kRed);
    qdown = &add(Kind::CommandButton, "qdown", 1080, 5760, 1095, 375);
    qdown->setCaption("q down");
    qup = &add(Kind::CommandButton, "qup", 2280, 5760, 1095, 375);
    qup->setCaption("q up");
    Klaar = &add(Kind::CommandButton, "Klaar", 3480, 5760, 1095, 375);
    Klaar->setCaption("q OK");
    // Command1 lies exactly where qup is, and Command2 where Klaar is. They start hidden, and
    // Klaar_Click hides the buttons beneath before it shows them, so two buttons never share a
    // place in view.
    Command1 = &add(Kind::CommandButton, "Command1", 2280, 5760, 1095, 375);
    Command1->setCaption("Oops");
    Command1->setVisible(false);
    Command2 = &add(Kind::CommandButton, "Command2", 3480, 5760, 1095, 375);
    Command2->setCaption("Continue");
    Command2->setVisible(false);
    Command2->setDefault(true);
    Command3 = &add(Kind::CommandButton, "Command3", 6550, 5760, 2415, 375);
    Command3->setCaption("Skip this option");
    // Built only now because it takes the controls added above.
    order_.emplace(*qval, *qdown, *qup, *Command3);

    onLoad = [this] { Guarded([this] { Form_Load(); }); };
    onActivate = [this] {
      if (FirstActivation()) {
        Label0->setCaption(kTitle);
        StyleTitleLabel(*this, *Label0);
      }
    };
    Klaar->onClick = [this] { Guarded([this] { Klaar_Click(); }); };
    // Nothing is undone in this handler; it only shows the form by name. The work of starting over
    // is in Form_Load, through OpenTimePolynomials.
    Command1->onClick = [] { ShowFormByName("ChebishevPol"); };
    Command2->onClick = [] { GoOn(); };
    // The polynomials are taken out of the model and the stores updated before GoOn, so that the
    // next form is not opened on terms the user declined.
    Command3->onClick = [] {
      Guarded([] {
        SkipTimePolynomials(Model());
        KeepModelInStores(Model());
      });
      GoOn();
    };
  }

 private:
  void Form_Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*Text1);
    ModelSpec& m = Model();
    // Comes first because the listing, the least order and the estimation range below are all read
    // from m after this call.
    OpenTimePolynomials(m);
    KeepModelInStores(m);
    Text1->setText(ModelTermsListing(Sel().SelectionSummary, SelectedVariableName(SV().CurrentY), RegressorNames(m)));
    // Used twice: as the starting order for the buttons, and in Klaar_Click beside the chosen q,
    // to word the confirmation.
    q0_ = LeastPolynomialOrder(m);
    std::string more;
    if (m.constantChoice.trend)
      more =
          "Since you already have specified a linear time trend, you can augment X with detrended Chebyshev "
          "polynomials. The detrended Chebyshev polynomials of order 0 and 1 are the constant 1 and the "
          "standardized linear time trend. Therefore, the maximum order 'q' of the detrended Chebyshev polynomial "
          "should be greater than 1. If you specify q = 1, no detrended Chebyshev polynomials will be included.";
    else
      more =
          "Since you have not specified a linear time trend, you can augment X with regular Chebyshev "
          "polynomials. The regular Chebyshev polynomial of order 0 is the constant 1. Therefore, the maximum "
          "order 'q' of the Chebyshev polynomial should be greater or equal to 1. If you specify q=0, no Chebyshev "
          "time polynomials will be included.";
    Label2->setCaption(Label2->caption() + " " + more);
    // The polynomials cover the estimation range; beyond order N - 1 the
    // cosines repeat lower orders, and beside the trend order N - 1 leaves
    // nothing once the trend is taken out, so q stops below.
    const int length = m.sampleLast - EstimationFirst(m) + 1;
    // With sampleLast 100 and an estimation start of 5, length is 96, so q may go up to 94 beside
    // a trend and up to 95 without one.
    order_->Start(q0_, length - (m.constantChoice.trend ? 2 : 1));
    AlignRightEdges(*Command3, *Text1);
  }

  // Fixes the chosen order in the model and moves the form to its second state. The q buttons are
  // hidden first, so the order on display stays the one confirmed. Command3 is not touched here,
  // so this handler leaves skipping open.
  void Klaar_Click() {
    qdown->setVisible(false);
    qup->setVisible(false);
    ModelSpec& m = Model();
    // Confirming rebuilds the terms in m, so the stores can be updated only after it.
    ConfirmTimePolynomials(m, order_->q());
    KeepModelInStores(m);
    const std::string text = PolynomialConfirmationText(order_->q(), q0_);
    // An empty text means there is nothing to report, and the listing then stays as it was.
    if (!text.empty()) {
      Text1->setText(Text1->text() + text);
      Text1->setSelStart(static_cast<int>(Text1->text().size()));  // the outcome in view
    }
    Klaar->setVisible(false);
    Command1->setVisible(true);
    Command2->setVisible(true);
    // The button just pressed is now hidden, so the focus is handed to "Continue".
    Command2->setFocus();
  }

  // Shared by "Continue" and "Skip this option". The next form is the one FormAfterPolynomials
  // resolves to, or ModelForY1 when that gives an empty name. It is static and uses no member of
  // the form, so handlers without a captured this can call it.
  static void GoOn() {
    std::string next = ModelSet().FormAfterPolynomials.Resolve();
    ShowFormByName(next.empty() ? "ModelForY1" : next);
  }

  int q0_ = 0;
  // Optional because the controls it needs do not exist until the constructor body has run;
  // Form_Load and Klaar_Click use it without a test, relying on the constructor to have filled it.
  std::optional<PolynomialOrderButtons> order_;
  Control *Label0, *Text1, *Label2, *Label3, *qval, *qdown, *qup, *Klaar, *Command1, *Command2, *Command3;
};

}  // namespace

// The class sits in an unnamed namespace, so other code gets the form through this function, as a
// plain ui::Form.
std::unique_ptr<ui::Form> MakeChebishevPol() { return std::make_unique<ChebishevPol>(); }

}  // namespace tav::model_forms
