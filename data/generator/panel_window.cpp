// The window ArtData4: a dynamic panel taken step by step (m; p and Q of the
// map Z -> p + QZ; one X function per variable; a, b, c, d, e, T and N),
// then simulated and staged, one observation per individual.
#include <cmath>
#include <memory>
#include <vector>

#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/number_entry.h"
#include "common/random_numbers.h"
#include "data/generator/generator_frame.h"
#include "data/generator/generator_windows.h"
#include "data/generator/vector_entry.h"
#include "forms/command_button.h"
#include "num/generator/panel_simulation.h"
#include "text/generator/panel_texts.h"
#include "text/generator/vector_texts.h"

namespace tav {

namespace {

using ui::Control;
using ui::Kind;

// AcceptOptions turns the list index of Nvalues into a size through this array, so the list must
// be filled from it in the same order.
constexpr int kPanelSizes[] = {50, 100, 250, 500, 750, 1000};
// Ends the list of T and also limits m, through LargestPanelRegressors.
constexpr int kLongestPanel = 10;

// Every line gets its CR LF, the last one too: "0" with m = 2 gives "0", CR LF, "0", CR LF. It
// supplies the starting texts of the p and b boxes.
std::string RepeatedLines(const std::string& line, int m) {
  std::string s;
  for (int i = 0; i < m; ++i) s += line + "\r\n";
  return s;
}

// Two frames share one place on the form. Frame1 leads from m through p and Q to the X functions,
// Frame2 takes the remaining parameters and makes the data. Each accepted step stores its values
// in the members and adds its description to modelText_, so the steps have to run in this order
// and MakeData finds everything ready.
class PanelWindow : public ui::Form {
 public:
  explicit PanelWindow(uint32_t seed) : Form("ArtData4"), seed_(seed) {
    move(0, 0, 9480, 7290);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9495, 375);
    Label0->setCaption(" Artificial panel data generator");

    Frame3 = &add(Kind::Frame, "Frame3", 120, 420, 9135, 1680);
    const double tops[6] = {180, 420, 660, 900, 1140, 1380};
    const double lefts[6] = {120, 120, 120, 600, 600, 600};
    for (int i = 0; i < 6; ++i) {
      Control& l = add(Kind::Label, "Label" + std::to_string(i + 1), lefts[i], tops[i], 8895 - lefts[i], 255, Frame3);
      l.setCaption(kPanelModelLines[i]);
    }

    BuildExogenousFrame();
    BuildOptionsFrame();

    // T is listed from 3 upwards, which is why AcceptOptions adds 3 to the list index. The model
    // text begins here and the later steps only add to it.
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      for (Control* c : {Vecp, MatQ, Text1, avalue, bvalues, cvalue, dvalue, evalue, TValues, Nvalues, Text2})
        ApplyListFont(*c);
      for (int T = 3; T <= kLongestPanel; ++T) TValues->addItem(std::to_string(T));
      for (const int N : kPanelSizes) Nvalues->addItem(std::to_string(N));
      modelText_ = PanelModelOpening();
    };
    onActivate = [this] {
      if (FirstActivation()) StyleTitleLabel(*this, *Label0);
    };
  }

