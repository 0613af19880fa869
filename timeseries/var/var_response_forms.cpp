/*
 * Runs three forms in a row: the first computes the innovation responses, the second shows the
 * variance decomposition and the third draws the plots. A VarResponseChain passes by value from
 * form to form, while the results themselves travel through files in the data folder, so the first
 * form's work has to succeed before the other two have anything current to read. Text for the
 * output file is held in each form's kept_ and goes out on leaving, unless the form releases it.
 * The plot form opens itself again for each plot chosen, with the plot's number and the list of
 * saved plots on disk as its memory.
 */
#include "timeseries/var/var_response_forms.h"

#include <memory>
#include <optional>

#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/plot_picture.h"
#include "common/program_hooks.h"
#include "common/session.h"
#include "common/session_header.h"
#include "files/handover_lines.h"
#include "files/output_text_file.h"
#include "files/var_response_files.h"
#include "files/write_failure.h"
#include "forms/kept_on_leaving.h"
#include "forms/long_work.h"
#include "forms/picture_help.h"
#include "forms/plot_window.h"
#include "forms/unappended_text.h"
#include "platform/ui.h"
#include "text/core/numtext.h"
#include "text/core/text_lines.h"
#include "timeseries/var/var_response_plot.h"
#include "timeseries/var/var_response_road.h"
#include "timeseries/var/var_working_time.h"

