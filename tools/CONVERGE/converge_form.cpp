// Convergence: a sample of +1 and -1 grows by 1, 10 or 100 draws up to
// n = 1000; after each step the form shows M(n) and sqrt(n) M(n), their
// exact distributions for that n, and the path of the drawn sample's mean.
// The form keeps n, the running sum and the path in hidden controls, as
// text.
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "common/form_display.h"
#include "common/random_numbers.h"
#include "common/session.h"
#include "forms/command_button.h"
#include "num/demos/mean_convergence.h"
#include "text/core/numtext.h"
#include "tools/CONVERGE/converge_form.h"
#include "tools/CONVERGE/converge_plots.h"

namespace tav {
namespace {

using ui::Kind;

// Lets a random sample grow and sets its mean beside the exact distributions. Load draws the first
// value, the first activation draws the plots for n = 1, and each step button runs
// StepConvergence, which reads n and the sum back, adds draws, stores the results and redraws.
// Three hidden controls have to stay in step: nval holds n, Text1 the sum of the n draws, and
// List1 the n successive means. The distributions depend on n alone; the numbers and the path come
// from the draws.
constexpr int kLargestSample = 1000;

// A draw of exactly 0.5 counts as -1.
int Draw() { return UniformRandom(0) > 0.5f ? 1 : -1; }

std::string Bare(double v) { return std::string(TrimBlanks(NumToText(v))); }
// Rounds to at most eight decimals and keeps at least one, so 1/3 shows as 0.33333333 and 0 as
// 0.0. It serves the display; the stored sum and means go through NumToText and are not rounded
// here.
std::string Shown(double v) { return std::string(TrimBlanks(FormatNum(v, "######0.0#######"))); }

// Texts the form writes are read back the same way: NumToText's texts
// always read as their numbers.
double Read(const ui::Control& c) { return ReadNumber(c.caption()).value; }

class ConvergenceForm : public ui::Form {
 public:
  ConvergenceForm() : Form("Convergence") {
    move(0, 0, 9450, 6750);
    setBackColor(kFormBackground);
    Label0 = &Caption("Label0", 0, 0, 7335, 255,
                      " Convergence in probability versus convergence in distribution: Sample size n = 1");
    Text2 = &add(Kind::TextBox, "Text2", 120, 480, 9015, 1215);
    Text2->setMultiLine(true);
    Text2->setLocked(true);
    Text2->setScrollBars(2);
    Text2->setForeColor(kTextNavy);
    Label5 = &Caption("Label5", 120, 1800, 2415, 255, "", kTextRed);
    Mval = &Caption("Mval", 2640, 1800, 1200, 255, "", kTextRed);
    Label6 = &Caption("Label6", 120, 2040, 2415, 255, "", kTextRed);
    VnMval = &Caption("VnMval", 2640, 2040, 1200, 255, "", kTextRed);
    for (ui::Control* v : {Mval, VnMval}) v->setAutoSize(true);
    const int steps[] = {1, 10, 100};
    const char* captions[] = {"n -> n+1", "n -> n + 10", "n -> n + 100"};
    for (int i = 0; i < 3; ++i) {
      Step[i] = &AddCommandButton(*this, "Command" + std::to_string(i + 1), captions[i], 3960 + 1320 * i, 1800, 1215);
      // The step is copied into the handler, which outlives the local array.
      Step[i]->onClick = [this, step = steps[i]] { StepConvergence(step); };
    }
    AddCommandButton(*this, "Command4", "Done", 7920, 1800, 1215).onClick = [] { EndModule(); };
    Caption("Label4", 6000, 2160, 300, 255, "n =", kTextRed).setVisible(false);
    nval = &Caption("nval", 6360, 2160, 600, 255, "1", kTextRed);
    nval->setVisible(false);
    // The running sum and, in the list below, the means are kept here as text. Load hides both,
    // and no step shows them, so their places on the form do not matter.
    Text1 = &add(Kind::TextBox, "Text1", 1560, 3000, 1000, 300);
    List1 = &add(Kind::ListBox, "List1", 5160, 3120, 1000, 300);
    Label2 = &Caption("Label2", 120, 2400, 4335, 255, "");
    Picture1 = &Picture("Picture1", 120, 2760);
    Label3 = &Caption("Label3", 120, 4320, 4455, 615, "");
    Label3->setWordWrap(true);
    Picture2 = &Picture("Picture2", 120, 4920);
    Label7 = &Caption("Label7", 4680, 2400, 4455, 255, "");
    Picture3 = &Picture("Picture3", 4680, 2760);
    Label8 = &Caption("Label8", 4680, 4320, 4335, 495, "");
    Label8->setWordWrap(true);
    Picture4 = &Picture("Picture4", 4680, 4920);
    onLoad = [this] { Load(); };
    onActivate = [this] {
      if (!FirstActivation()) return;
      StyleTitleLabel(*this, *Label0);
      DrawDistributions(static_cast<int>(Read(*nval)));
    };
  }

 private:
  ui::Control& Caption(const std::string& name, double left, double top, double width, double height,
                       const std::string& text, ui::Color colour = 0) {
    ui::Control& c = add(Kind::Label, name, left, top, width, height);
    c.setCaption(text);
    c.setForeColor(colour);
    return c;
  }
  ui::Control& Picture(const std::string& name, double left, double top) {
    ui::Control& p = add(Kind::PictureBox, name, left, top, 4455, 1499);
    p.setBackColor(kWhite);
    return p;
  }

