// NLMODEL1: the model builder. The user chooses variables, a transformation
// from the menu (and its constant where it has one), may add a comment, and
// confirms: each confirmed step is appended to the model file at once and
// its new variables join the list. The last variable created is the model.
#include <memory>
#include <string>
#include <vector>

#include "common/browser.h"
#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/model_session.h"
#include "common/number_entry.h"
#include "common/program_hooks.h"
#include "common/session.h"
#include "files/handover_lines.h"
#include "files/model_files.h"
#include "files/write_failure.h"
#include "num/regression/model_terms.h"
#include "platform/files.h"
#include "platform/ui.h"
#include "regression/nonlinear/model_builder.h"
#include "regression/nonlinear/nl_side_forms.h"
#include "regression/nonlinear/nonlinear_mode.h"
#include "text/core/numtext.h"
#include "text/regression/model_terms_text.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;
namespace fs = std::filesystem;

// The name of the dependent variable is fetched only for least squares; a mode that fits none of
// the three tests gets the bare beginning of the title.
std::string TitleOf(const NonlinearMode& mode) {
  if (mode.likelihood()) return " Specification of the log-likelihood";
  if (mode.leastSquares()) return " Specification of the response function g(x,b) of " + AltIndexedVariableName(1);
  if (mode.moments()) return " Specification of conditional moment equations";
  return " Specification of ";
}

