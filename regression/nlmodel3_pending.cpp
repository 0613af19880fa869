// Where the model review hands over to the estimation form NLMODEL3: until
// that form is written, a stand-in of that name says that the model and its
// bounds are ready, offers the integration grid when the model holds a
// numerical integral, as the estimation form does when it loads, and ends
// the program.
#include <memory>

#include "common/form_display.h"
#include "common/nonlinear_run.h"
#include "common/session.h"
#include "platform/ui.h"
#include "regression/nl_side_forms.h"
#include "regression/nonlinear_forms.h"
#include "regression/nonlinear_session.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

class EstimationPending : public ui::Form {
 public:
  EstimationPending() : Form("NLMODEL3") {
    move(0, 0, 9480, 6495);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9480, 375);
    Label0->setCaption(" Estimation");
    Label1 = &add(Kind::Label, "Label1", 240, 720, 9000, 855);
    Label1->setWordWrap(true);
    Command1 = &add(Kind::CommandButton, "Command1", 7920, 5640, 1335, 375);
    Command1->setCaption("Cancel");
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      const NonlinearRunState& s = NonlinearRun();
      Label1->setCaption("The model with " + std::to_string(s.parameterCount) + " parameters and " +
                         std::to_string(s.variableCount) + " variables on " + std::to_string(s.data.rows()) +
                         " observations" +
                         " and its bounds are ready for estimation, which this version does not offer yet.");
    };
    onActivate = [this] {
      if (!FirstActivation()) return;
      StyleTitleLabel(*this, *Label0);
      if (NLSession().modelHasIntegral) ShowSideForm(kIntegrationForm);
    };
    Command1->onClick = [] { EndModule(); };
  }
  Control *Label0, *Label1, *Command1;
};

}  // namespace

void RegisterEstimationStandIn() {
  ui::RegisterForm("NLMODEL3", [] { return std::make_unique<EstimationPending>(); });
}

}  // namespace tav
