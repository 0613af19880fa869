// NLMODEL2: the review of a built model or a stored template, the template
// store, and the entry of the parameter bounds, after which the model goes
// to the estimation form.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/browser.h"
#include "common/dialogs.h"
#include "common/folders.h"
#include "common/form_display.h"
#include "common/model_session.h"
#include "common/nonlinear_run.h"
#include "common/number_entry.h"
#include "common/program_hooks.h"
#include "common/read_failure.h"
#include "common/selection_settings.h"
#include "common/session.h"
#include "files/codepage.h"
#include "files/debug_log_files.h"
#include "files/file_replace.h"
#include "files/fit_series_files.h"
#include "files/handover_lines.h"
#include "files/model_data.h"
#include "files/model_files.h"
#include "files/nonlinear_model_files.h"
#include "files/variable_file.h"
#include "forms/model_form_support.h"
#include "num/regression/model_terms.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/ui.h"
#include "regression/nonlinear/bound_entry.h"
#include "regression/nonlinear/model_review_loading.h"
#include "regression/nonlinear/nonlinear_forms.h"
#include "regression/nonlinear/nonlinear_mode.h"
#include "regression/nonlinear/nonlinear_program.h"
#include "regression/nonlinear/template_store.h"
#include "regression/nonlinear/treatment_routine.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/regression/model_terms_text.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;
namespace fs = std::filesystem;

const char* const kStoreNote = "Store this model as a template for future  use.  ";
// Used when more than one template is listed; with a single one there is nothing else to choose,
// and kBuildNote takes its place.
const char* const kChooseNote =
    "Double click a template file to choose another model, or click 'Model is NOT OK' to build a new model.";
const char* const kBuildNote = "Click 'Model is NOT OK' to build a new model.";

// The review's texts by mode; the functions mode keeps the design's texts.
struct ReviewTexts {
  // The firstLine text is more than decoration: it becomes the caption of Label1, and
  // BoundsAccepted passes that caption on into the stored model description.
  std::string title, frame, firstLine, objective;
};

// The modes are tested in turn, and what is none of the first three falls through to the last
// return, whose objective is empty.
ReviewTexts TextsOf(const NonlinearMode& mode) {
  if (mode.likelihood())
    return {" Log-likelihood model", "Model for the conditional density f(x|b)", "Model: ln[f(z|b)], where",
            "The objective function (= Log-Likelihood) will be maximized by the simplex iteration method of Nelder "
            "and Mead, "};
  if (mode.leastSquares())
    return {" Nonlinear regression model", "Nonlinear regression model for " + AltIndexedVariableName(1),
            "Model: y = g[x,b]  + u, where",
            "The objective function (= RSS) will be minimized by the simplex iteration method of Nelder and Mead, "};
  if (mode.moments())
    return {" Nonlinear GMM model", "Nonlinear GMM model", "Model variables and moment restrictions",
            "The GMM objective function will be minimized by the simplex iteration method of Nelder and Mead, "};
  return {" Log-likelihood model", "Model for the conditional density f(y|x) of Y", "Model: ln[f(y|x)] = g[z,b], where",
          ""};
}

// The objective texts end in a comma and a space because this note continues their sentence.
std::string MethodNote(const std::string& objective) {
  return objective +
         "starting from one or several random drawings from the uniform distribution on the hypercube formed by the "
         "lower- and upperbounds of the parameters. Also, the objective function will be penalized if the parameters "
         "cross their bounds, such that the optimal solution will be confined to the hypercube involved.";
}

