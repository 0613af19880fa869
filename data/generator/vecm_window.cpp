// The window ArtDataVECM: a bivariate cointegrated VECM(1) taken step by
// step (n; the intercepts a; the adjustment b, which must keep y_1 - y_2
// stationary; D), then simulated and staged.
#include <memory>

#include "common/form_display.h"
#include "data/generator/generator_windows.h"
#include "data/generator/vector_entry.h"
#include "data/generator/vector_process_window.h"
#include "forms/command_button.h"
#include "text/generator/vector_texts.h"

namespace tav {

namespace {

using ui::Control;
using ui::Kind;

// Takes a two-variable model with one lag through sample size, a, b and D, and then simulates it.
// The base window reads a and D; between them InterceptsAccepted opens the entry of b, and
// AcceptAdjustment goes on to D by calling AskForImpact itself. After D nothing is left to ask, so
// ImpactAccepted only brings the Generate button into view. The handler of that button reads a_,
// b_, D_ and n_ as they stand at the click.
constexpr int kVecmSampleSizes[] = {50, 100, 250, 500, 750, 1000};

class VecmWindow : public VectorProcessWindow {
 public:
  explicit VecmWindow(uint32_t seed)
      : VectorProcessWindow("ArtDataVECM", " Artificial cointegrated VECM time series data generator", seed) {
    Frame1 = &add(Kind::Frame, "Frame1", 120, 360, 9135, 3375);
    Frame1->setCaption("Sample size");
    Label1 = &add(Kind::Label, "Label1", 120, 240, 8895, 975, Frame1);
    Label1->setWordWrap(true);
    Label1->setCaption(
        "This program generates a bivariate VECM(1) process y(t)-y(t-1) =a - b.(1,-1)y(t-1) +  Du(t) for  t=1,..,n, "
        "where b is a 2x1 vector such that 0 < (1,-1)b < 2, (1,-1)' is the cointegrated vector, and u(t) is "
        "independent k-variate standard normally distributed. The condition 0 < (1,-1)b < 2 guarantees that "
        "(1,-1)y(t) is stationary.");
    Label4 = &add(Kind::Label, "Label4", 120, 1260, 1935, 255, Frame1);
    Label4->setCaption("Options for n:");
    List3 = &add(Kind::ListBox, "List3", 120, 1500, 1935, 1365, Frame1);
    Command2 = &AddCommandButton(*this, "Command2", "Cancel", 120, 2880, 1575, Frame1);
    Command1 = &AddCommandButton(*this, "Command1", "n OK", 7440, 2880, 1575, Frame1);

    // Frame5 shares its place with the frames for a and D: it opens after the first is hidden and
    // is hidden before the second opens.
    Frame5 = &add(Kind::Frame, "Frame5", 120, kEntryFrameTop, 9135, kEntryFrameHeight);
    Frame5->setCaption("Specify the vector b:");
    Frame5->setVisible(false);
    Text3 = &add(Kind::TextBox, "Text3", 120, 300, 2895, 1455, Frame5);
    Text3->setMultiLine(true);
    Text3->setScrollBars(2);
    Label11 = &add(Kind::Label, "Label11", 3240, 300, 5655, 495, Frame5);
    Label11->setWordWrap(true);
    Label11->setCaption("Modify the vector 'b' and click 'b OK'");
    Command11 = &AddCommandButton(*this, "Command11", "Cancel", 120, 1920, 1575, Frame5);
    Command12 = &AddCommandButton(*this, "Command12", "b OK", 7440, 1920, 1575, Frame5);

    List3->onClick = [this] { TakeSampleSize(); };
    List3->onDblClick = [this] { TakeSampleSize(); };
    Command1->onClick = [this] {
      TakeSampleSize();
      Frame0->setCaption("VECM model");
      Frame1->setVisible(false);
      // The dimension is always 2 here. It sizes the entries of a and D in the base class and has
      // to match the fixed size of b_.
      StartModel(2, VecmSpecificationText(n_));
    };
    Command12->onClick = [this] { AcceptAdjustment(); };
    Command9->onClick = [this] {
      // n_ sets both the length of the staged data set and the number of observations simulated.
      // It can no longer change at this point, as Frame1 is hidden.
      Generate("VECM(1)", n_, [this](const NormalSource& normal) {
        VecmProcess process;
        process.intercept = a_;
        process.adjustment = b_;
        process.impact = D_;
        process.observations = n_;
        return SimulateVecm(process, normal);
      });
    };
    for (Control* cancel : {Command2, Command11}) cancel->onClick = CancelToMenu;

    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      for (Control* c : {List3, Text0, Text1, Text3, D_Val}) ApplyListFont(*c);
      for (const int n : kVecmSampleSizes) List3->addItem("n = " + std::to_string(n));
      // With the first entry selected, TakeSampleSize finds a valid index and sets n = 50.
      List3->setListIndex(0);
      TakeSampleSize();
    };
  }

 private:
  // Index 4 gives n = 750; with nothing selected n_ keeps its value.
  void TakeSampleSize() {
    if (List3->listIndex() >= 0) n_ = kVecmSampleSizes[List3->listIndex()];
  }

  // The starting vector b = (1,0) gives (1,-1)b = 1, the middle of the permitted interval, so it
  // can be accepted unchanged.
  void InterceptsAccepted() override {
    Text3->setText(VectorLayoutText(Eigen::Vector2d(1, 0)));
    Frame5->setVisible(true);
    Text3->setFocus();
  }

  // Subtracting the two equations gives y_1 - y_2 the autoregressive coefficient 1 - (1,-1)b,
  // which must lie between -1 and 1. For b = (0.5,-0.3), (1,-1)b = 0.8 and the coefficient is 0.2;
  // for b = (1,1) it is 1, so the difference would be a random walk.
  void AcceptAdjustment() {
    Eigen::VectorXd b;
    const bool read = ReadTypedVector(Text3->text(), 2, b);
    // b is tested only after a successful read, since it is still empty otherwise. The frame
    // caption names the condition only when the numbers were readable but broke it; text that
    // could not be read brings just the "Try again" label.
    if (read && !VecmAdjustmentIsStationary(AsShown(b))) Frame5->setCaption("Specify b such that 0 < (1,-1)b < 2!");
    if (!read || !VecmAdjustmentIsStationary(AsShown(b))) {
      // This is the starting vector (1,0) again, one element a line; the refused entry is not
      // kept.
      Text3->setText("1\r\n0\r\n");
      Label11->setCaption("Try again: Modify the vector 'b' and click 'b OK'");
      Text3->setFocus();
      return;
    }
    // The test above was made on the same AsShown value, so what is stored is what passed. The
    // read with k = 2 ensures the two elements that b_ needs.
    b_ = AsShown(b);
    AppendModelText(VectorBlock("b", b_));
    Frame5->setVisible(false);
    AskForImpact();
  }

  // AcceptImpact has already hidden the frame of D, so the model frame can grow at once.
  void ImpactAccepted() override {
    ShowFinalLayout();
    Command9->setFocus();
  }

  int n_ = 50;
  Eigen::Vector2d b_ = Eigen::Vector2d(1, 0);

  Control *Frame1, *Label1, *Label4, *List3, *Command1, *Command2;
  Control *Frame5, *Text3, *Label11, *Command11, *Command12;
};

}  // namespace

std::unique_ptr<ui::Form> MakeVecmWindow(uint32_t seed) { return std::make_unique<VecmWindow>(seed); }

}  // namespace tav
