// The side forms of the model builder and the estimation form:
// NLCommentLine takes a comment for the step in hand, NLIntegration the grid
// size of the numerical integrals, NLLastTransformation shows the note on
// the candidate for the final model.
#include "regression/nonlinear/nl_side_forms.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "common/folders.h"
#include "common/form_display.h"
#include "common/integration_grid.h"
#include "common/session.h"
#include "forms/model_form_support.h"
#include "platform/ui.h"
#include "regression/nonlinear/integration_grid_choice.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

// A side form that closes itself frees both side slots first.
void CloseSideForm(ui::Form& form) {
  Display().FirstSideSlot = {};
  Display().SideSlot = {};
  form.unload();
}

// The form keeps no result of its own. Done copies the text into the builder's hidden CommentTxt,
// where it waits until the transformation is confirmed; a comment typed without clicking Done
// never gets there.
class NLCommentLine : public ui::Form {
 public:
  NLCommentLine() : Form(kCommentLineForm) {
    move(0, 0, 6135, 3195);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 6135, 375);
    Label0->setCaption(" Comment");
    Label1 = &add(Kind::Label, "Label1", 120, 480, 2000, 255);
    Label1->setCaption("Transformation");
    Text1 = &add(Kind::TextBox, "Text1", 120, 735, 5775, 855);
    Text1->setMultiLine(true);
    Text1->setLocked(true);
    Text1->setScrollBars(2);
    Label2 = &add(Kind::Label, "Label2", 120, 1680, 2500, 255);
    Label2->setCaption("Add a comment line");
    Text2 = &add(Kind::TextBox, "Text2", 120, 1935, 5775, 315);
    Label3 = &add(Kind::Label, "Label3", 120, 2400, 4455, 255);
    Label3->setCaption("The comment line applies to all transformations!");
    Command1 = &add(Kind::CommandButton, "Command1", 4800, 2340, 1095, 375);
    Command1->setCaption("Done");

    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*Text1);
      Text2->setText("");
    };
    onActivate = [this] {
      if (FirstActivation()) {
        StyleTitleLabel(*this, *Label0);
        // The focus goes to the comment box under the first-activation test, together with the
        // title, and not at each return to the form.
        Text2->setFocus();
      }
    };
    Command1->onClick = [this] {
      // The builder and its box are looked up by name at the moment of the click. If either is
      // gone the text is dropped, and the form closes all the same.
      if (ui::Form* builder = ui::LoadedForm("NLMODEL1"))
        if (Control* comment = builder->find("CommentTxt")) comment->setText(Text2->text());
      CloseSideForm(*this);
    };
  }

  Control *Label0, *Label1, *Text1, *Label2, *Text2, *Label3, *Command1;
};

