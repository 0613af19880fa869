// The window ArtDataVAR: a stationary k-variate VAR(p) taken step by step
// (k, p and n; the intercepts a; D; each factor B(j) = S.R.S^-1), its lag
// polynomial multiplied out into C(1)..C(p), then simulated and staged.
#include <memory>
#include <vector>

#include "common/dialogs.h"
#include "common/form_display.h"
#include "data/generator/generator_windows.h"
#include "data/generator/vector_entry.h"
#include "data/generator/vector_process_window.h"
#include "forms/command_button.h"
#include "num/linalg/matrix_inversion.h"
#include "text/generator/vector_texts.h"

namespace tav {

namespace {

using ui::Control;
using ui::Kind;

// Leads from the option lists through a, D and one factor after another to a finished VAR model,
// then simulates it. The base window reads a and D and calls back through InterceptsAccepted and
// ImpactAccepted; the second opens the factor frame, where AcceptFactor takes B(j_) and moves j_
// on until p_ factors are in. Only then are the factors multiplied out into lags_, which the
// handler of Command9 reads together with a_, D_ and n_. Accepted values go into the model text in
// the same step that stores them.
constexpr int kVarSampleSizes[] = {50, 100, 250, 500, 750, 1000};

class VarWindow : public VectorProcessWindow {
 public:
  explicit VarWindow(uint32_t seed)
      : VectorProcessWindow("ArtDataVAR", " Artificial VAR time series data generator", seed) {
    Frame1 = &add(Kind::Frame, "Frame1", 120, 480, 9135, 3375);
    Frame1->setCaption("Options");
    Label1 = &add(Kind::Label, "Label1", 120, 240, 8895, 735, Frame1);
    Label1->setWordWrap(true);
    Label1->setCaption(
        "This program generates a stationary k-variate VAR(p) process [(I-B(1)L)...(I-B(p)L)]y(t) =a +  Du(t) for  "
        "t=1,..,n, where L is the lag operator and u(t) is independent k-variate standard normally distributed. ");
    Label2 = &add(Kind::Label, "Label2", 120, 1080, 1935, 255, Frame1);
    Label2->setCaption("Options for k:");
    List1 = &add(Kind::ListBox, "List1", 120, 1320, 1935, 1395, Frame1);
    Label3 = &add(Kind::Label, "Label3", 2400, 1080, 1935, 255, Frame1);
    Label3->setCaption("Options for p:");
    List2 = &add(Kind::ListBox, "List2", 2400, 1320, 1935, 1395, Frame1);
    Label4 = &add(Kind::Label, "Label4", 4680, 1080, 1935, 255, Frame1);
    Label4->setCaption("Options for n:");
    List3 = &add(Kind::ListBox, "List3", 4680, 1320, 1935, 1395, Frame1);
    Command2 = &AddCommandButton(*this, "Command2", "Cancel", 120, 2880, 1575, Frame1);
    Command1 = &AddCommandButton(*this, "Command1", "Options OK", 7440, 2880, 1575, Frame1);

    // Frame4 takes the same place as Frame2 and Frame3 of the base class, so it stays hidden until
    // ImpactAccepted, when both of those are closed.
    Frame4 = &add(Kind::Frame, "Frame4", 120, kEntryFrameTop, 9135, kEntryFrameHeight);
    Frame4->setCaption("Specify the matrix B");
    Frame4->setVisible(false);
    Label7 = &add(Kind::Label, "Label7", 120, 240, 8895, 495, Frame4);
    Label7->setWordWrap(true);
    Label7->setCaption(
        "In order to guarantee stationarity, B is specified as B = S.R.S^-1, where R is a diagonal matrix with "
        "diagonal elements between -1 and 1.");
    Label8 = &add(Kind::Label, "Label8", 120, 780, 1935, 255, Frame4);
    Label8->setCaption("Matrix S =");
    S_Val = &add(Kind::TextBox, "S_Val", 120, 1020, 3975, 1275, Frame4);
    S_Val->setMultiLine(true);
    S_Val->setScrollBars(3);
    Label9 = &add(Kind::Label, "Label9", 4320, 780, 1335, 255, Frame4);
    Label9->setCaption("Diag(R) =");
    DiagR_Val = &add(Kind::TextBox, "DiagR_Val", 4320, 1020, 1335, 1275, Frame4);
    DiagR_Val->setMultiLine(true);
    DiagR_Val->setScrollBars(2);
    Label10 = &add(Kind::Label, "Label10", 5880, 780, 3135, 615, Frame4);
    Label10->setWordWrap(true);
    Label10->setCaption("Adjust S and Diag(R), and then click 'S and R OK'");
    Text2 = &add(Kind::TextBox, "Text2", 5880, 1440, 1335, 375, Frame4);
    Text2->setMultiLine(true);
    Text2->setVisible(false);
    Command8 = &AddCommandButton(*this, "Command8", "Cancel", 5880, 1920, 1455, Frame4);
    Command7 = &AddCommandButton(*this, "Command7", "S and R OK", 7560, 1920, 1455, Frame4);

    // A click or double click only records the choice; the window moves on with Command1 alone.
    for (Control* list : {List1, List2, List3}) {
      list->onClick = [this] { TakeOptions(); };
      list->onDblClick = [this] { TakeOptions(); };
    }
    Command1->onClick = [this] { AcceptOptions(); };
    Command7->onClick = [this] { AcceptFactor(); };
    Command9->onClick = [this] {
      // The fields are read when the button is clicked, not when the handler is set here, so the
      // run sees the finished model. n_ goes in twice, as the length of the data set and as the
      // number of observations simulated, and the two must agree.
      Generate("VAR", n_, [this](const NormalSource& normal) {
        VarProcess process;
        process.intercept = a_;
        process.lags = lags_;
        process.impact = D_;
        process.observations = n_;
        return SimulateVar(process, normal);
      });
    };
    for (Control* cancel : {Command2, Command8}) cancel->onClick = CancelToMenu;

    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      for (Control* c : {List1, List2, List3, Text0, Text1, D_Val, S_Val, DiagR_Val}) ApplyListFont(*c);
      // The entries start at k = 2 and p = 1, and TakeOptions turns a list index back into k and p
      // with the same offsets. A change to either loop needs the matching change there.
      for (int k = 2; k <= 5; ++k) List1->addItem("k = " + std::to_string(k));
      for (int p = 1; p <= 4; ++p) List2->addItem("p = " + std::to_string(p));
      for (const int n : kVarSampleSizes) List3->addItem("n = " + std::to_string(n));
      // Selecting the first entries gives each list a valid index, so TakeOptions then sets k = 2,
      // p = 1 and n = 50.
      for (Control* list : {List1, List2, List3}) list->setListIndex(0);
      TakeOptions();
    };
  }

