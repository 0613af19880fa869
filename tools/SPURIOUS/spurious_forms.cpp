// Spur2 offers six sample sizes; Spur1 draws two independent Gaussian
// walks of the chosen size, plots their innovations and the walks, and
// lists the regression of one on the other with and without intercept; the
// seed of the draws is shown, and a seed typed there repeats them at Again.
#include <string>
#include <vector>

#include "common/form_display.h"
#include "common/session.h"
#include "forms/command_button.h"
#include "num/demos/random_walks.h"
#include "text/core/numtext.h"
#include "text/demos/spurious_text.h"
#include "tools/SPURIOUS/spurious_forms.h"
#include "tools/demos/demo_normal.h"
#include "tools/demos/demo_seed.h"
#include "tools/demos/two_series_plot.h"

namespace tav {
namespace {

using ui::Kind;

// Blue is used for U(t) and the walk Y(t) built from it, red for V(t) and X(t), so a colour keeps
// its meaning across both plots.
constexpr ui::Color kSeriesBlue = ui::Rgb(0, 0, 128);
constexpr ui::Color kSeriesRed = ui::Rgb(128, 0, 0);

// Serves one sample size for its whole life; another size means going back and having a new form
// made. Run does all the work, once on first activation and again at each click of Again.
class SpuriousDemonstration : public ui::Form {
 public:
  // seed_ takes the form itself as an argument, which works because the base class is fully
  // constructed before the members.
  explicit SpuriousDemonstration(int n) : Form("Spur1"), n_(n), seed_(*this, 120, 5880, 2895) {
    move(0, 0, 9450, 6450);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9495, 375);
    Label0->setCaption("Spurious regression for n =");
    Picture1 = &add(Kind::PictureBox, "Picture1", 120, 480, 9000, 1500);
    Picture2 = &add(Kind::PictureBox, "Picture2", 120, 2040, 9000, 1500);
    for (ui::Control* p : {Picture1, Picture2}) p->setBackColor(kWhite);
    Text1 = &add(Kind::TextBox, "Text1", 120, 3600, 5295, 2175);
    Text1->setMultiLine(true);
    Text1->setLocked(true);
    Label1 = &add(Kind::Label, "Label1", 5520, 3600, 3615, 2175);
    Label1->setBorderStyle(1);
    Label1->setBackColor(kWhite);
    Label1->setForeColor(kTextRed);
    Label1->setWordWrap(true);
    Label1->setCaption(
        "Although the processes Y(t) and X(t) are independent, the t-values of the regression of Y(t) on X(t) are "
        "most of the time significant for large n, due to the fact that both series are unit root processes. This "
        "demonstrates the danger of running naive regressions on time series. Therefore, you should always test for "
        "unit roots first!");
    Command2 = &AddCommandButton(*this, "Command2", "Again", 5520, 5880, 1575);
    Command1 = &AddCommandButton(*this, "Command1", "Back", 7560, 5880, 1575);
    // The button is disabled during the run so that it cannot be started again meanwhile. The
    // pictures are cleared first, otherwise the new curves would be drawn over the old ones.
    Command2->onClick = [this] {
      Command2->setEnabled(false);
      Picture1->cls();
      Picture2->cls();
      Run();
      Command2->setEnabled(true);
    };
    // Goes through the name registered in main, which makes the choice form anew.
    Command1->onClick = [] { ShowFormByName("Spur2"); };
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*Text1);
    };
    // The first run waits for activation, and the guard keeps the current draws when the form is
    // activated again later.
    onActivate = [this] {
      if (FirstActivation()) Run();
    };
  }

 private:
  void Run() {
    // The seed must be settled before the first draw, or a typed seed could not repeat a run. If
    // Start declines, the run ends before anything is drawn.
    if (!seed_.Start()) return;
    setMousePointer(11);
    StyleTitleLabel(*this, *Label0);
    Label0->setCaption(" Spurious regression for n =" + NumToText(n_));
    const GaussianWalks w = DrawGaussianWalks(n_, DemoNormal);
    // Old estimates are removed before the new plots appear, so they do not stand beside series
    // they were not computed from.
    Text1->setText("");
    // The right end label of both plots; for n = 50 the axis runs from "1" to "50". The title
    // keeps the blank that is trimmed here.
    const std::string last(TrimBlanks(NumToText(n_)));
    // The scale is taken from both series together, so U(t) and V(t) are drawn to the same
    // measure.
    DrawTwoSeriesPlot(*Picture1,
                      {w.u, w.v, "U(t) is i.i.d. N(0,1)", "V(t) is i.i.d. N(0,1), and is independent of all the U(t)'s",
                       kSeriesBlue, kSeriesRed, MaxAbsOfPair(w.u, w.v), "1", last});
    // The walks need a scale of their own because they sum the draws: the standard deviation of
    // Y(t) is the square root of t, so 10 at t = 100 against 1 for U(t).
    DrawTwoSeriesPlot(*Picture2, {w.y, w.x, "Y(t) = Y(t-1) + U(t), Y(0) = 0", "X(t) = X(t-1) + V(t), X(0) = 0",
                                  kSeriesBlue, kSeriesRed, MaxAbsOfPair(w.y, w.x), "1", last});
    // The order of arguments matters: Y(t) is regressed on X(t), as the text beside the results
    // says.
    Text1->setText(SpuriousResultText(FitSpuriousRegression(w.y, w.x)));
    setMousePointer(0);
    Picture1->refresh();
    Picture2->refresh();
  }

  int n_;
  DemoSeed seed_;
  ui::Control *Label0, *Picture1, *Picture2, *Text1, *Label1, *Command2, *Command1;
};