 private:
  // Several controls lie on top of each other: FunctionList takes the area of Vecp and MatQ, and
  // Text1 covers nearly the whole frame. Which step is showing is decided by visibility alone, so
  // each step must hide its own controls before the next appears.
  void BuildExogenousFrame() {
    Frame1 = &add(Kind::Frame, "Frame1", 120, 2160, 9135, 4455);
    Frame1->setCaption("Options for the exogenous variables");
    Label7 = &add(Kind::Label, "Label7", 240, 405, 495, 255, Frame1);
    Label7->setCaption("m =");
    mvalue = &add(Kind::Label, "mvalue", 780, 405, 735, 255, Frame1);
    mvalue->setCaption("1");
    Command2 = &AddCommandButton(*this, "Command2", "m down", 1680, 360, 1335, Frame1);
    Command2->setEnabled(false);
    Command1 = &AddCommandButton(*this, "Command1", "m up", 3120, 360, 1335, Frame1);
    Command3 = &AddCommandButton(*this, "Command3", "m OK", 4560, 360, 1335, Frame1);
    Label8 = &add(Kind::Label, "Label8", 240, 840, 8655, 495, Frame1);
    Label8->setWordWrap(true);
    Label8->setCaption(
        "Each X variable is generated as a function of m independent random drawings  Z(1),..,Z(m) from the "
        "standard normal distribution. The function involved is specified below.");
    Label9 = &add(Kind::Label, "Label9", 240, 1380, 8655, 255, Frame1);
    Label9->setCaption("The first transformation is Z -> p + QZ, where ");
    Label10 = &add(Kind::Label, "Label10", 240, 1680, 1215, 255, Frame1);
    Label10->setCaption("p =");
    Vecp = &add(Kind::TextBox, "Vecp", 240, 1920, 2175, 1935, Frame1);
    Label11 = &add(Kind::Label, "Label11", 2640, 1680, 1215, 255, Frame1);
    Label11->setCaption("Q =");
    MatQ = &add(Kind::TextBox, "MatQ", 2640, 1920, 6255, 1935, Frame1);
    for (Control* box : {Vecp, MatQ}) {
      box->setMultiLine(true);
      box->setScrollBars(3);
    }
    Command5 = &AddCommandButton(*this, "Command5", "p and Q OK", 7320, 3960, 1575, Frame1);
    FunctionList = &add(Kind::ListBox, "FunctionList", 240, 1920, 6255, 1935, Frame1);
    ChosenFunctions = &add(Kind::ListBox, "ChosenFunctions", 6600, 1920, 1215, 495, Frame1);
    ChosenFunctions->setVisible(false);
    Text1 = &add(Kind::TextBox, "Text1", 240, 360, 8655, 3495, Frame1);
    Text1->setMultiLine(true);
    Text1->setLocked(true);
    Text1->setScrollBars(2);
    Command6 = &AddCommandButton(*this, "Command6", "Continue", 7320, 3960, 1575, Frame1);
    Command4 = &AddCommandButton(*this, "Command4", "Cancel", 240, 3960, 1575, Frame1);
    for (Control* c : {Label8, Label9, Label10, Vecp, Label11, MatQ, Command5, FunctionList, Text1, Command6})
      c->setVisible(false);

    Command1->onClick = [this] {
      // T is not chosen until after m is fixed, so the limit is worked out for the longest panel
      // on offer.
      if (m_ < LargestPanelRegressors(kLongestPanel)) ++m_;
      mvalue->setCaption(std::to_string(m_));
      Command2->setEnabled(true);
    };
    Command2->onClick = [this] {
      // At m = 1 the click changes nothing but disables the button. Going down from 2 to 1 leaves
      // it enabled, and the next click turns it off; "m up" enables it again.
      if (m_ - 1 < 1) {
        Command2->setEnabled(false);
      } else {
        --m_;
      }
      mvalue->setCaption(std::to_string(m_));
    };
    Command3->onClick = [this] { AcceptCount(); };
    Command5->onClick = [this] { AcceptTransformation(); };
    FunctionList->onDblClick = [this] { ChooseFunction(); };
    Command6->onClick = [this] {
      Frame1->setVisible(false);
      Frame2->setVisible(true);
      // The b box is filled only now because its number of lines is m, which was open when the
      // frame was built. The first entries, T = 3 and N = 50, are selected so that both lists have
      // a choice.
      bvalues->setText(RepeatedLines("1", m_));
      TValues->setListIndex(0);
      Nvalues->setListIndex(0);
    };
    Command4->onClick = [] { CancelGeneratorRun(); };
  }

