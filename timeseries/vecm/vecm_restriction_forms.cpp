// VECRANK3, the tests of linear restrictions on the cointegrating vectors
// with the re-estimation under them, and VECMWaldTest, the joint Wald form
// on that re-estimation.
#include <memory>
#include <string>

#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/session.h"
#include "files/estimation_handover.h"
#include "files/fit_series_files.h"
#include "files/handover_lines.h"
#include "forms/kept_on_leaving.h"
#include "forms/model_form_support.h"
#include "forms/results_box.h"
#include "platform/ui.h"
#include "text/core/numtext.h"
#include "text/core/output_text.h"
#include "text/core/restriction_matrix_reading.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"
#include "timeseries/var/var_wald_form.h"
#include "timeseries/vecm/vecm_forms.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

// All buttons of this form share one row, at top 5880; Test measures the room for the results from
// it.
Control& RestrictionButton(ui::Form& f, const char* name, const char* caption, double left, double width) {
  Control& b = f.add(Kind::CommandButton, name, left, 5880, width, 375);
  b.setCaption(caption);
  return b;
}

class Vecrank3 : public ui::Form {
 public:
  // Shows the estimated cointegrating vectors as editable text, tests what the user makes of them
  // and, where the run allows, re-estimates the model. Test adds its results to pass_.modelText,
  // so whichever way the form is left, the pass carries them.
  explicit Vecrank3(VecmPass pass) : Form("VECRANK3"), pass_(std::move(pass)) {
    move(0, 0, 9480, 6480);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9480, 375);
    Text1 = &add(Kind::TextBox, "Text1", 120, 480, 9240, 3255);
    Text1->setMultiLine(true);
    Text1->setLocked(true);
    Text1->setScrollBars(3);
    Text1->setBackColor(kWhite);
    Label1 = &add(Kind::Label, "Label1", 120, 3840, 9240, 255);
    Text2 = &add(Kind::TextBox, "Text2", 120, 4080, 9240, 1695);
    Text2->setMultiLine(true);
    Text2->setScrollBars(3);
    Text2->setBackColor(kWhite);
    Command2 = &RestrictionButton(*this, "Command2", "Again", 120, 1575);
    Command3 = &RestrictionButton(*this, "Command3", "Done", 7560, 1800);
    Command1 = &RestrictionButton(*this, "Command1", "", 3480, 2655);
    // Lies exactly over Command1. Load hides it, and Test shows it only after Command1 has gone.
    Command4 = &RestrictionButton(*this, "Command4", "Test of joint significance", 3480, 2655);
    onLoad = [this] { Load(); };
    onActivate = [this] {
      if (!FirstActivation()) return;
      Label0->setCaption(" Test of linear restrictions on cointegrating vectors");
      StyleTitleLabel(*this, *Label0);
    };
    Command1->onClick = [this] { Test(); };
    // Each button goes on with the pass; the frame's close writes it as
    // the results form's Done does.
    kept_.Hold([this] { WriteVecmPassText(pass_, pass_.modelText); });
    // Opens the form afresh with the same pass. A completed test is already in modelText, so
    // repeated tests add up there.
    Command2->onClick = [this] {
      setMousePointer(11);
      kept_.Release();
      ShowVecrankRestrictions(pass_);
    };
    Command3->onClick = [this] {
      setMousePointer(11);
      kept_.Release();
      ShowVecrankResults(pass_);
    };
    Command4->onClick = [this] {
      setMousePointer(11);
      kept_.Release();
      ShowVecmWaldTests(pass_);
    };
  }

 private:
  // Selects only the wording, "vector" or "matrix"; the test itself runs the same way for both.
  bool vector() const { return pass_.rank == 1; }

  // Needs pass_.free to be set, as the initial H is its beta. The variable names are listed first,
  // since the rows of H follow the k series.
  void Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*Text1);
    ApplyListFont(*Text2);
    Command4->setVisible(false);
    const int k = pass_.k();
    const int r = pass_.rank;
    std::string text = std::string("Variables:") + kCrLf;
    for (const std::string& name : pass_.seriesNames) text += name + kCrLf;
    text += kCrLf;
    std::string e;
    if (!vector()) {
      e = "Null hypothesis: The matrix H spans a subspace of cointegrating vectors, where H is a" + NumToText(k) +
          " x s matrix of full column rank s <" + NumToText(k) +
          ". The initial value of H is H = b. You may erase or add columns of H, and then replace the elements of H "
          "with fixed numbers. With s = " +
          Whole(r) + " the columns of H span the space of cointegrating vectors; with s > " + Whole(r) +
          " every cointegrating vector lies in the space they span; with s < " + Whole(r) +
          " they are cointegrating vectors themselves beside free ones.";
      Label1->setCaption("Modify the matrix H below:");
      Command1->setCaption("Matrix H is O.K.");
    } else {
      e = "Null hypothesis: The vector H is a cointegrating vector, where H is a nonzero " + Whole(k) +
          " x 1 vector. The initial value of H is H = b. Replace the components of H with fixed numbers. You may "
          "also give H s <" +
          NumToText(k) +
          " columns: the null hypothesis is then that the cointegrating vector lies in the space they "
          "span. ";
      Label1->setCaption("Modify the vector H below:");
      Command1->setCaption("Vector H is O.K.");
    }
    e += std::string(kCrLf) + kCrLf +
         "If you do not change the dimension of H, and the test accepts the null hypothesis at the 10% significance "
         "level, the model will be re-estimated with the parameters endowed with t and p values, except the "
         "cointegrating vectors. " +
         kCrLf +
         "If you do not change H at all, the test will not be conducted, of course, but still the model will be "
         "re-estimated with the parameters endowed with t and p values, except the cointegrating vectors. " +
         kCrLf;
    // Only the explanation is wrapped; the names keep one line each.
    WrapText(e, 75);
    Text1->setText(text + e);
    // The text exactly as shown is remembered, so that Test can tell an untouched H from an edited
    // one.
    shown_ = RestrictionMatrixText(pass_.free->beta);
    Text2->setText(shown_);
    show();
    Text2->setFocus();
    AlignRightEdges(*Command3, *Text1);
  }

  void Add(const std::string& s) {
    AppendToTextBoxInView(*Text1, s);
    Text1->setFocus();
  }

  // One attempt per showing: Command1 is hidden at once and not brought back, so after a reading
  // problem "Again" gives a new try and "Done" returns to the results.
  void Test() {
    setMousePointer(11);
    Command1->setVisible(false);
    // Compares the text, not the numbers: even an added space makes H count as changed. Unchanged,
    // it leads to re-estimation without a test, as the explanation promises.
    const bool unchanged = Text2->text() == shown_;
    const RestrictionMatrixReading h = ReadRestrictionMatrix(Text2->text(), pass_.k());
    const std::string what = vector() ? "Vector H" : "Matrix H";
    setMousePointer(0);
    // The reading is checked before the run, so an H that cannot be used ends here with its
    // message and leaves the pass's text as it was.
    if (const std::string problem = RestrictionReadingProblem(h, pass_.k(), pass_.k(), what); !problem.empty())
      return Add(problem + kCrLf);
    const VecmRestrictionRun run = RunVecmRestriction(pass_, h.H, unchanged);
    if (run.tested) {
      // The edit box is done with: the results take its place, down to
      // the buttons.
      Text2->setText("");
      Text2->setVisible(false);
      Label1->setVisible(false);
      // From the constructor's positions: 0.95 * (5880 - 480) = 5130, so the box ends at 5610, a
      // little above the buttons. Before, it was 3255 high.
      Text1->setHeight(0.95 * (Command1->top() - Text1->top()));
    }
    Add(run.text);
    // The message stays on screen, but nothing enters the pass's text, and the edit box remains.
    if (!run.tested) return;
    if (run.wald) {
      // Gives back the names of the files that could not be written; each is reported, and a
      // single one is enough to keep the joint test from being offered.
      const std::vector<std::string> unwritten = WriteVecmReestimation(DataFolderPath(), run);
      for (const std::string& name : unwritten) model_forms::ReportUnwritten(name);
      // The tests read the file just written, never an older one.
      Command4->setVisible(unwritten.empty());
    }
    // Takes the whole box, with the variables and the hypothesis, so the results can be read on
    // their own in the output.
    pass_.modelText += Text1->text();
  }

  VecmPass pass_;
  std::string shown_;
  Control *Label0, *Text1, *Label1, *Text2, *Command1, *Command2, *Command3, *Command4;
  // Declared last, so it is destroyed before pass_, which its held function writes.
  KeptOnLeaving kept_{*this};
};

}  // namespace

