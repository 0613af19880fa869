// BinMenu: the five calculators, the help document and the way back to
// the main program.
#include "common/browser.h"
#include "common/form_display.h"
#include "common/session.h"
#include "forms/command_button.h"
#include "platform/files.h"
#include "text/core/numtext.h"
#include "tools/BINOMIAL/binomial_forms.h"

namespace tav {

// Ties the forms of the program together by name. The list here serves both the registration in
// main and the lookup in MakeBinomialForm, which builds the menu itself and leaves the other names
// to the calculators. The menu buttons show a form by its name, so a new calculator needs an entry
// in this list, one in the design table and a button.
const std::vector<std::string>& BinomialFormNames() {
  static const std::vector<std::string> names = {"BINMENU", "BINPROB", "BINPROBH", "BINPROBN", "BINPROBP", "BINVALUE"};
  return names;
}

// The menu is tested first because its name is in the list too and would otherwise go to
// MakeBinomialCalculator, which has no design for it and returns nullptr.
std::unique_ptr<ui::Form> MakeBinomialForm(const std::string& name) {
  const std::string upper = UpperCase(name);
  if (upper == "BINMENU") return MakeBinomialMenu();
  for (const std::string& known : BinomialFormNames())
    if (upper == known) return MakeBinomialCalculator(upper);
  return nullptr;
}

void OpenBinomialHelp(ui::Form& form) { OpenWithBrowser(&form, ui::JoinPath(S().MainFolder, "BINOMIAL.PDF")); }

namespace {

class BinMenu : public ui::Form {
 public:
  BinMenu() : Form("BinMenu") {
    move(0, 0, 6975, 4695);
    setBackColor(kFormBackground);
    Label0 = &add(ui::Kind::Label, "Label0", 0, 0, 6975, 255);
    Label0->setCaption(" Binomial numbers and related distributions");
    Frame1 = &add(ui::Kind::Frame, "Frame1", 1440, 480, 3855, 3735);
    Frame1->setCaption("Compute");
    const struct {
      const char *name, *caption, *form;
      int top;
    } calculators[] = {{"Command1", "Binomial numbers", "BinValue", 360},
                       {"Command2", "Binomial probabilities", "BinProb", 840},
                       {"Command3", "Hypergeometric probabilities", "BinProbH", 1320},
                       {"Command8", "Negative binomial probabilities", "BinProbN", 1800},
                       {"Command10", "Poisson probabilities", "BinProbP", 2280}};
    for (const auto& c : calculators) {
      // The handler runs after the constructor has returned, so it holds its own copy of the name
      // and not a reference into the local table.
      const std::string form = c.form;
      AddCommandButton(*this, c.name, c.caption, 120, c.top, 3615, Frame1).onClick = [form] { ShowFormByName(form); };
    }
    AddCommandButton(*this, "Command5", "Help", 120, 3120, 1695, Frame1).onClick = [this] { OpenBinomialHelp(*this); };
    AddCommandButton(*this, "Command4", "Cancel", 2040, 3120, 1695, Frame1).onClick = [] { EndModule(); };
    onLoad = [this] { ApplyStandardFontToForm(*this); };
    // Every activation, not only the first: the frame may have been resized.
    onActivate = [this] {
      StyleTitleLabel(*this, *Label0);
      // Half of the space left over goes above the frame: with a height of 6735 inside the form
      // and 3735 for the frame, the top is 1500.
      Frame1->setTop((scaleHeight() - Frame1->height()) / 2);
      Frame1->setLeft((scaleWidth() - Frame1->width()) / 2);
    };
  }

 private:
  ui::Control* Label0 = nullptr;
  ui::Control* Frame1 = nullptr;
};

}  // namespace

std::unique_ptr<ui::Form> MakeBinomialMenu() { return std::make_unique<BinMenu>(); }

}  // namespace tav