namespace tav {
namespace {

namespace fs = std::filesystem;
using ui::Control;
using ui::Kind;

// Both the horizon the form opens with and the floor of the "Horizon down" button; no upper limit
// is set.
constexpr int kLeastHorizon = 10;

fs::path Folder() { return DataFolderPath(); }

void SayResponseFailure(const std::string& text) { ShowMessage(text, 0, "Tavolin module " + ProgramName()); }

// The marks in list_ still hold while the present plot form is open; what is lost is their
// hand-over to the next opening, which reads the list from disk.
void SayUnwrittenPlotList() {
  SayResponseFailure("The list of the plots could not be written" +
                     WriteFailureSuffix(DataFolderFile(kResponsePlotListFile)) +
                     ": which plots were saved will not be kept.");
}

// Appends the text to the output text; a failure is said, with where the
// text is kept for the next append.
void AppendResponseOutput(const std::string& bytes) {
  const OutputAppend a = AppendOutputText(OutputTextPath(), bytes);
  SayUnappendedText(a, "The results", "Tavolin module " + ProgramName());
}

Control& ResponseButton(ui::Form& f, const char* name, const char* caption, int left, int top, int width) {
  Control& b = f.add(Kind::CommandButton, name, left, top, width, 375);
  b.setCaption(caption);
  return b;
}

// --- VARIR2 -----------------------------------------------------------------------

class ResponseForm : public ui::Form {
 public:
  // The form passes through three states: choosing a horizon, working, and showing the result.
  // Start leads to the second and Show to the third, and the buttons visible at any time follow
  // from that state.
  explicit ResponseForm(VarResponseChain chain) : Form(kVarResponseForm), chain_(std::move(chain)) {
    move(0, 0, 9480, 6435);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9480, 255);
    Label1 = &add(Kind::Label, "Label1", 120, 420, 3600, 255);
    Command4 = &ResponseButton(*this, "Command4", "Horizon down", 3840, 360, 1800);
    Command5 = &ResponseButton(*this, "Command5", "Horizon up", 5760, 360, 1800);
    Text2 = &add(Kind::TextBox, "Text2", 120, 840, 9000, 4680);
    Text2->setMultiLine(true);
    Text2->setScrollBars(2);
    Text2->setLocked(true);
    Check1 = &add(Kind::CheckBox, "Check1", 120, 5700, 2400, 255);
    Check1->setCaption("Store output");
    Command2 = &ResponseButton(*this, "Command2", "Back", 2640, 5640, 1800);
    Command1 = &ResponseButton(*this, "Command1", "Start", 5400, 5640, 1800);
    Command3 = &ResponseButton(*this, "Command3", "Continue", 7320, 5640, 1800);
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*Text2);
      ShowHorizon();
      Command4->setEnabled(false);
      Command1->setDefault(true);
      // Continue and the store box stay hidden until Show has a result, since before that there is
      // neither a text to store nor a file for the next form.
      Command3->setVisible(false);
      Check1->setVisible(false);
      Check1->setValue(0);
      Text2->setText("Adjust the innovation response horizon and click the 'Start' button");
      show();
      AlignRightEdges(*Command3, *Text2);
    };
    onActivate = [this] {
      // Label0 later carries the seconds of the work and then the title of the result. Without
      // this test, coming back to the window would put the opening title over them.
      if (!FirstActivation()) return;
      Label0->setCaption(" VAR innovation responses with standard errors");
      StyleTitleLabel(*this, *Label0);
    };
    Command4->onClick = [this] {
      horizon_ = std::max(kLeastHorizon, horizon_ - 1);
      ShowHorizon();
    };
    Command5->onClick = [this] {
      ++horizon_;
      ShowHorizon();
    };
    Command1->onClick = [this] { Start(); };
    // The model goes back to the form that asked for the responses; a chain without a back
    // function starts a new selection of variables instead.
    Command2->onClick = [this] { chain_.back ? chain_.back(chain_.model) : RestartVariableSelection(); };
    Command3->onClick = [this] { Continue(); };
  }

 private:
  void ShowHorizon() {
    Label1->setCaption("Innovation response horizon =" + NumToText(horizon_));
    Command4->setEnabled(horizon_ > kLeastHorizon);
  }

  // Runs once in the life of the form: nothing in this class turns the Start button on again or
  // brings the horizon buttons back, so another horizon is reached through Back and a new form.
  void Start() {
    Command1->setEnabled(false);
    Command4->setVisible(false);
    Command5->setVisible(false);
    setMousePointer(11);
    Text2->setText("");
    // The derivatives of the responses take their time on a large VAR: the
    // window answers meanwhile and counts the seconds.
    clock_.Start(" Making innovation responses with standard errors");
    // Has to follow clock_.Start: the caption is used here without a test, whereas the beat below
    // leaves the title alone when there is none.
    Label0->setCaption(*clock_.Caption());
    work_.Start({Command2, Command3},
                [inputs = VarResponseInputsOf(chain_.model, Folder(), horizon_)](Work::Task&) {
                  // The work uses only inputs, a copy made before it starts with the horizon fixed
                  // in it. It touches no control or member of the form; that is left to beat and
                  // finished.
                  return RunVarResponses(inputs);
                },
                {.progress = {},
                 .beat =
                     [this] {
                       if (const auto caption = clock_.Caption()) Label0->setCaption(*caption);
                     },
                 .finished = [this](VarResponseRoadResult&& r) { Show(r); }});
  }

  // Takes one of three ways: a refusal shows its reason and holds no text, unwritten files leave
  // the text storable but end the road here, and a full result opens the way to Continue.
  void Show(const VarResponseRoadResult& r) {
    setMousePointer(0);
    if (!r.refusal.empty()) {
      Label0->setCaption(" VAR innovation responses with standard errors");
      Text2->setText(r.refusal);
      SayResponseFailure(r.refusal);
      return;
    }
    text_ = r.text;
    Text2->setText(text_);
    // Stored as Continue stores them however the form is left.
    kept_.Hold([this] {
      // The box and the text are read when the form is left, not when this is held, so the last
      // state of the tick decides.
      if (Check1->value() == 1) AppendResponseOutput(kCrLf + text_ + kCrLf);
    });
    Label0->setCaption(" Innovation responses with standard errors ");
    Check1->setVisible(true);
    if (!r.unwritten.empty()) {
      SayResponseFailure("The files of the decomposition and the plots could not be written: " +
                         UnwrittenNames(Folder(), r.unwritten) +
                         ". The responses can be stored, but not shown further.");
      // Continue stays hidden because the next forms read the very files that failed. The tick is
      // set for the user, so that leaving through Back stores the responses unless it is taken
      // off.
      Check1->setValue(1);
      Command2->setFocus();
      return;
    }
    Command3->setVisible(true);
    Command3->setFocus();
  }

  // The order matters: the text is stored and the old plot state removed before the next form
  // opens. A list left from earlier responses with the same number of plots would pass the size
  // test in ResponsePlotForm::Load, and new plots would show as already saved. A failed removal is
  // said but does not stop the road.
  void Continue() {
    Command3->setEnabled(false);
    setMousePointer(11);
    kept_.Keep();
    if (!ResetResponsePlotState(Folder()))
      SayResponseFailure("The plot list of earlier responses could not be removed.");
    ShowVarDecomposition(chain_);
  }

  using Work = LongWork<VarResponseRoadResult>;

  VarResponseChain chain_;
  int horizon_ = kLeastHorizon;
  std::string text_;
  // Read by the beat of the running work, hence declared before work_, so that it is destroyed
  // after it.
  VarWorkingTime clock_;
  Control *Label0, *Label1, *Command4, *Command5, *Text2, *Check1, *Command2, *Command1, *Command3;
  KeptOnLeaving kept_{*this};
  Work work_;  // last: a form that goes away takes its work with it
};