void ShowVecrankRestrictions(const VecmPass& pass) {
  ShowMainForm("VECRANK3", [pass] { return std::make_unique<Vecrank3>(pass); });
}

// Fills the inputs of the joint Wald form shared with the VAR program and gives it two ways out:
// next returns to the results with the new text, keep writes the pass. Both capture their own copy
// of the pass, so they do not depend on the calling form still existing.
void ShowVecmWaldTests(const VecmPass& pass) {
  JointWaldInputs in;
  in.formName = "VECMWaldTest";
  in.title = " Tests of joint significance of VECM parameters";
  in.waldFile = kWaldFileName;
  in.alignContinue = true;
  in.seriesNames = pass.seriesNames;
  // If the session text cannot be read, the form simply opens without those lines below the
  // series.
  if (const auto lines = ReadSessionLines(DataFolderFile(kSessionTextFile))) in.shownBelowSeries = *lines;
  in.modelText = pass.modelText;
  in.next = [pass](const std::string& text) {
    // The captured pass is const inside the lambda, so the text is set on a copy. It replaces
    // modelText instead of being appended, since the form was given the earlier text through
    // in.modelText.
    VecmPass tested = pass;
    tested.modelText = text;
    ShowVecrankResults(tested);
  };
  in.keep = [pass](const std::string& text) {
    VecmPass tested = pass;
    WriteVecmPassText(tested, text);
  };
  ShowJointWaldTests(in);
}

}  // namespace tav
