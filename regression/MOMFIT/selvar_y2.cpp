// SelVarY2: the user marks one or more dependent (Y) variables among the
// selected ones; Continue keeps them as the model's dependent variables and
// shows the description of the dependent variables.
#include "common/form_display.h"
#include "common/model_session.h"
#include "common/model_settings.h"
#include "common/program_hooks.h"
#include "common/selection_settings.h"
#include "common/selection_stores.h"
#include "forms/model_form_support.h"
#include "regression/MOMFIT/start_momfit.h"
#include "text/core/numtext.h"

namespace tav {
namespace {

using model_forms::Guarded;
using model_forms::IsMarked;
using ui::Control;
using ui::Kind;

// The smallest number of dependent variables.
constexpr int kMinimumY = 1;

class SelVarY2 : public ui::Form {
 public:
  SelVarY2() : Form("SelVarY2") {
    move(0, 0, 9480, 6495);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9495, 375);
    List1 = &add(Kind::ListBox, "List1", 120, 480, 8800, 4215);
    Label1 = &add(Kind::Label, "Label1", 120, 4800, 8800, 495);
    Label1->setCaption(
        "Double click the Y variables (the selected variables will be indicated by an asterisk: *). Double click "
        "again to undo.");
    Label1->setWordWrap(true);
    Label2 = &add(Kind::Label, "Label2", 120, 5340, 3000, 255);
    Label2->setCaption("Select at least " + std::string(TrimBlanks(NumToText(kMinimumY))));
    Command2 = &add(Kind::CommandButton, "Command2", 120, 5640, 1500, 375);
    Command2->setCaption("Back");
    Command1 = &add(Kind::CommandButton, "Command1", 7420, 5640, 1500, 375);
    Command1->setCaption("Continue");
    Command1->setDefault(true);

    onLoad = [this] { Guarded([this] { Form_Load(); }); };
    onActivate = [this] {
      if (FirstActivation()) StyleTitleLabel(*this, *Label0);
    };
    List1->onDblClick = [this] { ToggleDependentVariable(); };
    Command1->onClick = [this] { Guarded([this] { AcceptDependentVariables(); }); };
    Command2->onClick = [] { RestartVariableSelection(); };
  }

 private:
  void Form_Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*List1);
    Label0->setCaption(" " + std::string(TrimBlanks(ModelSet().YFormCaption)));
    Command1->setEnabled(false);
    for (int j = 1; j <= SelectedVariableCount(); ++j) List1->addItem(SelectedVariableName(j));
    AlignRightEdges(*Command1, *List1);
  }

  int MarkedCount() const {
    int marked = 0;
    for (int e = 0; e < List1->listCount(); ++e)
      if (IsMarked(List1->list(e))) ++marked;
    return marked;
  }

  void ToggleDependentVariable() {
    const int i = List1->listIndex();
    if (i < 0 || i >= List1->listCount()) return;
    const std::string entry = List1->list(i);
    List1->setList(i, IsMarked(entry) ? entry.substr(2) : "* " + entry);
    Command1->setEnabled(MarkedCount() >= kMinimumY);
  }

  void AcceptDependentVariables() {
    std::vector<int> positions;
    for (int e = 0; e < List1->listCount(); ++e)
      if (IsMarked(List1->list(e))) positions.push_back(e + 1);
    int count = static_cast<int>(positions.size()), position = 0;
    SV().CurrentY = 0;
    IndexStore(kReset, count, 0, position);
    for (int i = 1; i <= count; ++i) {
      position = positions[static_cast<size_t>(i - 1)];
      IndexStore(kSet, count, i, position);
    }
    // The model starts with these dependent variables and nothing else.
    BeginModel(positions.front());
    Model().y.clear();
    for (int p : positions) Model().y.push_back(ModelVariable{p, SelectedVariableName(p), {}});
    KeepModelInStores(Model());
    ShowFormByName(ModelSet().FormAfterY.Resolve());
  }

  Control *Label0, *List1, *Label1, *Label2, *Command2, *Command1;
};

}  // namespace

std::unique_ptr<ui::Form> MakeSelVarY2() { return std::make_unique<SelVarY2>(); }

}  // namespace tav