  void Load() {
    ApplyStandardFontToForm(*this);
    // Text1 and List1 stay hidden for good; Label7 and Picture3 come back once there are ten means
    // to plot.
    for (ui::Control* c : {Text1, List1, Label7, Picture3}) c->setVisible(false);
    Text2->setText(
        "Demonstration of the difference between convergence in probability and convergence in distribution, on the "
        "basis of a random sample X(1),..,X(n) from the distribution P[X(j)=1] = P[X(j)=-1] = 1/2. M(n) = "
        "[X(1)+...+X(n)]/n is the sample mean, which converges in probability to zero if n increases to infinity. "
        "VnM(n) is the sample mean times the square root of n, which converges in distribution to the standard "
        "normal distribution");
    // For n = 1 the sum, M(1) and sqrt(1) M(1) are the same number, so one draw fills all three.
    const int x = Draw();
    Text1->setText(NumToText(x));
    Mval->setCaption(NumToText(x));
    VnMval->setCaption(NumToText(x));
    // Entry 0 is M(1), so M(j) sits at index j - 1 as long as each draw adds one entry.
    List1->addItem(Text1->text());
    ShowCaptions(1);
    Label7->setCaption("M(n) for n=1");
  }

  // Uses the text of NumToText with its leading blank, which gives the space after "n =".
  void ShowCaptions(int n) {
    const std::string shown = NumToText(n);
    Label5->setCaption("M(n) for n =" + shown + ":");
    Label6->setCaption("VnM(n) for n =" + shown + ":");
    Label2->setCaption("Distribution function of M(n) for n =" + shown + " (red)");
    Label3->setCaption("Distribution function of VnM(n) for n =" + shown +
                       " (red) compared with the N(0,1) c.d.f. (blue)");
    Label8->setCaption("Probability function of VnM(n) for n =" + shown +
                       " (red) compared with the N(0,1) density (blue)");
  }

  // The distribution is computed once for n and shared by the three plots, so they cannot show
  // different sample sizes.
  void DrawDistributions(int n) {
    const MeanDistribution d = ExactMeanDistribution(n);
    DrawDistributionOfMean(*Picture1, d);
    DrawDistributionOfScaledMean(*Picture2, d);
    DrawProbabilityOfScaledMean(*Picture4, d);
  }

  void StepConvergence(int step) {
    setMousePointer(11);
    // Disabling the button that has the focus hands it on to "Done", where
    // the next Space would end the program: it comes back afterwards.
    ui::Control* focused = nullptr;
    for (ui::Control* b : Step)
      if (b->hasFocus()) focused = b;
    for (ui::Control* b : Step) b->setEnabled(false);
    int n = static_cast<int>(Read(*nval));
    // Cuts the last step to end exactly at the limit: clicks of 100 lead from 1 to 901, and the
    // next adds 99.
    if (n + step > kLargestSample) step = kLargestSample - n;
    double s = ReadNumber(Text1->text()).value;
    std::vector<std::string> means;
    for (int j = n + 1; j <= n + step; ++j) {
      // Each draw has its own mean, also within a step of 100. With a sum of 2 after four draws, a
      // draw of -1 gives the sum 1 and the mean 1/5 = 0.2.
      s += Draw();
      means.push_back(NumToText(s / j));
    }
    for (const std::string& m : means) List1->addItem(m);
    Text1->setText(NumToText(s));
    n += step;
    // The conversion to float loses nothing, as n is at most 1000, and the division is done in
    // double because s is one.
    const double m = s / static_cast<float>(n);
    Label0->setCaption(" Convergence in probability versus convergence in distribution: Sample size n = " + Bare(n));
    Mval->setCaption(Shown(m));
    // With n = 100 and a sum of 10, M(n) is 0.1 and the scaled mean 10 * 0.1 = 1.
    VnMval->setCaption(Shown(std::sqrt(static_cast<double>(n)) * m));
    // The next click starts from this text, so it must be written together with the sum and the
    // list.
    nval->setCaption(Bare(n));
    ShowCaptions(n);
    // The path appears from n = 10 on. Its caption is written on every step, hidden or not, so it
    // is right when it is first shown.
    if (n > 9) {
      Label7->setVisible(true);
      Picture3->setVisible(true);
    }
    Label7->setCaption("M(j) for j=1,..," + Bare(n) + " (red) compared with 0 (blue)");
    Label8->setVisible(true);
    DrawDistributions(n);
    if (n > 9) {
      std::vector<double> path;
      path.reserve(static_cast<size_t>(List1->listCount()));
      // Rebuilds the whole path from the list, not just the new part, because the picture is drawn
      // from M(1) onwards.
      for (int j = 0; j < List1->listCount(); ++j) path.push_back(ReadNumber(List1->list(j)).value);
      DrawMeanPath(*Picture3, path);
    }
    setMousePointer(0);
    // At 1000 the step buttons stay disabled and the focus is not given back, which leaves "Done".
    // The pointer has been restored before this return.
    if (n >= kLargestSample) return;
    for (ui::Control* b : Step) b->setEnabled(true);
    // Comes after the buttons are enabled, since a disabled one could not take the focus.
    if (focused != nullptr) focused->setFocus();
  }

  ui::Control *Label0, *Text2, *Label5, *Mval, *Label6, *VnMval, *nval, *Text1, *List1;
  ui::Control *Label2, *Picture1, *Label3, *Picture2, *Label7, *Picture3, *Label8, *Picture4;
  ui::Control* Step[3] = {};
};

}  // namespace

std::unique_ptr<ui::Form> MakeConvergenceForm() { return std::make_unique<ConvergenceForm>(); }

}  // namespace tav