  void BuildOptionsFrame() {
    Frame2 = &add(Kind::Frame, "Frame2", 120, 2160, 9135, 4455);
    Frame2->setCaption("Options for a, b, c, d, e, T, N");
    Frame2->setVisible(false);
    // Makes a caption and a text box 600 to its right and returns the box, which the form owns;
    // the label is lowered by 45 to line up with the text.
    const auto labelled = [this](const char* label, const char* caption, const char* box, const char* text, double left,
                                 double top) {
      add(Kind::Label, label, left, top + 45, 555, 255, Frame2).setCaption(caption);
      Control& b = add(Kind::TextBox, box, left + 600, top, 1335, 345, Frame2);
      b.setText(text);
      return &b;
    };
    avalue = labelled("Label12", "a =", "avalue", "0", 240, 360);
    cvalue = labelled("Label14", "c=", "cvalue", "0", 2520, 360);
    dvalue = labelled("Label15", "d =", "dvalue", "1", 2520, 840);
    evalue = labelled("Label16", "e =", "evalue", "1", 2520, 1320);
    add(Kind::Label, "Label13", 240, 885, 555, 255, Frame2).setCaption("b =");
    bvalues = &add(Kind::TextBox, "bvalues", 840, 840, 1335, 2175, Frame2);
    bvalues->setMultiLine(true);
    bvalues->setScrollBars(2);
    add(Kind::Label, "Label17", 4800, 405, 555, 255, Frame2).setCaption("T =");
    TValues = &add(Kind::ListBox, "TValues", 5400, 360, 1215, 2175, Frame2);
    add(Kind::Label, "Label18", 6840, 405, 555, 255, Frame2).setCaption("N =");
    Nvalues = &add(Kind::ListBox, "Nvalues", 7440, 360, 1215, 2175, Frame2);
    Control& hint = add(Kind::Label, "Label19", 240, 3240, 3975, 255, Frame2);
    hint.setCaption("Choose -1 < a < 1");
    hint.setForeColor(kTextRed);
    Text2 = &add(Kind::TextBox, "Text2", 240, 360, 8655, 3495, Frame2);
    Text2->setMultiLine(true);
    Text2->setLocked(true);
    Text2->setScrollBars(2);
    Text2->setVisible(false);
    Command7 = &AddCommandButton(*this, "Command7", "Cancel", 240, 3960, 1575, Frame2);
    Command8 = &AddCommandButton(*this, "Command8", "Continue", 7320, 3960, 1575, Frame2);
    Command7->onClick = [] { CancelGeneratorRun(); };
    Command8->onClick = [this] {
      // The caption tells which step the button is at. AcceptOptions sets it to exactly this text,
      // so the two places must change together.
      if (Command8->caption() == "Make data") {
        MakeData();
      } else {
        AcceptOptions();
      }
    };
  }

  // Fixes m by hiding its buttons, since the sizes of p, Q, b and the function list all rest on it
  // from here on. The boxes start with p = 0 and Q the identity, which leaves Z as drawn; for m =
  // 2 the rows of Q are "1 0" and "0 1".
  void AcceptCount() {
    for (Control* c : {Command1, Command2, Command3}) c->setVisible(false);
    for (Control* c : {Label8, Label9, Label10, Label11, Vecp, MatQ, Command5}) c->setVisible(true);
    modelText_ += PanelRegressorCountLine(m_);
    Vecp->setText(RepeatedLines("0", m_));
    std::string identity;
    for (int r = 0; r < m_; ++r) {
      for (int c = 0; c < m_; ++c) identity += r == c ? "1 " : "0 ";
      identity += "\r\n";
    }
    MatQ->setText(identity);
  }