// --- VARDECOMP --------------------------------------------------------------------

class DecompositionForm : public ui::Form {
 public:
  // Shows the lines that RunVarResponses wrote to the decomposition file; the chain is only
  // carried through to the plots.
  explicit DecompositionForm(VarResponseChain chain) : Form(kVarDecompositionForm), chain_(std::move(chain)) {
    move(0, 0, 9480, 6435);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9480, 255);
    Text1 = &add(Kind::TextBox, "Text1", 120, 360, 9000, 5160);
    Text1->setMultiLine(true);
    Text1->setScrollBars(3);
    Text1->setLocked(true);
    Check1 = &add(Kind::CheckBox, "Check1", 120, 5700, 6000, 255);
    Check1->setCaption("Write the forecast error variance decomposition to the output file");
    Command1 = &ResponseButton(*this, "Command1", "Continue", 7320, 5640, 1800);
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*Text1);
      Check1->setValue(1);
      const auto lines = ReadDecompositionFile(Folder() / kDecompositionFile);
      std::string text;
      if (lines) {
        for (const std::string& line : *lines) text += line + kCrLf;
      } else {
        text = "The variance decomposition cannot be read (" + lines.failure().cause + ")." + kCrLf;
        // The closure below stores whatever the text box holds, which is now the failure message,
        // so the tick is taken off to keep that out of the output.
        Check1->setValue(0);
      }
      Text1->setText(text);
      kept_.Hold([this] {
        if (Check1->value() == 1) AppendResponseOutput(kCrLf + Text1->text() + kCrLf);
      });
      show();
      AlignRightEdges(*Command1, *Text1);
    };
    onActivate = [this] {
      if (!FirstActivation()) return;
      Label0->setCaption(" VAR forecast error variance decomposition");
      StyleTitleLabel(*this, *Label0);
    };
    Command1->onClick = [this] {
      Command1->setEnabled(false);
      // Stores the text before the plot form opens, so that the decomposition stands in the output
      // ahead of any note about a saved picture.
      kept_.Keep();
      ShowVarResponsePlots(chain_);
    };
  }

 private:
  VarResponseChain chain_;
  Control *Label0, *Text1, *Check1, *Command1;
  KeptOnLeaving kept_{*this};
};

// --- VIRPlot2 ---------------------------------------------------------------------