 private:
  // The options as the lists show them; a list with nothing chosen keeps its value.
  void TakeOptions() {
    // Index 3 in List1 shows "k = 5" and gives 3 + 2 = 5; index 3 in List3 picks 500 from the
    // array that also filled the list.
    if (List1->listIndex() >= 0) k_ = List1->listIndex() + 2;
    if (List2->listIndex() >= 0) p_ = List2->listIndex() + 1;
    if (List3->listIndex() >= 0) n_ = kVarSampleSizes[List3->listIndex()];
  }

  // The options are fixed from here on: Frame1 is hidden, and the sizes of a, D, S and Diag(R) all
  // follow from this k_.
  void AcceptOptions() {
    TakeOptions();
    Frame0->setCaption("VAR model");
    Frame1->setVisible(false);
    StartModel(k_, VarSpecificationText(k_, p_, n_));
  }

  // The factors come after D in this window, so the intercepts lead straight to D.
  void InterceptsAccepted() override { AskForImpact(); }

  // With p = 1 the captions from the constructor stay and speak of a plain B; with more factors
  // they are numbered, beginning with B(1), as j_ is still 1 here.
  void ImpactAccepted() override {
    if (p_ > 1) FactorCaptions();
    ResetFactorEntry();
    Frame4->setVisible(true);
    S_Val->setFocus();
  }

  void FactorCaptions() {
    const std::string B = "B(" + std::to_string(j_) + ")";
    Frame4->setCaption("Specify the matrix " + B);
    Label7->setCaption("In order to guarantee stationarity, " + B + " is specified as " + B +
                       " = S.R.S^-1, where R is a diagonal matrix with diagonal elements between -1 and 1.");
  }

  void ResetFactorEntry() {
    S_Val->setText(MatrixLayoutText(Eigen::MatrixXd::Identity(k_, k_)));
    DiagR_Val->setText(VectorLayoutText(Eigen::VectorXd::Constant(k_, 0.5)));
  }