// The form moves one way through its stages: ShowModelAndTemplates finds a model, ShowLoadedModel
// offers it, ModelAccepted swaps the template frame for the bounds frame, AskLower,
// LowerBoundEntered and AcceptPair go round once per pair, and BoundsAccepted hands the run on.
// Between the stages the counts live as text in hidden controls: Text1 holds the number of
// variables, Text2 the number of parameters and Text5 the index of the parameter being asked for.
class NLModel2 : public ui::Form {
 public:
  // Form_Load hides List1, Label6, Text1, Text2, Text5, Lowerbound, Upperbound, PreviousLB and
  // PreviousUB, and nothing here shows them again. They store values, and the positions of List1,
  // Label6 and Text1 also serve as layout marks, so moving one of these three moves visible
  // controls.
  NLModel2() : Form("NLMODEL2") {
    move(0, 0, 9480, 6495);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9480, 375);
    List1 = &add(Kind::ListBox, "List1", 120, 480, 1000, 400);
    Frame1 = &add(Kind::Frame, "Frame1", 120, 480, 9240, 5055);
    Label1 = &add(Kind::Label, "Label1", 120, 300, 8000, 255, Frame1);
    List2 = &add(Kind::ListBox, "List2", 120, 600, 9000, 2100, Frame1);
    Label6 = &add(Kind::Label, "Label6", 120, 2280, 100, 100, Frame1);
    Frame3 = &add(Kind::Frame, "Frame3", 120, 2760, 9000, 1695, Frame1);
    Frame3->setCaption("Templates");
    List3 = &add(Kind::ListBox, "List3", 120, 300, 2400, 1275, Frame3);
    // The sorting matters beyond looks: ShowModelAndTemplates tries the templates from the last
    // position in this order upwards.
    List3->setSorted(true);
    Label5 = &add(Kind::Label, "Label5", 2640, 300, 6240, 615, Frame3);
    Label5->setForeColor(kTextNavy);
    Label5->setWordWrap(true);
    Label5->setCaption(kStoreNote);
    Command7 = &add(Kind::CommandButton, "Command7", 2640, 960, 1215, 375, Frame3);
    Command7->setCaption("Store");
    Command8 = &add(Kind::CommandButton, "Command8", 3960, 960, 1215, 375, Frame3);
    Command8->setCaption("Don't store");
    Check1 = &add(Kind::CheckBox, "Check1", 2640, 1380, 3375, 255, Frame3);
    Check1->setCaption("Double click a template to delete");
    Command10 = &add(Kind::CommandButton, "Command10", 6120, 1200, 2760, 375, Frame3);
    Command10->setCaption("Open model in a text editor");
    Command1 = &add(Kind::CommandButton, "Command1", 120, 4560, 1935, 375, Frame1);
    Command1->setCaption("Model is O.K.");
    Command2 = &add(Kind::CommandButton, "Command2", 2160, 4560, 1935, 375, Frame1);
    Command2->setCaption("Model  is NOT O.K.");

    Text1 = &add(Kind::TextBox, "Text1", 120, 2880, 1000, 315);
    Text2 = &add(Kind::TextBox, "Text2", 1200, 3420, 1000, 315);
    Text5 = &add(Kind::TextBox, "Text5", 2280, 3420, 1000, 315);
    Frame2 = &add(Kind::Frame, "Frame2", 120, 2940, 9240, 1815);
    Frame2->setCaption("Parameter bounds");
    Label2 = &add(Kind::Label, "Label2", 120, 360, 3000, 255, Frame2);
    Text3 = &add(Kind::TextBox, "Text3", 3240, 300, 1815, 315, Frame2);
    Command3 = &add(Kind::CommandButton, "Command3", 5160, 270, 1935, 375, Frame2);
    Command3->setCaption("Lowerbound O.K.");
    Label3 = &add(Kind::Label, "Label3", 120, 780, 3000, 255, Frame2);
    Text4 = &add(Kind::TextBox, "Text4", 3240, 720, 1815, 315, Frame2);
    Command4 = &add(Kind::CommandButton, "Command4", 5160, 690, 1935, 375, Frame2);
    Command4->setCaption("Upperbound O.K.");
    PreviousBounds = &add(Kind::CommandButton, "PreviousBounds", 120, 1260, 3615, 375, Frame2);
    PreviousBounds->setCaption("Same bounds as the previous ones");
    // Command5 and Command6 lie exactly on top of Command3 and Command4, so the two pairs must not
    // be visible together; AcceptPair changes them over when the entry is complete.
    Command5 = &add(Kind::CommandButton, "Command5", 5160, 270, 1935, 375, Frame2);
    Command5->setCaption("Bounds O.K.");
    Command6 = &add(Kind::CommandButton, "Command6", 5160, 690, 1935, 375, Frame2);
    Command6->setCaption("Redo bounds");
    Label4 = &add(Kind::Label, "Label4", 120, 4860, 7680, 1455);
    Label4->setForeColor(kTextNavy);
    Label4->setWordWrap(true);
    Command9 = &add(Kind::CommandButton, "Command9", 7920, 5640, 1335, 375);
    Command9->setCaption("Cancel");
    Lowerbound = &add(Kind::ListBox, "Lowerbound", 3360, 3420, 1000, 400);
    Upperbound = &add(Kind::ListBox, "Upperbound", 4440, 3420, 1000, 400);
    PreviousLB = &add(Kind::TextBox, "PreviousLB", 5520, 3420, 1000, 315);
    PreviousUB = &add(Kind::TextBox, "PreviousUB", 6600, 3420, 1000, 315);