  // A p or Q that does not read keeps its text for the user to mend.
  void AcceptTransformation() {
    Eigen::VectorXd p;
    if (!ReadTypedVector(Vecp->text(), m_, p)) {
      Label9->setCaption("Try again: p needs " + std::to_string(m_) + " numbers, one a line.");
      Vecp->setFocus();
      return;
    }
    // The stored p_ is what goes back into the box, into the model text and into the design, so
    // the three agree. Q_ is treated likewise below.
    p_ = AsShown(p);
    Vecp->setText(PlainVectorText(p_));
    Eigen::MatrixXd Q;
    int width = 0;
    // The column width found in the typed text comes back in width and lays out both the box and
    // the block in the model text.
    if (!ReadTypedMatrix(MatQ->text(), m_, Q, &width)) {
      Label9->setCaption("Try again: Q needs " + std::to_string(m_) + " rows of " + std::to_string(m_) +
                         " numbers separated by blanks.");
      MatQ->setFocus();
      return;
    }
    Q_ = AsShown(Q);
    MatQ->setText(LeftAlignedMatrixText(Q_, width));
    for (Control* c : {Label10, Label11, Vecp, MatQ, Command5}) c->setVisible(false);
    // Reached only when both p and Q have been read, so a failed attempt leaves nothing in the
    // model text. The caption of Label8 becomes part of that text; rewording the label rewords the
    // data set's comment.
    modelText_ += PanelTransformationBlock(Label8->caption(), p_, Q_, width);
    next_ = 1;
    OfferFunctions();
  }

  void OfferFunctions() {
    Label9->setCaption("Double click the transformation for X(" + std::to_string(next_) + "):");
    FunctionList->clear();
    // Codes are added from 1 in order, so that a code is the list index plus 1, which
    // ChooseFunction relies on. The texts are made anew for each variable because they depend on
    // its number.
    for (int code = 1; code <= 8; ++code) FunctionList->addItem(XFunctionListText(code, next_));
    FunctionList->setVisible(true);
    FunctionList->setFocus();
  }

  void ChooseFunction() {
    const int chosen = FunctionList->listIndex();
    // A double click with no line selected gives a negative index and is ignored.
    if (chosen < 0) return;
    ChosenFunctions->addItem(std::to_string(chosen + 1));
    codes_.push_back(chosen + 1);
    // This must come before next_ is raised, as the line describes the variable just chosen.
    modelText_ += PanelFunctionLines(next_, FunctionList->list(chosen));
    // With m = 2 the first choice raises next_ to 2 and the list is offered again; the second
    // raises it to 3 and the review text appears. codes_ then holds one code per variable, in the
    // order of the variables.
    if (++next_ <= m_) return OfferFunctions();
    for (Control* c : {FunctionList, Label7, mvalue, Label8, Label9}) c->setVisible(false);
    Text1->setText(modelText_);
    Text1->setVisible(true);
    Command6->setVisible(true);
  }

  // A number box read; a Cancel in the number dialogue puts the box's default back.
  bool ReadBox(Control& box, const char* fallback, double& value) {
    std::string text = box.text();
    const NumberEntry entry = ParseNumber(text);
    // On this path value is left untouched, and the false result stops AcceptOptions before it
    // uses it.
    if (entry.cancelled) {
      box.setText(fallback);
      box.setFocus();
      return false;
    }
    value = entry.value;
    return true;
  }

  // All inputs are read before a control is hidden or the model text grows. A box that fails
  // therefore returns with the form still open for entry, and pressing the button again does not
  // describe the options twice.
  void AcceptOptions() {
    if (!ReadBox(*avalue, "0", a_)) return;
    // Written as a negation so that a NaN is turned away along with 1, -1 and anything beyond
    // them; 0.99 passes.
    if (!(std::abs(a_) < 1)) {
      avalue->setText("0");
      avalue->setFocus();
      return;
    }
    Eigen::VectorXd b;
    if (!ReadTypedVector(bvalues->text(), m_, b)) {
      bvalues->setText(RepeatedLines("1", m_));
      bvalues->setFocus();
      return;
    }
    b_ = AsShown(b);
    bvalues->setText(PlainVectorText(b_));
    if (!ReadBox(*cvalue, "0", c_) || !ReadBox(*dvalue, "1", d_) || !ReadBox(*evalue, "1", e_)) return;
    T_ = TValues->listIndex() + 3;
    // No selection gives a negative index, which is raised to 0 and means N = 50; index 3 means
    // 500.
    N_ = kPanelSizes[std::max(Nvalues->listIndex(), 0)];
    // The labels of this frame are not kept in members, so they are found by their container. The
    // review box and the two buttons are spared.
    for (Control* c : controls())
      if (c->container() == Frame2 && c != Text2 && c != Command7 && c != Command8) c->setVisible(false);
    // Cleared only after both list indexes have been read above, because clearing loses the
    // selection.
    TValues->clear();
    TValues->addItem(std::to_string(T_));
    Nvalues->clear();
    Nvalues->addItem(std::to_string(N_));
    modelText_ += PanelOptionsBlock(a_, b_, c_, d_, e_, T_, N_);
    Text2->setText(modelText_);
    Text2->setVisible(true);
    Frame2->setCaption("Chosen options");
    Command8->setCaption("Make data");
  }