// The grid being tried out lives in choice_ and is changed by the up, down and reset buttons. The
// caller hears of it only through chosen_, on loading and on the final choice, so the steps in
// between stay inside the form.
class NLIntegration : public ui::Form {
 public:
  explicit NLIntegration(std::function<void(int16_t)> chosen) : Form(kIntegrationForm), chosen_(std::move(chosen)) {
    move(0, 0, 6855, 4560);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 6855, 375);
    Label0->setCaption(" Numerical integration");
    Text1 = &add(Kind::TextBox, "Text1", 120, 480, 6495, 2775);
    Text1->setMultiLine(true);
    Text1->setLocked(true);
    Text1->setScrollBars(2);
    Label1 = &add(Kind::Label, "Label1", 120, 3420, 435, 255);
    Label1->setCaption("m =");
    mlabel = &add(Kind::Label, "mlabel", 600, 3420, 855, 255);
    Command3 = &add(Kind::CommandButton, "Command3", 1560, 3360, 1095, 375);
    Command3->setCaption("100 down");
    Command2 = &add(Kind::CommandButton, "Command2", 2760, 3360, 1095, 375);
    Command2->setCaption("100 up");
    Command4 = &add(Kind::CommandButton, "Command4", 3960, 3360, 1695, 375);
    Command4->setCaption("Reset m = 500");
    Check1 = &add(Kind::CheckBox, "Check1", 120, 3900, 3855, 315);
    Command1 = &add(Kind::CommandButton, "Command1", 4080, 3840, 2535, 375);
    Command1->setCaption("Choose  m = 500");

    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      // A default that cannot be read only means the standard grid: the form
      // offers it, and choosing a default replaces the file.
      const ReadResult<int16_t> grid = ReadNumericalIntegrationGrid(S().WorkFolder);
      choice_.m = grid ? *grid : kDefaultIntegrationGrid;
      // A stored default below 100 is raised before anyone sees it: 60 would be reported and shown
      // as 100.
      if (choice_.m < 100) choice_.m = 100;
      // Reported already on loading, so the caller has a usable grid even when the form is closed
      // without a choice.
      chosen_(choice_.m);
      Text1->setText(IntegrationExplanation(choice_.m));
      Check1->setVisible(false);
      Show();
    };
    onActivate = [this] {
      if (FirstActivation()) StyleTitleLabel(*this, *Label0);
    };
    Command2->onClick = [this] {
      choice_.up();
      Show();
    };
    Command3->onClick = [this] {
      choice_.down();
      Show();
    };
    Command4->onClick = [this] {
      choice_.reset();
      // Show clears the tick only while no default is offered, so the reset clears it here in
      // every case.
      Check1->setValue(0);
      Show();
    };
    Command1->onClick = [this] {
      // The order of the tests matters: the file is written only when the box is both ticked and
      // visible. A failed write is reported, yet the chosen grid still goes to the caller for this
      // session.
      if (Check1->value() == 1 && Check1->visible() && !WriteNumericalIntegrationGrid(S().WorkFolder, choice_.m))
        model_forms::ReportUnwrittenFile(InFolder(S().WorkFolder, kIntegrationGridFile));
      chosen_(choice_.m);
      CloseSideForm(*this);
    };
  }

 private:
  // Brings every control in line with choice_; each handler that changes the grid must call it
  // afterwards, or the captions and the enabled buttons would belong to the former m.
  void Show() {
    mlabel->setCaption(std::to_string(choice_.m));
    Command3->setEnabled(choice_.downEnabled());
    Command4->setEnabled(choice_.resetEnabled());
    Check1->setCaption(choice_.defaultCaption());
    // The tick is taken off before the box is hidden, so that it does not reappear ticked when a
    // later m makes the offer again.
    if (!choice_.defaultOffered()) Check1->setValue(0);
    Check1->setVisible(choice_.defaultOffered());
    Command1->setCaption(choice_.chooseCaption());
  }

  // Called from the load and click handlers, long after the constructor has returned, so the form
  // owns the function.
  std::function<void(int16_t)> chosen_;
  IntegrationGridChoice choice_;
  Control *Label0, *Text1, *Label1, *mlabel, *Command3, *Command2, *Command4, *Check1, *Command1;
};

// The user's wish to see the note no more holds for the rest of the run of
// the program, through every showing of the builder; the note's form alone
// reads and writes it.
bool quietAboutLastTransformation = false;

class NLLastTransformation : public ui::Form {
 public:
  NLLastTransformation() : Form(kLastTransformationForm) {
    move(0, 0, 5655, 2880);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 5655, 375);
    Label0->setCaption(" About the last transformation");
    Text1 = &add(Kind::TextBox, "Text1", 120, 480, 5295, 1455);
    Text1->setMultiLine(true);
    Text1->setLocked(true);
    Text1->setScrollBars(2);
    Check1 = &add(Kind::CheckBox, "Check1", 120, 2070, 3255, 315);
    Check1->setCaption("Don't bother me anymore!");
    Command1 = &add(Kind::CommandButton, "Command1", 4320, 2040, 1095, 375);
    Command1->setCaption("Clear");

    onLoad = [this] { ApplyStandardFontToForm(*this); };
    onActivate = [this] {
      if (FirstActivation()) StyleTitleLabel(*this, *Label0);
    };
    Command1->onClick = [this] {
      // The wish is taken over only by this button; leaving the form another way keeps the former
      // setting. An unticked box stores false.
      quietAboutLastTransformation = Check1->value() == 1;
      CloseSideForm(*this);
    };
  }

  Control *Label0, *Text1, *Check1, *Command1;
};

}  // namespace

// NLIntegration is not registered here, because its constructor needs the caller's function;
// ShowIntegrationGridChoice hands over a factory of its own instead.
void RegisterNonlinearSideForms() {
  ui::RegisterForm(kCommentLineForm, [] { return std::make_unique<NLCommentLine>(); });
  ui::RegisterForm(kLastTransformationForm, [] { return std::make_unique<NLLastTransformation>(); });
}

void ShowIntegrationGridChoice(const std::function<void(int16_t)>& chosen) {
  // The function is captured by value, so the factory does not depend on the lifetime of the
  // caller's argument.
  ShowSideForm(kIntegrationForm, [chosen] { return std::make_unique<NLIntegration>(chosen); });
}

bool ShowLastTransformationNote(const std::string& note) {
  if (note.empty() || quietAboutLastTransformation) return false;
  // The form has to be shown before its text box can be looked up and filled, since the lookup
  // goes through the loaded forms. The result tells the builder whether to close an older note: on
  // false it does so.
  ShowFirstSideForm(kLastTransformationForm);
  if (ui::Form* f = ui::LoadedForm(kLastTransformationForm)) (*f)["Text1"].setText(note);
  return true;
}

}  // namespace tav