  // Both boxes go back to their starting values, even if only one was wrong. j_ is not touched, so
  // the same factor is asked for again.
  void RefuseFactor(const std::string& message) {
    ShowMessage(message, 16, "Oops!");
    ResetFactorEntry();
  }

  // Takes the factor B(j_) from the two boxes. The checks run from S alone to Diag(R) and then to
  // the product, each with its own message, and a refusal at any point leaves factors_, j_ and the
  // model text as they were.
  void AcceptFactor() {
    Eigen::MatrixXd S;
    if (!ReadTypedMatrix(S_Val->text(), k_, S)) return RefuseFactor("Invalid entry in matrix S! ");
    if (InvertMatrix(S).singular != 0) return RefuseFactor("S is (near-)singular! ");
    Eigen::VectorXd R;
    if (!ReadTypedVector(DiagR_Val->text(), k_, R)) return RefuseFactor("Invalid entry in Diag(R)! ");
    const VarFactor factor = MakeVarFactor(S, R);
    if (factor.refusal == VarFactorRefusal::RootOutsideInterval)
      return RefuseFactor("One of the elements of Diag(R) is outside the interval (-1,1)! ");
    if (factor.status != NumericStatus::Success) return RefuseFactor("S.R.S^-1 is too large to be written! ");

    // The matrix that AsShown returns is the one stored, multiplied out and written, so the model
    // text and the simulation rest on the same factor.
    const Eigen::MatrixXd B = AsShown(factor.B);
    factors_.push_back(B);
    std::vector<Eigen::MatrixXd> lags;
    // The product needs all p_ factors, so it is formed only with the last one, and before
    // anything is written, since it can still be refused. For p = 2, (I-B(1)L)(I-B(2)L) =
    // I-(B(1)+B(2))L+B(1)B(2)L^2: entries near 1e200 in both factors are finite, but their product
    // near 1e400 is not.
    if (j_ == p_) {
      for (const Eigen::MatrixXd& c : ExpandVarFactors(factors_)) lags.push_back(AsShown(c));
      // The products of large factors can leave the range of a double.
      for (const Eigen::MatrixXd& c : lags) {
        if (!c.allFinite()) {
          // The factor was stored only to take part in the product. Taking it out again leaves p_
          // - 1 factors, and the next entry becomes the last one in its place.
          factors_.pop_back();
          return RefuseFactor("The factors multiply out to coefficients too large to be written! ");
        }
      }
    }
    Text2->setText(MatrixLayoutText(B));
    // FactorBlock takes the number of the factor just accepted, so it has to come before j_ is
    // raised.
    AppendModelText(FactorBlock(p_, j_, B));
    ++j_;
    // This is the case in which lags was filled above: with p = 2 the second factor raises j_ from
    // 2 to 3. The button is disabled so that no further factor can be added.
    if (j_ > p_) {
      Command7->setEnabled(false);
      lags_ = std::move(lags);
      // With p = 1 the only coefficient matrix is B itself, which has just been written.
      if (p_ > 1) AppendModelText(ExpandedVarBlock(lags_));
      return ModelComplete();
    }
    // j_ already stands for the next factor here, and the captions take their number from it.
    FactorCaptions();
    ResetFactorEntry();
    S_Val->setFocus();
  }

  // The enlarged model frame reaches down over the area of Frame4, so Frame4 has to go for the
  // button to be in view.
  void ModelComplete() {
    ShowFinalLayout();
    Frame4->setVisible(false);
    Command9->setFocus();
  }

  // j_ is the number, from 1, of the factor being asked for; while entry goes on, factors_ holds
  // the j_ - 1 accepted before it. lags_ stays empty until the last factor is accepted.
  int p_ = 1, n_ = 50, j_ = 1;
  std::vector<Eigen::MatrixXd> factors_, lags_;

  Control *Frame1, *Label1, *Label2, *Label3, *Label4, *List1, *List2, *List3, *Command1, *Command2;
  Control *Frame4, *Label7, *Label8, *Label9, *Label10, *S_Val, *DiagR_Val, *Text2, *Command7, *Command8;
};

}  // namespace

std::unique_ptr<ui::Form> MakeVarWindow(uint32_t seed) { return std::make_unique<VarWindow>(seed); }

}  // namespace tav
