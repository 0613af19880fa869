// CURVMOMHelp: the model builder's help on building moment conditions, a
// side form that "Clear" closes.
#include <memory>

#include "common/form_display.h"
#include "platform/ui.h"
#include "regression/CURVMOM/moment_forms.h"
#include "regression/nonlinear/moment_model.h"
#include "text/core/numtext.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

constexpr const char* kName = "CURVMOMHelp";

std::string HelpText(bool timeSeries) {
  std::string text =
      "You have to append the list of X variables recursively with new X variables, by selecting X variables from "
      "the current list and transforming them into new X variables. \r\n\r\n"
      "The conditional moment restrictions take the form \r\n\r\n"
      "     E[X(j)|b,Z(j)] = 0\r\n\r\n"
      "for a subset of indices j, where the Z(j)'s are vectors of instruments and 'b' is the parameter vector. "
      "Once you have created the X(j)'s involved, click 'Select moments' to select the X(j)'s and the Z(j)'s.  \r\n";
  // Lags cannot be chosen for the moment model, whose data count as
  // cross-section data; a time series' lags must be made beforehand.
  if (timeSeries)
    text +=
        "\r\nNote that you have not been able to choose lagged variables. If you need lagged variables, you have to "
        "create them via the transformation module: Open 'Menu' in the Tavolin main window, and click 'Input -> "
        "Transform variables'.";
  return text;
}

class CurvmomHelp : public ui::Form {
 public:
  CurvmomHelp() : Form(kName) {
    setCaption("Building nonlinear moment conditions");
    move(0, 0, 7110, 4845);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 7110, 375);
    Label0->setCaption(" Building nonlinear moment conditions");
    Text1 = &add(Kind::TextBox, "Text1", 120, 480, 6870, 3735);
    Text1->setMultiLine(true);
    Text1->setLocked(true);
    Text1->setScrollBars(2);
    Command1 = &add(Kind::CommandButton, "Command1", 5895, 4320, 1095, 375);
    Command1->setCaption("Clear");

    onLoad = [this] {
      ApplyStandardFont(*Command1);
      ApplyStandardFont(*Text1);
      ApplyStandardFont(*Label0);
      Text1->setText(HelpText(SavedDataType() > 0));
    };
    onActivate = [this] {
      if (FirstActivation()) StyleTitleLabel(*this, *Label0);
    };
    Command1->onClick = [this] {
      DisplayState& d = Display();
      if (UpperCase(d.SideSlot.name) == UpperCase(kName)) d.SideSlot = {};
      if (UpperCase(d.FirstSideSlot.name) == UpperCase(kName)) d.FirstSideSlot = {};
      unload();
    };
  }

  Control *Label0, *Text1, *Command1;
};

}  // namespace

void RegisterMomentHelpForm() {
  ui::RegisterForm(kName, [] { return std::make_unique<CurvmomHelp>(); });
}

}  // namespace tav