    onLoad = [this] { Form_Load(); };
    // Later activations must not load again, since Load clears List2 and would take the bound
    // lines already added there with it.
    onActivate = [this] {
      if (FirstActivation()) ShowModelAndTemplates();
    };
    Command1->onClick = [this] { ModelAccepted(); };
    Command2->onClick = [] { ShowFormByName("NLMODEL1"); };
    Command3->onClick = [this] { LowerBoundEntered(); };
    Command4->onClick = [this] { AcceptPair(); };
    // The earlier pair is put into the boxes and then goes through AcceptPair as if typed. Text4
    // may still be hidden at this point, which does not matter as only its text is read.
    PreviousBounds->onClick = [this] {
      Text3->setText(PreviousLB->text());
      Text4->setText(PreviousUB->text());
      AcceptPair();
    };
    Command5->onClick = [this] { BoundsAccepted(); };
    Command6->onClick = [] { ShowFormByName("NLMODEL2"); };
    Command7->onClick = [this] { StoreTemplate(); };
    Command8->onClick = [this] { CloseTemplates(); };
    Command9->onClick = [] { RestartVariableSelection(); };
    Command10->onClick = [this] { OpenModelText(); };
    List3->onDblClick = [this] { TemplateChosen(); };
  }

 private:
  const NonlinearMode& Mode() const { return NL(); }
  // The one working copy of the model under review. Templates are copied over it, so that
  // BoundsAccepted and StoreTemplate need to know only this file, wherever the model came from.
  fs::path ModelFile() const { return DataFolderFile(ModelFileName(Mode())); }
  // The functions mode keeps its dimensions and model text in the work folder.
  fs::path SessionFile(const std::string& name) const {
    return Mode().functions() ? fs::path(InFolder(S().WorkFolder, name)) : DataFolderFile(name);
  }

  void Form_Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*List2);
    ApplyListFont(*List3);
    // Hidden, not removed: the code goes on reading and writing several of these controls.
    for (Control* c : {PreviousBounds, Check1, Frame2, List1, Text1, Text2, Text3, Text4, Text5, Lowerbound, Upperbound,
                       PreviousLB, PreviousUB, Label6})
      c->setVisible(false);
    Label2->setCaption("");
    Label3->setCaption("");
    Frame1->setTop(List1->top());
    Frame1->setLeft(List1->left());
    const ReviewTexts texts = TextsOf(Mode());
    Label0->setCaption(texts.title);
    Frame1->setCaption(texts.frame);
    Label1->setCaption(texts.firstLine);
    Label4->setCaption(MethodNote(texts.objective));
    Label4->setVisible(false);
    for (Control* c : {Command3, Command4, Command5, Command6}) c->setVisible(false);
    // Stays disabled until ShowLoadedModel has a model on the screen.
    Command2->setEnabled(false);
  }

  // An existing model file takes precedence over the templates, and if it does not fit, the user
  // is told why and goes to NLMODEL1 without a template being tried. Templates come into play only
  // when there is no model file; without either, NLMODEL1 opens at once.
  void ShowModelAndTemplates() {
    StyleTitleLabel(*this, *Label0);
    List3->clear();
    for (const std::string& name : TemplateNames(kDataFolder, Mode())) List3->addItem(name);
    const int t = List3->listCount();
    if (FileExists(ModelFile().string()) == 1) {
      if (!Load(ModelFile(), true)) {
        ShowFormByName("NLMODEL1");
        return;
      }
    } else if (t == 0) {
      ShowFormByName("NLMODEL1");
      return;
    } else {
      // A template review: from the last template down, the first that fits.
      Command7->setVisible(false);
      // Hiding the store buttons also changes what the list does: TemplateChosen ignores double
      // clicks as long as Command7 is visible.
      Command8->setVisible(false);
      Check1->setVisible(true);
      bool loaded = false;
      // With three templates j runs 2, 1, 0 and stops at the first that loads. If the one at 2
      // does not fit and the one at 1 does, the one at 0 is never read.
      for (int j = t - 1; j >= 0 && !loaded; --j) {
        const std::string name = List3->list(j);
        Label5->setCaption("The initial model is the one in template file " + UpperCase(name) + ". " +
                           (t > 1 ? kChooseNote : kBuildNote));
        List3->setListIndex(j);
        // Copied before it is loaded, so that when the loop stops at a fitting template the
        // working file already holds that same model.
        CopyOver(DataFolderFile(name), ModelFile());
        // No messages here: a template that does not fit the current variables is passed over, and
        // the next one is tried.
        loaded = Load(ModelFile(), false);
      }
      if (!loaded) {
        ShowFormByName("NLMODEL1");
        return;
      }
    }
    ShowLoadedModel();
  }

  static void CopyOver(const fs::path& from, const fs::path& to) {
    std::string bytes;
    // The write is skipped when the read fails, so an unreadable source does not empty the target.
    // Either failure is reported under the target's name.
    if (!ReadFileContents(from, bytes) || !ReplaceHandOverFileContents(to, bytes)) model_forms::ReportUnwrittenFile(to);
  }

  // Fills the lists and the counts; with messages the user is told why a
  // model does not fit.
  bool Load(const fs::path& file, bool withMessages) {
    // The file is checked against the regressors of the current selection, so a template that
    // loaded in one session may be refused in another.
    const ModelLoad load = LoadModelForReview(file, Mode(), RegressorNames(Model()));
    // Cleared before the result is looked at: a failed load leaves both lists empty, while the
    // counts in Text1 and Text2 and the integral flag still belong to the model before. A caller
    // that stays on the form must therefore load a valid model again.
    List1->clear();
    List2->clear();
    if (!load.model) {
      if (withMessages && !load.message.empty()) ShowMessage(load.message, 0, Mode().name);
      return false;
    }
    for (const std::string& f : load.model->fields) List1->addItem(f);
    for (const std::string& l : load.model->lines) List2->addItem(l);
    if (List2->listCount() > 0) List2->setListIndex(List2->listCount() - 1);
    Text1->setText(NumToText(load.model->variables));
    Text2->setText(NumToText(load.model->parameters));
    modelHasIntegral_ = load.model->hasIntegral;
    return true;
  }

  // Expects a successful Load just before, since it takes both counts from the text boxes that
  // Load fills. The size file is rewritten on each call and so follows the model shown.
  void ShowLoadedModel() {
    const double m = ReadNumber(Text1->text()).value;
    const double k = ReadNumber(Text2->text()).value;
    const fs::path dimensions = SessionFile(ModelSizeFileName(Mode().name));
    if (!WriteModelSizeFile(dimensions, {m, k, {}})) model_forms::ReportUnwrittenFile(dimensions);
    setMousePointer(0);
    Command2->setVisible(true);
    Command2->setEnabled(true);
    // Without parameters there is nothing to bound or estimate, so the only way on is to reject
    // the model. The button is switched on again explicitly because a template chosen later may
    // have parameters after one that had none.
    if (k != 0) {
      Command1->setVisible(true);
      Command1->setEnabled(true);
    } else {
      List2->addItem("Model does not involve parameters!");
      List2->setListIndex(List2->listCount() - 1);
      Command1->setVisible(false);
    }
  }

  int ParameterCount() const { return static_cast<int>(ReadNumber(Text2->text()).value); }

  void ModelAccepted() {
    // The list shrinks to 2280 - 600 = 1680 and the frame to 2880 - 480 = 2400. The frame then
    // ends at 2880, just above Frame2, which starts at 2940.
    List2->setHeight(Label6->top() - List2->top());
    Frame1->setHeight(Text1->top() - Frame1->top());
    Frame3->setVisible(false);
    Frame2->setVisible(true);
    Label4->setVisible(true);
    Command1->setVisible(false);
    Command2->setVisible(false);
    // Must come before AskLower, which reads the current parameter from it. A new object also
    // discards whatever an earlier entry held.
    entry_ = std::make_unique<BoundEntry>(ParameterCount());
    AskLower();
    Lowerbound->clear();
    Upperbound->clear();
    List2->setListIndex(List2->listCount() - 1);
  }

  // Starts the entry of one pair for the parameter at which entry_ stands. Its index is kept in
  // Text5, from which LowerBoundEntered builds its captions.
  void AskLower() {
    Text5->setText(std::to_string(entry_->current()));
    Label2->setCaption("Enter lowerbound for b(" + Text5->text() + "):");
    Label3->setCaption("");
    Text3->setText("");
    Text3->setVisible(true);
    Text4->setText("");
    Text4->setVisible(false);
    Command4->setVisible(false);
    // The default button follows the question, so that the Enter key confirms the lower bound
    // first and the upper bound after it.
    Command4->setDefault(false);
    Command3->setVisible(true);
    Command3->setDefault(true);
    Command3->setFontUnderline(true);
    Text3->setFocus();
  }

  // The lower bound is neither read nor checked here. Text3 stays open, so the value can still be
  // changed until AcceptPair reads both boxes.
  void LowerBoundEntered() {
    Command3->setVisible(false);
    Label2->setCaption("Lowerbound for b(" + Text5->text() + "):");
    Label3->setCaption("Enter upperbound for b(" + Text5->text() + "):");
    Text4->setText("");
    Text4->setVisible(true);
    Label3->setVisible(true);
    Command4->setVisible(true);
    Command4->setDefault(true);
    Command4->setFontUnderline(true);
    Text4->setFocus();
  }

  // A text that is no number is asked for again; Cancel there ends the program.
  static double Entered(Control& box) {
    std::string text = box.text();
    const NumberEntry e = TextToNum(text);
    if (e.cancelled) EndModule();
    return e.value;
  }

  void AcceptPair() {
    // There is no entry before ModelAccepted has run.
    if (!entry_) return;
    const double lb = Entered(*Text3);
    // The box shows the number as it was understood, which can differ from what was typed when the
    // value had to be asked for again.
    Text3->setText(Whole(lb));
    const double ub = Entered(*Text4);
    Text4->setText(Whole(ub));
    // Taken before enter is called, so that the line added to List2 names the parameter this pair
    // was given for, even if the entry has moved on.
    const int i = entry_->current();
    // A refused pair leaves no trace in the lists or the bounds file; the code below then asks
    // again for the parameter at which the entry stands.
    if (entry_->enter(lb, ub)) {
      Lowerbound->addItem(NumToText(lb));
      Upperbound->addItem(NumToText(ub));
      AppendBoundPair(lb, ub);
      List2->addItem(BoundLine(lb, i, ub));
      List2->setListIndex(List2->listCount() - 1);
    }
    if (entry_->complete()) {
      for (Control* c : {Command3, Command4, PreviousBounds, Text3, Text4, Label2, Label3}) c->setVisible(false);
      Command5->setVisible(true);
      Command6->setVisible(true);
      return;
    }
    PreviousLB->setText(Whole(lb));
    PreviousUB->setText(Whole(ub));
    PreviousBounds->setVisible(true);
    AskLower();
  }

  // Pairs are appended one by one as they are accepted, so their order in the file is the order of
  // entry.
  void AppendBoundPair(double lb, double ub) {
    const fs::path file = DataFolderFile(ParameterBoundsFileName(Mode().name));
    if (!AppendParameterBound(file, {lb, ub})) model_forms::ReportUnwrittenFile(file);
  }

  static std::vector<std::string> Items(const Control& list) {
    std::vector<std::string> items;
    items.reserve(static_cast<size_t>(list.listCount()));
    for (int i = 0; i < list.listCount(); ++i) items.push_back(list.list(i));
    return items;
  }
  // After the bound entry this includes the bound lines too, because AcceptPair adds them to the
  // same list as the model's lines. That is how the bounds get into the session text and the model
  // description.
  std::vector<std::string> ReviewLines() const { return Items(*List2); }

  // Reached through Command5, which AcceptPair shows only once the entry is complete. The three
  // text files come first, and a failure to write one is reported without stopping; a failed
  // preparation returns to the form, while unreadable data ends the program.
  void BoundsAccepted() {
    // Keeps a second click from starting the work again; the failure branch below enables the
    // button once more.
    Command5->setEnabled(false);
    setMousePointer(11);
    const std::vector<std::string> described = ReviewedModelLines(Mode().name, Label1->caption(), ReviewLines());
    // Composed from the selection summary each time, so a second attempt after a failed
    // preparation does not double the model's lines. Each line is preceded by its break, and the
    // text ends without one.
    std::string sessionText = Sel().SelectionSummary;
    for (const std::string& line : described) sessionText += "\r\n" + line;
    if (!WriteSessionText(DataFolderFile(kSessionTextFile), sessionText))
      model_forms::ReportUnwrittenFile(DataFolderFile(kSessionTextFile));
    if (!WriteModelDescriptionFile(DataFolderFile(kModelDescriptionFile), described))
      model_forms::ReportUnwrittenFile(DataFolderFile(kModelDescriptionFile));
    if (!WriteDebugDefinitions(DataFolderFile(kDebugDefinitionsFile), ReviewLines()))
      model_forms::ReportUnwrittenFile(DataFolderFile(kDebugDefinitionsFile));
    // The model program, its data and bounds, ready for the estimation.
    const NonlinearMode& mode = Mode();
    RunPreparation prepared =
        PrepareModelProgramFile(ModelFile(), RegressorCount(Model()), mode.evaluatesTreatment(), mode.name);
    if (!prepared.ok) {
      ShowMessage(prepared.message, 0, prepared.title);
      setMousePointer(0);
      Command5->setEnabled(true);
      return;
    }
    // Read before the memory of the written files is switched off.
    auto files = ReadModelDataFiles();
    // The run holds its own copy of the data from here: what the selection
    // forms' files kept is let go (a later read takes the files).
    SetWrittenVariableFileMemory(WrittenFileMemory::kOff);
    if (!files) EndOnReadFailure(files.failure());
    NonlinearRunState run;
    run.program = std::move(prepared.program);
    run.modelHasIntegral = modelHasIntegral_;
    // The data must be derived before the next line moves the files away; in the other order
    // ModelDataOf would work on a moved-from object.
    run.data = ModelDataOf(*files);
    run.files = std::move(*files);
    run.parameterCount = ParameterCount();
    run.variableCount = static_cast<int>(ReadNumber(Text1->text()).value);
    // Taken from the entry itself, not from the text in Lowerbound and Upperbound. The estimation
    // form indexes both vectors up to parameterCount, so each needs one value per parameter.
    run.lower = entry_ ? entry_->lower() : std::vector<double>{};
    run.upper = entry_ ? entry_->upper() : std::vector<double>{};
    run.evaluation.treatmentProbability = TreatmentRoutineOf(mode);
    // A GMM estimation starts at its first stage, with the identity as weight matrix.
    ShowEstimationForm(std::move(run));
  }

  void StoreTemplate() {
    Command7->setEnabled(false);
    Command8->setEnabled(false);
    const std::vector<std::string> names = Items(*List3);
    const int n = NextTemplateNumber(names);
    const std::string name = TemplateName(Mode(), n);
    // The qualification is needed: inside the class the plain name finds this method, which takes
    // no arguments, and hides the function of the namespace. The new name is listed only if the
    // file was stored.
    if (tav::StoreTemplate(ModelFile(), DataFolderFile(name), RegressorCount(Model()))) List3->addItem(name);
    CloseTemplates();
  }

  void CloseTemplates() {
    // The model list takes over the room of the hidden frame: 2760 + 1695 - 600 = 3855, so it ends
    // at 4455, above the buttons at 4560.
    List2->setHeight(Frame3->top() + Frame3->height() - List2->top());
    Frame3->setVisible(false);
  }

  // One double click serves both choosing and deleting. In either case the template is first
  // loaded and made the working model, so a user who ticked the box but declines the deletion ends
  // up with that template chosen.
  void TemplateChosen() {
    if (Command7->visible()) return;
    const int at = List3->listIndex();
    if (at < 0) return;
    const std::string name = List3->list(at);
    const int count = List3->listCount();
    // Loaded from its own file before anything is copied, so an incompatible template cannot
    // overwrite the working model. The failed attempt has emptied the lists, which is why the
    // model is loaded again below.
    if (!Load(DataFolderFile(name), true)) {
      ShowMessage("Template " + name + " is incompatible with the X variables!", 0, "ERROR");
      (void)Load(ModelFile(), true);
      return;
    }
    CopyOver(DataFolderFile(name), ModelFile());
    Label5->setCaption("The model is the one in template file " + UpperCase(name) + ". " +
                       (count > 1 ? kChooseNote : kBuildNote));
    if (Check1->value() != 1) {
      ShowLoadedModel();
      return;
    }
    if (MessageBox("Delete template " + UpperCase(name) + "?", 4, Mode().name) != kYes) {
      ShowLoadedModel();
      return;
    }
    std::error_code ec;
    fs::remove(DataFolderFile(name), ec);
    // The working file is by now a copy of the deleted template and goes with it; otherwise the
    // next review would find it and present the deleted model again. With the error code passed, a
    // failed removal raises no exception.
    fs::remove(ModelFile(), ec);
    List3->removeItem(at);
    OpenModelBuilder();
  }

  void OpenModelText() {
    // The functions mode differs twice, in the name chosen here and in the folder that SessionFile
    // picks.
    const fs::path file = SessionFile(Mode().functions() ? kModelFunctionsTextFile : kModelTextFile);
    if (!WriteModelTextFile(file, ReviewLines())) model_forms::ReportUnwrittenFile(file);
    ShowInTextEditor(file.string(), Command10);
  }

  // Null until the model is accepted. AskLower uses it unchecked and may be called only after
  // ModelAccepted has created it.
  std::unique_ptr<BoundEntry> entry_;
  bool modelHasIntegral_ = false;  // of the model last loaded
  Control *Label0, *List1, *Frame1, *Label1, *List2, *Label6, *Frame3, *List3, *Label5, *Command7, *Command8, *Check1,
      *Command10, *Command1, *Command2, *Text1, *Text2, *Text5, *Frame2, *Label2, *Text3, *Command3, *Label3, *Text4,
      *Command4, *PreviousBounds, *Command5, *Command6, *Label4, *Command9, *Lowerbound, *Upperbound, *PreviousLB,
      *PreviousUB;
};

}  // namespace

// Has to run before the form can be opened by name, as the estimation form does to redo the model
// or bounds. The factory builds a new object on each call, with no bound entry carried over.
void RegisterModelReviewForm() {
  ui::RegisterForm("NLMODEL2", [] { return std::make_unique<NLModel2>(); });
}

}  // namespace tav