class ResponsePlotForm : public ui::Form {
 public:
  // One opening of this form shows one plot. Choosing another writes its number and opens a new
  // form, whose Load finds the number and the list on disk.
  explicit ResponsePlotForm(VarResponseChain chain) : Form(kVarResponsePlotForm), chain_(std::move(chain)) {
    move(0, 0, 9480, 6435);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9480, 255);
    Label3 = &add(Kind::Label, "Label3", 120, 300, 9000, 255);
    Picture1 = &add(Kind::PictureBox, "Picture1", 120, 600, 9000, 3600);
    Picture1->setBackColor(kWhite);
    Label1 = &add(Kind::Label, "Label1", 120, 4260, 9000, 255);
    Label1->setCaption("The dots represent the plus and minus 1 and 2 times the standard error bands");
    Label2 = &add(Kind::Label, "Label2", 120, 4560, 5400, 255);
    Label2->setCaption("Double click an innovation response plot or click 'Done'");
    List1 = &add(Kind::ListBox, "List1", 120, 4860, 6600, 1380);
    Command1 = &ResponseButton(*this, "Command1", "Save this picture", 6960, 4860, 2160);
    Command6 = &ResponseButton(*this, "Command6", "How to print pictures", 6960, 5340, 2160);
    Command2 = &ResponseButton(*this, "Command2", "Done", 6960, 5820, 2160);
    // Drawn again at every new size of the box; a picture of the new size
    // is not the one saved before.
    plot_.emplace(
        *this, *Picture1, [this] { DrawCurrent(); }, [this] { Command1->setEnabled(drawn_); });
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      Label3->setCaption(
          "Move the mousepointer over the picture to see the horizon. Double click the picture to print the "
          "horizon.");
      show();
    };
    onActivate = [this] {
      if (!FirstActivation()) return;
      Load();
      Label0->setCaption(kTitle);
      StyleTitleLabel(*this, *Label0);
    };
    // Moving off the picture onto the form puts the title back in place of the horizon under the
    // pointer.
    onMouseMove = [this](int, int, double, double) { Label0->setCaption(kTitle); };
    Picture1->onMouseMove = [this](int, int, double x, double) {
      // Turns the position into a fraction of the box's width, the unit frame_ uses: 4500 in a box
      // 9000 wide gives 0.5.
      pointerX_ = x / Picture1->width();
      Label0->setCaption(" Mousepointer = horizon" + NumToText(HorizonUnder(frame_, pointerX_)));
    };
    Picture1->onDblClick = [this] {
      // The double click brings no position, so the last one from the mouse move is used. The
      // scale has to be the 1 by 1.1 of DrawCurrent, or the label would miss its horizon. The
      // label lasts until the next drawing, which clears the picture.
      ScaledPicture pic(*Picture1, 1, 1.1);
      MarkHorizon(pic, frame_, HorizonUnder(frame_, pointerX_));
    };
    List1->onDblClick = [this] {
      if (List1->listIndex() < 0) return;
      // The file counts plots from 1 and the list box from 0: row 2 is written as 3, and Load
      // turns it back into 2.
      if (!WriteResponsePlotNumber(Folder() / kResponsePlotNumberFile, List1->listIndex() + 1))
        SayResponseFailure("The choice of the plot could not be written" +
                           WriteFailureSuffix(Folder() / kResponsePlotNumberFile) + ".");
      // The chain goes on, so the host's write must not run yet; the next form's constructor holds
      // it again from the same chain.
      kept_.Release();
      ShowVarResponsePlots(chain_);
    };
    Command1->onClick = [this] { Save(); };
    Command6->onClick = [] {
      RegisterPictureHelp();
      ShowSideFormByName("APicPrn");
    };
    Command2->onClick = [this] {
      Command2->setEnabled(false);
      // The held write is dropped on this way out, so a host that carries text has to see to it in
      // its done function.
      kept_.Release();
      chain_.done ? chain_.done() : RestartVariableSelection();
    };
    if (chain_.keepOnLeaving) kept_.Hold(chain_.keepOnLeaving);
  }

 private:
  static constexpr const char* kTitle = " Plot of the innovation responses";

  static std::string ListItem(const ResponsePlotListEntry& e) {
    return e.title + (e.saved ? " (already saved)" : " (not yet saved)");
  }

  // Fills the form from the plot file, then takes up the number and the saved marks if both can be
  // read and the list has as many entries as there are plots. Unreadable plots hide the picture,
  // the save button and the list, which leaves Done as the way on.
  void Load() {
    const auto plots = ReadResponsePlotFile(Folder() / kResponsePlotFile);
    if (!plots) {
      SayResponseFailure("The innovation responses cannot be read (" + plots.failure().cause + ").");
      for (Control* c : {Picture1, Command1, List1}) c->setVisible(false);
      return;
    }
    plots_ = *plots;
    // The first block stands for all of them: if it has no standard errors, the line explaining
    // the dots is hidden.
    if (!plots_.blocks.empty() && plots_.blocks.front().standardError.empty()) Label1->setVisible(false);
    // Without the current plot's number the plots start afresh at the first,
    // with a new list in which none is saved.
    int m = 1;
    bool kept = false;
    if (const auto number = ReadResponsePlotNumber(Folder() / kResponsePlotNumberFile)) {
      const auto list = ReadResponsePlotList(Folder() / kResponsePlotListFile);
      if (list && list->size() == plots_.blocks.size()) {
        // A number beyond the list falls back to the last plot: 9 with 4 plots gives 4, row 3.
        m = std::min(*number, static_cast<int>(list->size()));
        list_ = *list;
        kept = true;
      }
    }
    if (!kept) {
      list_.clear();
      for (const ResponsePlotBlock& b : plots_.blocks) list_.push_back({b.title, false});
      // Written at once because a double click in the list writes only the number; the next
      // opening would otherwise find no list to go with it.
      if (!WriteResponsePlotList(Folder() / kResponsePlotListFile, list_)) SayUnwrittenPlotList();
    }
    FillList();
    // Set before the drawing, since DrawCurrent picks its block by current_.
    current_ = m - 1;
    List1->setListIndex(current_);
    plot_->Draw();
    // Comes after the drawing because drawn_ is its outcome. A plot marked as saved in an earlier
    // opening keeps the button off here, even though it drew.
    Command1->setEnabled(drawn_ && !list_[static_cast<size_t>(current_)].saved);
    List1->setFocus();
  }

  // The current plot at the box's size as it is now.
  void DrawCurrent() {
    ScaledPicture pic(*Picture1, 1, 1.1);
    // An empty answer means the plot was drawn; any other is the sentence shown in its place,
    // which is not offered for saving. The call also renews frame_ for the pointer.
    drawn_ = DrawResponsePlot(pic, plots_.blocks[static_cast<size_t>(current_)], plots_.horizon, frame_).empty();
  }

  // Rebuilding the rows loses the selected one, so both callers set the list index again
  // afterwards.
  void FillList() {
    List1->clear();
    for (const ResponsePlotListEntry& e : list_) List1->addItem(ListItem(e));
  }

  void Save() {
    SaveShownPicture(*this, *Label0, *Command1, *Picture1, "IRP", 5, " Plot saved as ",
                     chain_.notePicture ? chain_.notePicture : AppendPictureNote);
    if (Command1->enabled()) return;  // the save failed: the button is back on
    // Marked only once the picture is saved, then written to disk so that the mark outlives this
    // form.
    list_[static_cast<size_t>(current_)].saved = true;
    if (!WriteResponsePlotList(Folder() / kResponsePlotListFile, list_)) SayUnwrittenPlotList();
    FillList();
    List1->setListIndex(current_);
    List1->setFocus();
  }

  VarResponseChain chain_;
  ResponsePlots plots_;
  std::vector<ResponsePlotListEntry> list_;
  // Counts from 0 and indexes plots_.blocks, list_ and the rows of List1 alike, so these three
  // have to keep the same order and length.
  int current_ = 0;
  bool drawn_ = false;  // the current plot drew (not only what it lacks)
  ResponsePlotFrame frame_;
  double pointerX_ = 0.0;
  Control *Label0, *Label3, *Picture1, *Label1, *Label2, *List1, *Command1, *Command6, *Command2;
  // Optional because it needs Picture1, which the constructor has to create first.
  std::optional<PlotAtBoxSize> plot_;
  KeptOnLeaving kept_{*this};
};

}  // namespace

// The chain often belongs to the form that is being left, so the factory takes its own copy and
// the new form does not depend on the old one.
void ShowVarResponses(const VarResponseChain& chain) {
  ShowMainForm(kVarResponseForm, [chain] { return std::make_unique<ResponseForm>(chain); });
}

void ShowVarDecomposition(const VarResponseChain& chain) {
  ShowMainForm(kVarDecompositionForm, [chain] { return std::make_unique<DecompositionForm>(chain); });
}

// Also called by the plot form itself, to show another plot.
void ShowVarResponsePlots(const VarResponseChain& chain) {
  ShowMainForm(kVarResponsePlotForm, [chain] { return std::make_unique<ResponsePlotForm>(chain); });
}

}  // namespace tav