// Makes the text of a multi-line box. The last line gets its CR LF too, and an empty list gives an
// empty text.
std::string WithLineEnds(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// A side form closed by the form that opened it.
void CloseSideForm(const char* name) {
  // A slot is freed only when it names this very form, letter case aside, so that another side
  // form standing in it keeps its place. When the form is not loaded, nothing is touched.
  ui::Form* f = ui::LoadedForm(name);
  if (!f) return;
  DisplayState& d = Display();
  if (UpperCase(d.SideSlot.name) == UpperCase(name)) d.SideSlot = {};
  if (UpperCase(d.FirstSideSlot.name) == UpperCase(name)) d.FirstSideSlot = {};
  f->unload();
}

// The form goes round in a cycle: variables are chosen in Frame1, the transformation in Frame2, a
// constant is asked for where needed, the result is previewed, and the confirmation leads back to
// Frame1 with a longer list. The rules and the selection live in builder_; the lists and the
// hidden boxes mirror it, so a handler that changes one has to change the other.
class NLModel1 : public ui::Form {
 public:
  NLModel1() : Form("NLMODEL1") {
    move(0, 0, 9480, 6495);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9480, 375);
    Frame1 = &add(Kind::Frame, "Frame1", 120, 480, 9240, 4935);
    Frame1->setCaption("Double click to select one or more variables to be transformed");
    List1 = &add(Kind::ListBox, "List1", 120, 300, 5400, 4095, Frame1);
    List3 = &add(Kind::ListBox, "List3", 5640, 300, 3480, 3495, Frame1);
    Command2 = &add(Kind::CommandButton, "Command2", 5640, 3960, 1635, 375, Frame1);
    Command2->setCaption("Oops");
    Command1 = &add(Kind::CommandButton, "Command1", 7485, 3960, 1635, 375, Frame1);
    Command1->setCaption("Selection OK");

    // Takes the same place as Frame1, so exactly one of the two may be visible at a time.
    Frame2 = &add(Kind::Frame, "Frame2", 120, 480, 9240, 4935);
    Frame2->setCaption("Double click a transformation");
    Frame6 = &add(Kind::Frame, "Frame6", 120, 240, 3135, 4575, Frame2);
    Frame6->setCaption("Selected variables:");
    Text4 = &add(Kind::TextBox, "Text4", 120, 300, 2895, 4155, Frame6);
    Text4->setMultiLine(true);
    Text4->setLocked(true);
    Text4->setScrollBars(3);
    Frame3 = &add(Kind::Frame, "Frame3", 3360, 240, 5760, 4575, Frame2);
    Frame3->setCaption("Transformations: z -> f(z)");
    List2 = &add(Kind::ListBox, "List2", 120, 300, 5520, 4155, Frame3);
    // Frame4 and Frame5 lie over the lower part of Frame3; the list has to be shortened whenever
    // one of them is shown.
    Frame4 = &add(Kind::Frame, "Frame4", 3360, 3600, 5760, 1215, Frame2);
    Frame4->setCaption("Enter c");
    Text3 = &add(Kind::TextBox, "Text3", 120, 360, 1335, 315, Frame4);
    Command3 = &add(Kind::CommandButton, "Command3", 1560, 330, 855, 375, Frame4);
    Command3->setCaption("c OK");
    Label3 = &add(Kind::Label, "Label3", 2520, 300, 3120, 495, Frame4);
    Label3->setWordWrap(true);
    Label3->setCaption("and click 'c OK' or hit the enter key");
    Frame5 = &add(Kind::Frame, "Frame5", 3360, 2880, 5760, 1935, Frame2);
    Frame5->setCaption("Chosen transformation(s)");
    Text2 = &add(Kind::TextBox, "Text2", 120, 300, 5520, 975, Frame5);
    Text2->setMultiLine(true);
    Text2->setLocked(true);
    Text2->setScrollBars(3);
    Command4 = &add(Kind::CommandButton, "Command4", 120, 1380, 1695, 375, Frame5);
    Command4->setCaption("Add comment");
    Command5 = &add(Kind::CommandButton, "Command5", 1920, 1380, 1695, 375, Frame5);
    Command5->setCaption("Oops!");
    Command6 = &add(Kind::CommandButton, "Command6", 3720, 1380, 1920, 375, Frame5);
    Command6->setCaption("Transformation OK");

    Command7 = &add(Kind::CommandButton, "Command7", 120, 5520, 1335, 375);
    Command7->setCaption("Back");
    Command8 = &add(Kind::CommandButton, "Command8", 1560, 5520, 1335, 375);
    Command8->setCaption("Help");
    Command9 = &add(Kind::CommandButton, "Command9", 3000, 5520, 2295, 375);
    Command9->setCaption("About transformations");
    Command10 = &add(Kind::CommandButton, "Command10", 6720, 5520, 2535, 375);
    Command10->setCaption("Select the final model");

    // Hidden state: the chosen transformation, the comment in hand, the
    // numbers of the chosen variables and the parameter count.
    Text5 = &add(Kind::TextBox, "Text5", 120, 6000, 1000, 315);
    // The comment form finds this box by its name, so the name must stay the same in both places.
    CommentTxt = &add(Kind::TextBox, "CommentTxt", 1200, 6000, 1000, 315);
    List5 = &add(Kind::ListBox, "List5", 2280, 6000, 1000, 315);
    Text1 = &add(Kind::TextBox, "Text1", 3360, 6000, 1000, 315);

    onLoad = [this] { Form_Load(); };
    onActivate = [this] { StyleTitleLabel(*this, *Label0); };
    List1->onDblClick = [this] { VariableChosen(); };
    Command2->onClick = [this] { ClearSelection(); };
    Command1->onClick = [this] { SelectionConfirmed(); };
    List2->onDblClick = [this] { TransformationChosen(); };
    Command3->onClick = [this] { ConstantEntered(); };
    Text3->onKeyPress = [this](int& key) {
      if (key == ui::KeyReturn) {
        key = 0;
        ConstantEntered();
      }
    };
    Command4->onClick = [this] { AddComment(); };
    Command5->onClick = [this] { ShowMenu(); };
    Command6->onClick = [this] { TransformationConfirmed(); };
    Command7->onClick = [] { RestartVariableSelection(); };
    Command8->onClick = [] { ShowSideForm("CURVMOMHelp"); };
    Command9->onClick = [this] { OpenWithBrowser(this, InFolderOfMain("NLTRANS.PDF")); };
    Command10->onClick = [this] { FinalModelChosen(); };
  }

 private:
  static std::string InFolderOfMain(const std::string& name) { return ui::JoinPath(S().MainFolder, name); }
  fs::path ModelFile() const { return DataFolderFile(ModelFileName(NL())); }

  // Everything starts afresh here: a new builder, the list of its variables, a parameter count of
  // 0 and no model file. The other handlers use builder_ without a test and depend on this having
  // run.
  void Form_Load() {
    const NonlinearMode& mode = NL();
    ApplyStandardFontToForm(*this);
    for (Control* c : {List1, List2, List3, Text2, Text4}) ApplyListFont(*c);
    for (Control* c : {Text5, CommentTxt, List5, Text1, Text3, Command3, Command8, Command10, Frame2})
      c->setVisible(false);
    Command8->setVisible(mode.moments());
    Command6->setEnabled(false);
    Command1->setEnabled(false);
    Label0->setCaption(TitleOf(mode));
    if (mode.moments()) Command10->setCaption("Select the moments");
    builder_ = std::make_unique<ModelBuilder>(mode, RegressorNames(Model()), S().DataType);
    // The rows follow the builder's order, which is why row i can later stand for variable i + 1.
    for (const std::string& line : builder_->variableLines()) List1->addItem(line);
    Text1->setText("0");
    // The model starts empty: the selection forms' provisional model goes.
    std::error_code ec;
    // Confirmed steps are appended, so a file left in place would put its old steps in front of
    // the new ones. The error code keeps a missing file from throwing.
    fs::remove(ModelFile(), ec);
    Frame1->setVisible(true);
  }

  void VariableChosen() {
    const int at = List1->listIndex();
    // Rows count from 0 and the builder's variables from 1, so row 0 selects X(1). When the
    // builder refuses the choice, the lists stay as they are and keep matching its selection.
    if (at < 0 || !builder_->select(at + 1)) return;
    List5->addItem(std::to_string(at + 1));
    List3->addItem(List1->list(at));
    Command1->setEnabled(true);
  }

  void ClearSelection() {
    builder_->clearSelection();
    List3->clear();
    List5->clear();
    Command1->setEnabled(false);
  }

  void SelectionConfirmed() {
    Text4->setText(WithLineEnds(builder_->selectedLines()));
    List2->clear();
    // The menu is asked for anew at each confirmed selection. Its rows must keep the builder's
    // order, since the row number is later passed to asksForConstant.
    for (const std::string& entry : builder_->menu()) List2->addItem(entry);
    Frame1->setVisible(false);
    Frame2->setVisible(true);
    ShowMenu();
    Command1->setEnabled(false);
  }

  // The transformation list at full height, nothing chosen.
  void ShowMenu() {
    // A comment belongs to the transformation in hand, and going back to the menu gives that one
    // up. The selected variables remain.
    DropComment();
    Frame4->setVisible(false);
    Frame5->setVisible(false);
    // Undoes ShortenMenuAbove; the two heights are those of the constructor.
    Frame3->setHeight(4575);
    List2->setHeight(4155);
    Command6->setEnabled(false);
  }

  // The list ends above the frame shown under it.
  void ShortenMenuAbove(const Control& below) {
    // Frame3 ends 60 units above the frame below, and 420 is the difference between the full
    // heights 4575 and 4155. For Frame4 this gives 3600 - 240 - 60 = 3300 and a list of 2880; for
    // Frame5 it gives 2580 and 2160.
    Frame3->setHeight(below.top() - Frame3->top() - 60);
    List2->setHeight(Frame3->height() - 420);
  }

  // Both the stored text and the open form have to go: a form left open could still deliver, by
  // its Done button, a comment meant for an earlier choice.
  void DropComment() {
    CommentTxt->setText("");
    CloseSideForm(kCommentLineForm);
  }

  void TransformationChosen() {
    DropComment();
    const int at = List2->listIndex();
    if (builder_->selection().empty() || at < 0) return;
    Text5->setText(List2->list(at));
    // An entry with a constant is not yet a complete step, so the preview and the confirmation
    // wait for ConstantEntered. Other entries are previewed at once.
    if (builder_->asksForConstant(at)) {
      Frame5->setVisible(false);
      Frame4->setVisible(true);
      ShortenMenuAbove(*Frame4);
      Text3->setText("");
      Text3->setVisible(true);
      Command3->setVisible(true);
      Command3->setDefault(true);
      Command6->setEnabled(false);
      Text3->setFocus();
      return;
    }
    Frame4->setVisible(false);
    Frame5->setVisible(true);
    ShortenMenuAbove(*Frame5);
    // The confirmation reads this box for every transformation; the 0 gives it a number, so that
    // no question comes up for a step without a constant.
    Text3->setText("0");
    Preview();
    Command6->setEnabled(true);
  }

  // A text that is no number is asked for again; Cancel there ends the program.
  static double Entered(Control& box) {
    std::string text = box.text();
    // The text is written back to the box below, so that the box agrees with the value returned.
    const NumberEntry e = TextToNum(text);
    if (e.cancelled) EndModule();
    box.setText(text);
    return e.value;
  }

  void ConstantEntered() {
    // Return in Text3 leads here, and Command3 is the default button as well. Frame4 is hidden
    // once the constant is taken, so a second call for the same entry ends at this test and does
    // not work the constant in twice.
    if (!Frame4->visible()) return;
    const double c = Entered(*Text3);
    Text3->setText(std::string(TrimBlanks(NumToText(c))));
    // Until here Text5 holds the bare menu entry; now it becomes the step's text with c in it.
    // This must come before Preview, which reads Text5, as the confirmation does later.
    Text5->setText(ModelBuilder::StepTextOf(Text5->text(), c));
    Frame4->setVisible(false);
    Command3->setDefault(false);
    Frame5->setVisible(true);
    ShortenMenuAbove(*Frame5);
    Preview();
    Command6->setEnabled(true);
  }

  void Preview() {
    DropComment();
    // Kept in a field because AddComment needs the number of lines after this call has ended.
    preview_ = builder_->preview(Text5->text());
    Text2->setText(WithLineEnds(preview_.lines));
    const std::string note = builder_->candidateNote(preview_);
    // When no note is shown, one still open from an earlier preview is closed, as it would speak
    // of another transformation.
    if (!ShowLastTransformationNote(note)) CloseSideForm(kLastTransformationForm);
  }

  void AddComment() {
    ShowSideForm(kCommentLineForm);
    CommentTxt->setText("");
    // The box of the form can be filled only once the form is loaded; without it there is nothing
    // to do.
    ui::Form* f = ui::LoadedForm(kCommentLineForm);
    if (!f) return;
    (*f)["Text1"].setText(Text2->text());
    const int lines = static_cast<int>(preview_.lines.size());
    Control& note = (*f)["Label3"];
    // The remark makes sense only when several variables are transformed in one step: two selected
    // variables with two lines show "all 2 transformations", while a single variable shows no
    // remark.
    note.setVisible(lines > 1 && builder_->selection().size() > 1);
    note.setCaption("The comment line applies to all " + std::to_string(lines) + " transformations!");
  }

  void TransformationConfirmed() {
    if (builder_->selection().empty()) return;
    (void)Entered(*Text3);
    // Read before DropComment, which empties the box; the other way round each comment would be
    // lost.
    const std::string comment(TrimBlanks(CommentTxt->text()));
    DropComment();
    // Taken before the step is confirmed, so that only the new variables are added: with four
    // lines before and two created, the loop adds the lines at index 4 and 5.
    const size_t before = builder_->variableLines().size();
    const ModelStep step = builder_->confirm(Text5->text(), comment);
    if (!AppendModelStep(ModelFile(), step)) ReportUnwritten();
    const std::vector<std::string>& lines = builder_->variableLines();
    for (size_t i = before; i < lines.size(); ++i) List1->addItem(lines[i]);
    Text1->setText(NumToText(builder_->parameterCount()));
    List3->clear();
    List5->clear();
    Text5->setText("");
    Frame4->setVisible(false);
    Frame5->setVisible(false);
    Frame2->setVisible(false);
    Frame1->setVisible(true);
    // Puts the list on its last row, the variable created last, which is the candidate for the
    // model.
    List1->setListIndex(List1->listCount() - 1);
    Command6->setEnabled(false);
    // Asked again after each step, since the newest variable decides, and the button can disappear
    // as well as appear.
    const bool offered = builder_->finalModelOffered();
    Command10->setVisible(offered);
    Command10->setEnabled(offered);
  }

  void FinalModelChosen() {
    Command10->setEnabled(false);
    if (builder_->parameterCount() == 0 || builder_->stepCount() == 0) return;
    // For moments no final step is appended: the file is left open for the records of the
    // restrictions, and CURVMOM1 takes over. The other modes close the model with the final step
    // before NLMODEL2 is opened.
    if (NL().moments()) {
      ShowFormByName("CURVMOM1");
      return;
    }
    if (!AppendModelStep(ModelFile(), builder_->finalStep())) ReportUnwritten();
    ShowFormByName("NLMODEL2");
  }

  void ReportUnwritten() const {
    ShowMessage("The model file " + ModelFileName(NL()) + " could not be written in the data folder" +
                    WriteFailureSuffix(ModelFile()) + ".",
                0, NL().name);
  }

  // Created in Form_Load and not in the constructor, because it needs the session's model and data
  // type.
  std::unique_ptr<ModelBuilder> builder_;
  StepPreview preview_;
  Control *Label0, *Frame1, *List1, *List3, *Command2, *Command1, *Frame2, *Frame6, *Text4, *Frame3, *List2, *Frame4,
      *Text3, *Command3, *Label3, *Frame5, *Text2, *Command4, *Command5, *Command6, *Command7, *Command8, *Command9,
      *Command10, *Text5, *CommentTxt, *List5, *Text1;
};

}  // namespace

void RegisterModelBuilderForm() {
  ui::RegisterForm("NLMODEL1", [] { return std::make_unique<NLModel1>(); });
}

}  // namespace tav
