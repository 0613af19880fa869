// SelVarY1: the user marks the dependent (Y) variable among the selected
// ones; Continue starts the model with it, writes Y.TMP and shows the form
// the program names after it.
#include "common/form_display.h"
#include "common/model_session.h"
#include "common/model_settings.h"
#include "common/program_hooks.h"
#include "common/selection_stores.h"
#include "files/handover_lines.h"
#include "files/variable_file.h"
#include "forms/model_form_support.h"
#include "platform/app.h"
#include "text/core/numtext.h"

namespace tav::model_forms {
namespace {

using ui::Control;
using ui::Kind;

// The leading blank matches the one Form_FirstActivate puts before a title of the program's own.
const char* const kDefaultTitle = " Selection of the Y variable";

// The choice lives in two places that change together: the "* " prefix of one row of List1 and
// SV().CurrentY, the 1-based position of that row. Continue reads only CurrentY, so it stays
// disabled until a row has been marked.
class SelVarY1 : public ui::Form {
 public:
  SelVarY1() : Form("SelVarY1") {
    move(0, 0, 9480, 6495);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9495, 375);
    Label0->setCaption(kDefaultTitle);
    List1 = &add(Kind::ListBox, "List1", 120, 480, 8800, 4335);
    Label1 = &add(Kind::Label, "Label1", 120, 4920, 8800, 495);
    Label1->setCaption("Double click the Y variable (the selected variable will be indicated by an asterisk: *)");
    Label1->setWordWrap(true);
    Command2 = &add(Kind::CommandButton, "Command2", 120, 5640, 1500, 375);
    Command2->setCaption("Back");
    Command1 = &add(Kind::CommandButton, "Command1", 7420, 5640, 1500, 375);
    Command1->setCaption("Continue");
    Command1->setDefault(true);

    onLoad = [this] { Guarded([this] { Form_Load(); }); };
    onActivate = [this] {
      if (FirstActivation()) Form_FirstActivate();
    };
    List1->onDblClick = [this] { MarkDependentVariable(); };
    Command1->onClick = [this] { Guarded([this] { AcceptDependentVariable(); }); };
    Command2->onClick = [] { RestartVariableSelection(); };
  }

 private:
  void Form_Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*List1);
    Command1->setEnabled(false);
    const int k = SelectedVariableCount();
    for (int j = 1; j <= k; ++j) List1->addItem(SelectedVariableName(j));
    // With one variable there is nothing to choose: it is marked at once, which also enables
    // Continue.
    if (k == 1) {
      List1->setListIndex(0);
      MarkDependentVariable();
    }
    AlignRightEdges(*Command1, *List1);
  }

  void Form_FirstActivate() {
    const std::string title(TrimBlanks(ModelSet().YFormCaption));
    Label0->setCaption(title.empty() ? kDefaultTitle : " " + title);
    StyleTitleLabel(*this, *Label0);
    if (CurrentModelTraits().likelihoodModel && List1->listCount() > 0) {
      // The first selected variable is the dependent one; the user is not asked.
      List1->setListIndex(0);
      MarkDependentVariable();
      // The click is posted so that it runs after this activation handler has returned. The form
      // is looked up by name then, because it may have been unloaded in the meantime.
      ui::Post([] {
        if (ui::Form* f = ui::LoadedForm("SelVarY1"); f && f->isLoaded())
          if (Control* c = f->find("Command1")) c->click();
      });
    }
  }

  void MarkDependentVariable() {
    const int i = List1->listIndex();
    if (i < 0 || i >= List1->listCount()) return;
    // Old marks go before the new one is set, so one row at most carries the asterisk and a second
    // double click on the marked row does not give "* * ". With rows "* A" and "B", choosing B
    // gives "A" and "* B", and CurrentY = 2.
    for (int e = 0; e < List1->listCount(); ++e) {
      const std::string entry = List1->list(e);
      if (IsMarked(entry)) List1->setList(e, std::string(TrimBlanks(entry.substr(2))));
    }
    List1->setList(i, "* " + List1->list(i));
    SV().CurrentY = i + 1;
    Command1->setEnabled(true);
  }

  void AcceptDependentVariable() {
    const int y = SV().CurrentY;
    // BeginModel comes first, since the next line stores the model it has begun.
    BeginModel(y);
    KeepModelInStores(Model());
    WriteYFile(y);
    ShowFormByName(ModelSet().FormAfterY.Resolve());
  }

  static void WriteYFile(int y) {
    const int n = SelectedObservationCount();
    SeriesSet s{{SelectedVariableName(y)}, Eigen::MatrixXd(n, 1)};
    // Observations count from 1 and matrix rows from 0: t = 1 fills row 0.
    for (int t = 1; t <= n; ++t) s.values(t - 1, 0) = SelectedDataValue(t, y);
    if (!WriteVariableFile(DataFolderFile(kYFile), s)) ReportUnwritten(kYFile);
  }

  Control *Label0, *List1, *Label1, *Command2, *Command1;
};

}  // namespace

std::unique_ptr<ui::Form> MakeSelVarY1() { return std::make_unique<SelVarY1>(); }

}  // namespace tav::model_forms