// The entry form; each size button replaces it with a demonstration for that size, whose Back
// button leads here again.
class SampleSizeChoice : public ui::Form {
 public:
  SampleSizeChoice() : Form("Spur2") {
    move(0, 0, 9450, 3240);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9495, 255);
    Label0->setCaption("Demonstration of spurious regression");
    ui::Control& text = add(Kind::Label, "Label1", 120, 480, 9000, 1455);
    text.setBorderStyle(1);
    text.setBackColor(kWhite);
    text.setForeColor(kTextNavy);
    text.setWordWrap(true);
    text.setCaption(
        "Given two independent random walks, Y(t) = Y(t-1) + U(t) and X(t) = X(t-1) + V(t), where the U(t)'s and "
        "V(t)'s are independent random drawings from say the standard normal distribution, the regression of Y(t) on "
        "X(t) will give spurious results: The t-values of the OLS estimates will be significant if the sample size n "
        "is large, despite the fact that Y(t) and X(t) are mutually independent!");
    ui::Control& prompt = add(Kind::Label, "Label2", 120, 2040, 5175, 255);
    prompt.setCaption("Choose a sample size 'n' for a demonstration.");
    prompt.setForeColor(kTextRed);
    const int sizes[] = {10, 50, 100, 250, 500, 1000};
    // Buttons are named Command1 to Command6 and stand 1320 apart. The last starts at 120 + 1320 *
    // 5 = 6720 and ends at 7815, just left of Cancel at 8040; a seventh size would run into it.
    for (int i = 0; i < 6; ++i) {
      const int n = sizes[i];
      ui::Control& b = AddCommandButton(*this, "Command" + std::to_string(i + 1), "n = " + std::to_string(n),
                                        120 + 1320 * i, 2400, 1095);
      // Both lambdas hold n by value, as they run long after the loop has ended. The inner one is
      // the factory, so each click makes a fresh form.
      b.onClick = [n] { ShowMainForm("Spur1", [n] { return std::make_unique<SpuriousDemonstration>(n); }); };
    }
    AddCommandButton(*this, "Command7", "Cancel", 8040, 2400, 1095).onClick = [] { EndModule(); };
    onLoad = [this] { ApplyStandardFontToForm(*this); };
    onActivate = [this] {
      if (FirstActivation()) StyleTitleLabel(*this, *Label0);
    };
  }

 private:
  ui::Control* Label0;
};

}  // namespace

std::unique_ptr<ui::Form> MakeSampleSizeChoice() { return std::make_unique<SampleSizeChoice>(); }

}  // namespace tav