  // Simulates from the stored members, not from the boxes, so the data match the text the user has
  // just reviewed.
  void MakeData() {
    Command8->setEnabled(false);
    setEnabled(false);
    setMousePointer(11);
    PanelDesign design;
    design.p = p_;
    design.Q = Q_;
    design.codes = codes_;
    design.b = b_;
    design.a = a_, design.c = c_, design.d = d_, design.e = e_;
    design.T = T_, design.N = N_;
    const uint32_t seed = seed_;
    // The seed and the design together fix the result: the same pair gives the same panel again.
    const PanelSimulation run = SimulatePanel(design, SeededNormalSource(seed));
    setEnabled(true);
    setMousePointer(0);
    if (run.status != NumericStatus::Success) {
      ShowMessage("An overflow error has occurred! Choose different parameter values.", 16,
                  "Artificial panel data generator");
      return;
    }
    GeneratedDataSet data;
    data.n = N_;
    // The number of variables is taken from the simulated matrix, whose N_ rows are the
    // individuals. PanelVariableNames has to supply a name for each of its columns.
    data.k = static_cast<int>(run.values.cols());
    data.values.assign(run.values.data(), run.values.data() + run.values.size());  // variable by variable
    data.names = PanelVariableNames(T_, m_);
    // Stored as a cross-section: the observations are individuals, and the time periods are spread
    // over the variables.
    data.dataType = 0;
    // The seed goes into the data set's copy of the text only; modelText_ itself stays as
    // reviewed.
    data.modelText = modelText_ + "Seed of the random numbers: " + std::to_string(seed) + "\r\n";
    // The reason for a failure has already been shown by then, so the window just stays. Only a
    // staged set may go on to FinishGeneratorRun, which opens the installation.
    if (!StageGeneratedDataSet(*this, *Label0, data)) return;
    FinishGeneratorRun();
  }

  uint32_t seed_;
  // m_ starts at the 1 that mvalue shows. next_ counts the X variables from 1 and ends at m_ + 1
  // once each has its function.
  int m_ = 1, next_ = 1, T_ = 3, N_ = 50;
  double a_ = 0, c_ = 0, d_ = 1, e_ = 1;
  Eigen::VectorXd p_, b_;
  Eigen::MatrixXd Q_;
  std::vector<int> codes_;
  // Grows in the order of the steps: opening, m, p and Q, the functions, then the options. It is
  // kept in memory, so this window does not use the model text file.
  std::string modelText_;

  Control *Label0, *Frame3, *Frame1, *Frame2;
  Control *Label7, *mvalue, *Command1, *Command2, *Command3, *Label8, *Label9, *Label10, *Label11, *Vecp, *MatQ,
      *Command5, *FunctionList, *ChosenFunctions, *Text1, *Command6, *Command4;
  Control *avalue, *bvalues, *cvalue, *dvalue, *evalue, *TValues, *Nvalues, *Text2, *Command7, *Command8;
};

}  // namespace

std::unique_ptr<ui::Form> MakePanelWindow(uint32_t seed) { return std::make_unique<PanelWindow>(seed); }

}  // namespace tav
